#pragma once

#include <ostream>

// GoogleTest prints a table row as raw bytes, which CTest then puts in the test's name;
// a row with a Name prints as that name instead.
template <class TCase>
requires requires(const TCase& Case, std::ostream& Out) {
    Out << Case.Name;
}
void PrintTo(const TCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}
