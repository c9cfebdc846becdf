// The one assert hook: on in every build, through a handler that can be replaced.

#include "platform/core/assert.h"

#include <gtest/gtest.h>

#include "platform/core/handle.h"
#include "platform/engine.h"
#include "support/assert_handler.h"

namespace bf::test {
namespace {

// The message is an expression with a side effect, so the counter shows when BF_ASSERT evaluates
// it. CatchAssert hands back the text of the failed check.
TEST(Assert, AFailedCheckReachesTheHandlerWithItsMessage) {
  int built = 0;
  auto message = [&built] {
    ++built;
    return std::string("call Setup first");
  };
  BF_ASSERT(1 + 1 == 2, message());
  EXPECT_EQ(built, 0) << "the message is only built when the check fails";
  EXPECT_EQ(CatchAssert([&] { BF_ASSERT(1 + 1 == 3, message()); }), "call Setup first");
  EXPECT_EQ(built, 1);
}

TEST(Assert, TheDefaultHandlerPrintsTheFixAndStops) {
  // The statement runs in a child process, so putting the default handler back there leaves this
  // process's handler alone.
  EXPECT_DEATH(
      {
        SetAssertHandler(nullptr);
        BF_ASSERT(false, "give the object a name");
      },
      "give the object a name");
}

TEST(Assert, ProgrammerMistakesOfTheEngineAssert) {
  Engine engine;
  EXPECT_NE(CatchAssert([] { Engine second; }).find("only one bf::Engine"), std::string::npos);
  Object& o = engine.scene.CreateObject("Gone");
  Handle<Object> handle(&o);
  // DestroyNow does not wait for the end of the frame as Destroy does, so the handle is already
  // dead on the next line.
  engine.scene.DestroyNow(o);
  EXPECT_NE(CatchAssert([&] { (void)*handle; }).find("dead handle"), std::string::npos);
  EXPECT_NE(CatchAssert([&] { engine.scene.Load("Nowhere"); }).find("RegisterScene"),
            std::string::npos);
}

}  // namespace
}  // namespace bf::test
