#pragma once
// Silences the standard error stream for a scope: the sound and display libraries under SDL
// print many lines of their own when there is no device; the game logs one line instead.

namespace bf {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace bf
