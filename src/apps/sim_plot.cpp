/*
 * Turns a finished report into SVG text by plain string building, with no drawing library. Svg
 * holds the table of panels, each a title plus series whose small functions read one number out of
 * a LevelRecord, and stacks them down the page. DrawPanel scales one panel to its own data and
 * appends its markup to the shared string, so the order of the calls is the order of the elements.
 * Write puts the same text into a file.
 */
#include "apps/sim_plot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace sr {

namespace {

// Page measures in SVG units. The right margin is wide because the legend stands there; the plot
// itself gets 760 - 70 - 150 = 540 of the width.
constexpr double kWidth = 760, kPanelHeight = 170, kLeft = 70, kRight = 150, kTop = 36, kGap = 46;

// One line of a panel. The name and colour go into the markup unescaped, so they must not hold
// characters such as & or <.
struct Series {
  const char* name;
  const char* color;
  std::function<double(const LevelRecord&)> value;
};

struct Panel {
  const char* title;
  std::vector<Series> series;
};

// Formats one double, so the format must hold exactly one floating-point conversion. Text beyond
// 63 characters would be cut.
std::string Fmt(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Appends one panel whose title starts at `top`. The axis labels end 168 below it (24 + 130 + 14),
// inside the 170 of kPanelHeight.
void DrawPanel(std::string& svg, const Panel& p, const std::vector<LevelRecord>& levels,
               double top) {
  const double plotW = kWidth - kLeft - kRight, plotH = kPanelHeight - 40;
  double lo = 0, hi = 0;
  // Only the upper end follows the data. The axis starts at 0, so the heights of all series in a
  // panel compare directly.
  for (const Series& s : p.series)
    for (const LevelRecord& r : levels) hi = std::max(hi, s.value(r));
  // With no levels, or with nothing above zero, the range would be empty and py would divide by
  // zero. The axis then runs from 0 to 1.
  if (hi <= lo) hi = lo + 1;
  const std::size_t n = levels.size();
  // Spreads the levels evenly from edge to edge: three levels land at 70, 340 and 610. A single
  // level goes in the middle, at 340, which also avoids dividing by n - 1 = 0.
  auto px = [&](std::size_t i) {
    return kLeft +
           (n > 1 ? plotW * static_cast<double>(i) / static_cast<double>(n - 1) : plotW / 2);
  };
  // SVG's y grows downwards, hence the 1 - ...: the value hi lands on the frame's top edge and lo
  // on its bottom edge.
  auto py = [&](double v) { return top + 24 + plotH * (1 - (v - lo) / (hi - lo)); };

  svg += "<text x=\"" + Fmt("%.0f", kLeft) + "\" y=\"" + Fmt("%.0f", top + 14) +
         "\" font-size=\"15\" font-weight=\"bold\">" + p.title + "</text>\n";
  svg += "<rect x=\"" + Fmt("%.0f", kLeft) + "\" y=\"" + Fmt("%.1f", top + 24) + "\" width=\"" +
         Fmt("%.0f", plotW) + "\" height=\"" + Fmt("%.0f", plotH) +
         "\" fill=\"#f7f7fa\" stroke=\"#bbb\"/>\n";
  for (const double v : {lo, (lo + hi) / 2, hi})
    svg += "<text x=\"" + Fmt("%.0f", kLeft - 6) + "\" y=\"" + Fmt("%.1f", py(v) + 4) +
           "\" font-size=\"11\" text-anchor=\"end\">" + Fmt(hi >= 100 ? "%.0f" : "%.2f", v) +
           "</text>\n";
  for (std::size_t i = 0; i < n; ++i)
    svg += "<text x=\"" + Fmt("%.1f", px(i)) + "\" y=\"" + Fmt("%.1f", top + 24 + plotH + 14) +
           "\" font-size=\"10\" text-anchor=\"middle\">" + std::to_string(levels[i].level) +
           "</text>\n";
  double legendY = top + 30;
  for (const Series& s : p.series) {
    std::string points;
    for (std::size_t i = 0; i < n; ++i)
      points += Fmt("%.1f", px(i)) + "," + Fmt("%.1f", py(s.value(levels[i]))) + " ";
    // Drops the space after the last point; with no levels there is nothing to drop.
    if (!points.empty()) points.pop_back();
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(s.color) +
           "\" stroke-width=\"2\" points=\"" + points + "\"/>\n";
    for (std::size_t i = 0; i < n; ++i)
      svg += "<circle cx=\"" + Fmt("%.1f", px(i)) + "\" cy=\"" +
             Fmt("%.1f", py(s.value(levels[i]))) + "\" r=\"2.5\" fill=\"" + s.color + "\"/>\n";
    svg += "<rect x=\"" + Fmt("%.0f", kWidth - kRight + 14) + "\" y=\"" + Fmt("%.1f", legendY - 9) +
           "\" width=\"12\" height=\"12\" fill=\"" + s.color + "\"/>\n";
    svg += "<text x=\"" + Fmt("%.0f", kWidth - kRight + 32) + "\" y=\"" + Fmt("%.1f", legendY + 1) +
           "\" font-size=\"12\">" + s.name + "</text>\n";
    legendY += 18;
  }
}

}  // namespace

std::string SimPlot::Svg(const SimReport& report) {
  // Brace conversion to double compiles for the float fields because it only widens; integers and
  // sizes need the static_cast.
  const std::vector<Panel> panels{
      {"Money per level",
       {{"bank", "#1f77b4", [](const LevelRecord& r) { return double{r.moneyAfter}; }},
        {"earned", "#2ca02c", [](const LevelRecord& r) { return double{r.moneyEarned}; }}}},
      {"Fire rate and range at the end of the run",
       {{"fire rate", "#d62728", [](const LevelRecord& r) { return double{r.after.fireRate}; }},
        {"range", "#9467bd", [](const LevelRecord& r) { return double{r.after.range}; }}}},
      {"Firepower (damage of one carousel turn)",
       {{"start", "#8c564b", [](const LevelRecord& r) { return double{r.before.firepower}; }},
        {"end", "#ff7f0e", [](const LevelRecord& r) { return double{r.after.firepower}; }}}},
      {"Walls on the road",
       {{"broken", "#bcbd22",
         [](const LevelRecord& r) { return static_cast<double>(r.wallsBroken); }},
        {"rows reached", "#7f7f7f",
         [](const LevelRecord& r) { return static_cast<double>(r.wallRowsReached); }}}},
      {"Upgrades bought after the level",
       {{"bought", "#1f77b4",
         [](const LevelRecord& r) { return static_cast<double>(r.upgradesBought.size()); }}}},
      {"Fashion level",
       {{"fashion", "#e377c2",
         [](const LevelRecord& r) { return static_cast<double>(r.fashionLevel); }}}},
      {"Level time (s)", {{"time", "#17becf", [](const LevelRecord& r) { return r.gameTime; }}}},
  };
  // Seven panels give 36 + 7 * (170 + 46) = 1548. The loop below must advance by the same step, or
  // panels would run off the page.
  const double height = kTop + static_cast<double>(panels.size()) * (kPanelHeight + kGap);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fmt("%.0f", kWidth) +
                    "\" height=\"" + Fmt("%.0f", height) + "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Fmt("%.0f", kLeft) +
         "\" y=\"22\" font-size=\"17\" font-weight=\"bold\">Spoolrun sim: " +
         std::to_string(report.levels.size()) + " levels</text>\n";
  double top = kTop;
  for (const Panel& p : panels) {
    DrawPanel(svg, p, report.levels, top);
    top += kPanelHeight + kGap;
  }
  svg += "</svg>\n";
  return svg;
}

bool SimPlot::Write(const SimReport& report, const std::filesystem::path& file,
                    std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Svg(report);
  // Flushing before the test brings out errors of buffered writes. A failed open is caught by the
  // same test, since the stream then stays in its failed state.
  out.flush();
  if (!out) {
    error = "cannot write the plot " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace sr
