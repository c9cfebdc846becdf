#pragma once
// The one check for programmer mistakes, on in every build type. Bad data from outside is not a
// programmer mistake: it gets a log line and a fallback instead.

#include <string_view>

namespace bf {

/// Called for a failed BF_ASSERT with the condition's text, the message and where it failed.
/// A handler may throw (tests do, to fail the test); when it returns, the program aborts.
using AssertHandler = void (*)(std::string_view condition, std::string_view message,
                               const char* file, int line);

/// Installs `handler` for every later failed BF_ASSERT and returns the one it replaces. Null
/// restores the default, which prints one line to stderr.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Reports a failed BF_ASSERT through the handler, then aborts if the handler returned.
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message,
                               const char* file, int line);

}  // namespace bf

/// Checks `condition`; when it is false, reports `message` (which should name the fix) and stops.
/// The message is only built when the check fails.
#define BF_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) \
               : ::bf::AssertFailed(#condition, (message), __FILE__, __LINE__))
