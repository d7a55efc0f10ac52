// Reads a big-endian number of one to four bytes, as SQLite's file and log headers keep them.
#pragma once

#include <cstdint>

namespace sr {

inline std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

}  // namespace sr
