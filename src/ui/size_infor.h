#pragma once
// A store-screenshot size.

#include <string>

namespace bf {

struct SizeInfor {
  std::string Name;
  int Width = 0;
  int Height = 0;
};

}  // namespace bf
