/*
 * Prints a report as its event name, a space and the level.
 */
#include "platform/services/analytics_recorder.h"

#include <ostream>

namespace sr {

std::ostream& operator<<(std::ostream& out, const LevelReport& report) {
  return out << LevelEventName(report.event) << ' ' << report.level;
}

}  // namespace sr
