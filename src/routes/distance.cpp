// The flat-earth distance: every intermediate value is rounded to single precision as it
// is computed; only the sum under the root is taken wider.
#include "routes/distance.h"

#include <cmath>

namespace vemo {

float placeDistance(float x1, float y1, float x2, float y2) {
  const float dx = std::fabs(x1 - x2) * kKmPerDegreeLon;
  const float dy = std::fabs(y1 - y2) * kKmPerDegreeLat;
  const float dx2 = dx * dx;
  const float dy2 = dy * dy;
  const float d =
      static_cast<float>(std::sqrt(static_cast<double>(dx2) + static_cast<double>(dy2)));
  return static_cast<float>(std::floor(static_cast<double>(d) + 0.5));
}

}  // namespace vemo
