#pragma once

#include <string>

// The line printed when the program finds no display to open its window on, whatever the
// desktop layer.
std::string NoDisplayMessage();
