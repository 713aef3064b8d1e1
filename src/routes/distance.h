// The road-free distance between two map points in whole kilometres: a flat earth with
// one fixed scale for a degree of longitude and one for a degree of latitude.
#pragma once

namespace vemo {

inline constexpr float kKmPerDegreeLon = 70.0f;
inline constexpr float kKmPerDegreeLat = 112.0f;

// Points as (longitude, latitude) in degrees. The result is a whole number of kilometres
// (a half rounds up), computed in single precision.
float placeDistance(float x1, float y1, float x2, float y2);

}  // namespace vemo
