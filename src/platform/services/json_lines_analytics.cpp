/*
 * Turns a level report into a log call named after its event.
 */
#include "platform/services/json_lines_analytics.h"

#include <nlohmann/json.hpp>

namespace sr {

void JsonLinesAnalytics::Report(LevelEvent event, int level) {
  log_.Write(LevelEventName(event), {{"level", level}});
}

}  // namespace sr
