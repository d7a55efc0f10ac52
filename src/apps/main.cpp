// The spoolrun command: play (window when built, else headless), sim (headless), check (content).
#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/headless_host.h"

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "play";
  if (command == "play" || command == "sim") {
    sr::Engine engine;
    sr::HeadlessHost host(engine);
    host.RunFrames(60);
    std::printf("spoolrun: the game scene is not built yet; ran the headless engine for %ld frames\n",
                engine.time().frameCount);
    return 0;
  }
  std::fprintf(stderr, "usage: spoolrun [play|sim|check]\n");
  return 2;
}
