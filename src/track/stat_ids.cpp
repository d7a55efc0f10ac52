/*
 * Finds rows by linear search and returns references into constant tables, valid for the whole
 * run.
 */
#include "track/stat_ids.h"

#include <algorithm>

namespace sr::ids {

const GateKind& GateKindOf(GateBehaviour::GateTypes type) {
  const auto* row = std::find_if(kGateKinds.begin(), kGateKinds.end(),
                                 [type](const GateKind& k) { return k.type == type; });
  return row != kGateKinds.end() ? *row : kGateKinds.front();
}

const UpgradeId& UpgradeOf(std::string_view id) {
  // Compares characters, not pointers, and case counts: "range" does not match "Range" and gets
  // kOtherUpgrade.
  const auto* row = std::find_if(kUpgrades.begin(), kUpgrades.end(),
                                 [id](const UpgradeId& u) { return u.id == id; });
  return row != kUpgrades.end() ? *row : kOtherUpgrade;
}

}  // namespace sr::ids
