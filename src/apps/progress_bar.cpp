/*
 * Draws a fixed-width text bar by rewriting the current terminal line; the constructor decides
 * once whether to draw, and a total of 1 or less draws nothing.
 */
#include "apps/progress_bar.h"

#include <unistd.h>

namespace sr {

ProgressBar::ProgressBar(std::FILE* out, int total)
    : out_(out), total_(total > 0 ? total : 1), on_(total > 1 && ::isatty(::fileno(out)) == 1) {}

ProgressBar::~ProgressBar() {
  if (on_) std::fprintf(out_, "\r\033[K");
}

void ProgressBar::Show(int done, const std::string& note) {
  if (!on_) return;
  constexpr int kWidth = 30;
  // Rounds down: 1 of 4 fills 7 of 30 cells. `done` must stay within 0 to total_, or a string
  // length below would go negative.
  const int filled = done * kWidth / total_;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kWidth - filled), '.');
  std::fprintf(out_, "\r\033[K[%s] %d/%d %s", bar.c_str(), done, total_, note.c_str());
  std::fflush(out_);
}

}  // namespace sr
