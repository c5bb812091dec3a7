#pragma once

#include <cstdint>

constexpr int SeriesLength = 20;              // samples per series
constexpr std::int32_t TargetRadius = 20;     // pixels
constexpr std::int32_t FieldSize = 400;       // the playing field is FieldSize x FieldSize
constexpr std::int32_t TargetMargin = 5;      // gap between a target's square and the field's edge
constexpr std::int32_t TargetPositions = 350; // centres lie in 25..374 on both axes
