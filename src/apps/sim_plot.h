// Draws a sim's progression as one SVG page, a panel per measure over the levels played: money,
// fire rate and range, firepower, walls broken and rows reached, upgrades bought, fashion level
// and level time. A small writer of our own: the page is a handful of polylines and labels, and
// the same report always gives the same bytes.
#pragma once

#include <filesystem>
#include <string>

#include "apps/sim_report.h"

namespace sr {

class SimPlot {
 public:
  [[nodiscard]] static std::string Svg(const SimReport& report);
  [[nodiscard]] static bool Write(const SimReport& report, const std::filesystem::path& file,
                                  std::string& error);
};

}  // namespace sr
