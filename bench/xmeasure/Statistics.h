#pragma once

#include <vector>

// The median; NAN for no values.
double Median(std::vector<double> Values);

// Nearest-rank percentile.
double Percentile(std::vector<double> Values, double P);
