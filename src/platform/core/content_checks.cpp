#include "platform/core/content_checks.h"

#include <set>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace sr {

std::string OwnerLabel(const Behaviour& owner) {
  return owner.gameObject().name() + " (" + owner.ClassName() + ")";
}

void ReportContentError(const Behaviour& owner, std::string_view field, std::string_view detail) {
  // Instance ids are unique per process, so one set serves every engine.
  static std::set<std::pair<int, std::string>, std::less<>> reported;
  if (!reported.emplace(owner.instanceId(), std::string(field)).second) return;
  LogError("content error: " + OwnerLabel(owner) + ": " + std::string(detail));
}

}  // namespace sr
