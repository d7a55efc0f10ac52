// A one-line progress bar on the terminal for a long sim: redrawn in place, cleared when done.
#pragma once

#include <cstdio>
#include <string>

namespace sr {

class ProgressBar {
 public:
  // Draws only when `out` is a terminal and there is more than one step.
  ProgressBar(std::FILE* out, int total);
  ~ProgressBar();
  void Show(int done, const std::string& note);

 private:
  std::FILE* out_;
  int total_;
  bool on_;
};

}  // namespace sr
