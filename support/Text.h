#pragma once

#include <string>

// 8-bit counted text in the Windows-1252 code page; may hold NUL. Positions
// handed to the text routines are 1-based, and 0 means "not found".
using Text = std::string;
