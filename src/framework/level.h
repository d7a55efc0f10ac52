// A level asset: the data of one level, loaded by path. The base does nothing when initialised.
#pragma once

#include <string>

namespace sr {

class Level {
 public:
  virtual ~Level() = default;
  virtual void InitiliazeLevel() {}
  std::string assetPath;  // where it was loaded from, for messages
};

}  // namespace sr
