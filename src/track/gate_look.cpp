#include "track/gate_look.h"

#include <cmath>

#include "platform/text/number_format.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/gate_behaviour.h"

namespace sr {

namespace {

void Show(const Ref<Text>& label, const char* text) {
  if (label && label->text != text) label->text = text;
}

}  // namespace

void GateLook::OnFrame() {
  const GateBehaviour* g = gate.get();
  if (!g) return;
  Show(sign, g->GateValue() < 0 ? icons::kArrowDown : icons::kArrowUp);
  if (lockCount) {
    const std::string hits = FormatInt(static_cast<long long>(std::ceil(g->LockedGateValue())));
    if (lockCount->text != hits) lockCount->text = hits;
  }
  // The gate colours its markers green once the player's fashion level is enough.
  if (marker) Show(fashionMet, marker->color.g > marker->color.r ? icons::kCheck : icons::kLock);
}

}  // namespace sr
