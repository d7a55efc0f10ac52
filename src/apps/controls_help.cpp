/*
 * Holds the key and mouse help as one string literal with static lifetime, so callers print it
 * without copying or freeing it.
 */
#include "apps/controls_help.h"

namespace sr {

const char* ControlsHelp() {
  // Adjacent literals join into one string, so each row needs its own newline. The status 3 named
  // near the end is written by hand and must follow kNoWindowStatus if that changes.
  return "controls (play):\n"
         "  A / D, left / right  steer (or drag sideways with the mouse)\n"
         "  Space or Enter       start the run; press the highlighted button of a panel\n"
         "  up / down            move the highlight\n"
         "  Esc or P             pause: resume, restart level, full screen, quit\n"
         "  F11                  full screen (remembered in the profile)\n"
         "  mouse                click buttons; the window's close button quits\n"
         "controls with --dev (level designers and testers):\n"
         "  left / right         next / previous level (stored)\n"
         "  R                    replay the level; left Shift + R also clears all stored progress\n"
         "  C                    open the cheat panel\n"
         "  Z                    speed mode on / off\n"
         "  S                    freeze / free the runner\n"
         "  Space                hit every spool stack by 5\n"
         "  A / D steer, Enter starts, Esc or P pauses; an overlay shows frame time, FPS and the\n"
         "  stored counters\n"
         "With no display `play` exits with status 3; `spoolrun sim` plays headless.\n";
}

}  // namespace sr
