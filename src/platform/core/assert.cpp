/*
 * Keeps one process-wide handler that failed checks go through. The pointer is never null, since
 * it starts at the stderr printer and installing null puts that back, so AssertFailed calls it
 * unchecked.
 */
#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace bf {
namespace {

void PrintFailure(std::string_view condition, std::string_view message, const char* file,
                  int line) {
  // The views need not end in a zero byte, so their lengths are passed too.
  std::fprintf(stderr, "%s:%d: assertion failed (%.*s): %.*s\n", file, line,
               static_cast<int>(condition.size()), condition.data(),
               static_cast<int>(message.size()), message.data());
}

AssertHandler gHandler = PrintFailure;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = gHandler;
  gHandler = handler ? handler : PrintFailure;
  return previous;
}

void AssertFailed(std::string_view condition, std::string_view message, const char* file,
                  int line) {
  gHandler(condition, message, file, line);
  std::abort();
}

}  // namespace bf
