#include "platform/win32/Widgets.h"

namespace {

constexpr UINT WesternEuropean = 1252;

} // namespace

// The system's own tables leave the five bytes the code page does not define
// as the characters of the same code, as every Windows conversion does.
std::wstring FromCp1252(const std::string& Bytes) {
    if (Bytes.empty()) {
        return {};
    }
    const int Size = static_cast<int>(Bytes.size());
    std::wstring Result(Bytes.size(), L'\0');
    const int Written =
        MultiByteToWideChar(WesternEuropean, 0, Bytes.data(), Size, Result.data(), Size);
    Result.resize(static_cast<std::size_t>(Written > 0 ? Written : 0));
    return Result;
}

bool ToCp1252(wchar_t Character, char& Byte) {
    BOOL Unmapped = FALSE;
    char Result = 0;
    const int Written = WideCharToMultiByte(WesternEuropean, WC_NO_BEST_FIT_CHARS, &Character, 1,
                                            &Result, 1, nullptr, &Unmapped);
    if (Written != 1 || Unmapped) {
        return false;
    }
    Byte = Result;
    return true;
}
