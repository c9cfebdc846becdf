/*
 * Makes a failed BF_ASSERT fail the running test and throw, so that control never returns to the
 * code after the assert. A global test environment installs the handler before the first test and
 * restores the previous one after the last. CatchAssert raises a flag that the handler reads, so
 * an expected assert still throws but records no failure.
 */
#include "support/assert_handler.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/assert.h"

namespace bf::test {
namespace {

bool gExpecting = false;

void FailTheTest(std::string_view condition, std::string_view message, const char* file, int line) {
  const std::string text = std::string(message) + " (" + std::string(condition) + ")";
  if (!gExpecting) {
    ADD_FAILURE_AT(file, line) << "BF_ASSERT failed: " << text;
    std::fprintf(stderr, "%s:%d: BF_ASSERT failed: %s\n", file, line, text.c_str());
  }
  throw AssertFailure(std::string(message));
}

class AssertEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { previous_ = SetAssertHandler(FailTheTest); }
  void TearDown() override { SetAssertHandler(previous_); }

 private:
  AssertHandler previous_ = nullptr;
};

// Registered during static initialization, before the tests run; GoogleTest owns and deletes the
// environment.
const ::testing::Environment* const kInstalled =
    ::testing::AddGlobalTestEnvironment(new AssertEnvironment);

}  // namespace

std::string CatchAssert(const std::function<void()>& action) {
  gExpecting = true;
  std::string message;
  try {
    action();
  } catch (const AssertFailure& failure) {
    message = failure.what();
  }
  gExpecting = false;
  return message;
}

}  // namespace bf::test
