#pragma once
// Every test program runs with a BF_ASSERT handler that fails the current test and throws, so a
// programmer mistake ends the test instead of the whole program.

#include <functional>
#include <stdexcept>
#include <string>

namespace bf::test {

/// Thrown by the tests' assert handler; carries the assert's message.
class AssertFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Runs `action` expecting a BF_ASSERT to fail in it: returns the failed assert's message, or
/// an empty string when none failed. The expected failure does not fail the test.
std::string CatchAssert(const std::function<void()>& action);

}  // namespace bf::test
