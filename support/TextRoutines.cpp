#include "support/TextRoutines.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

Text CopyRange(const Text& S, std::int32_t FromPos, std::int32_t ToPos) {
    const auto Length = static_cast<std::int64_t>(S.size());
    if (FromPos < 1 || FromPos > Length || ToPos > Length || S.empty() || ToPos < FromPos) {
        return Text();
    }
    return S.substr(static_cast<std::size_t>(FromPos - 1),
                    static_cast<std::size_t>(ToPos - FromPos + 1));
}

Text ReplaceAll(const Text& S, const Text& Search, const Text& Replacement) {
    if (Search.empty()) {
        return S;
    }
    // Every search starts again at the beginning of the rewritten text, so once
    // a replacement that holds the search text is put in, it is found again
    // forever. Where the text never holds the search text, nothing is replaced
    // and the call is harmless.
    if (S.find(Search) != Text::npos && Replacement.find(Search) != Text::npos) {
        throw std::invalid_argument("ReplaceAll : le texte de remplacement contient le texte "
                                    "cherch\xE9, le remplacement ne finirait jamais");
    }
    Text W = S;
    for (auto P = W.find(Search); P != Text::npos; P = W.find(Search)) {
        Text Rewritten;
        Rewritten.reserve(W.size() - Search.size() + Replacement.size());
        Rewritten.append(W, 0, P);
        Rewritten += Replacement;
        Rewritten.append(W, P + Search.size());
        W = std::move(Rewritten);
    }
    return W;
}

Text TextBefore(const Text& Delimiter, const Text& S) {
    if (Delimiter.empty()) {
        return Text();
    }
    const auto P = S.find(Delimiter);
    if (P == Text::npos) {
        return Text();
    }
    return S.substr(0, P);
}
