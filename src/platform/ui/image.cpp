/*
 * Sets an image's shown share, testing for NaN first because comparisons cannot clamp it.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace sr {

void Image::fillAmount(float v) {
  fillAmount_ = std::isnan(v) ? 0.0f : Clamp01(v);
}

}  // namespace sr
