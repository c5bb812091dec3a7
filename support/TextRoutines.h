#pragma once

#include "support/Text.h"

#include <cstdint>

// Characters FromPos..ToPos (1-based, inclusive) of S; empty when FromPos < 1,
// FromPos or ToPos lies past the end, S is empty, or ToPos < FromPos.
Text CopyRange(const Text& S, std::int32_t FromPos, std::int32_t ToPos);

// Replaces every occurrence of Search, rescanning from the start after each
// replacement. An empty Search is never found. Throws std::invalid_argument
// when S contains a non-empty Search and Replacement contains it too, since the
// rescan would then never end.
Text ReplaceAll(const Text& S, const Text& Search, const Text& Replacement);

// What stands before the first occurrence of Delimiter; empty when the
// delimiter is absent, empty, or at the very start.
Text TextBefore(const Text& Delimiter, const Text& S);
