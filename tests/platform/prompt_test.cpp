/*
 * Passes commands that finish or throw to RunShowingErrors and checks its result against the
 * message boxes that ScriptedPrompt recorded.
 */
#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessera {
namespace {

TEST(RunShowingErrors, AnErrorEndsTheCommandInAnErrorBox) {
  struct Row {
    const char* Case;
    // Sets step to 1 before throwing or to 2 on finishing, so the test can tell how far the
    // command ran.
    std::function<void(int&)> Command;
    bool Completed;
    const char* Shown;  // null: no box
  };
  const Row rows[] = {
      {"no error", [](int& step) { step = 2; }, true, nullptr},
      {"a standard error",
       [](int& step) {
         step = 1;
         throw std::out_of_range("Range check error");
       },
       false, "Range check error"},
      {"anything else",
       [](int& step) {
         step = 1;
         // An int carries no message text, so the box shows the fixed word "Error".
         throw 7;
       },
       false, "Error"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Case);
    ScriptedPrompt prompt;
    int step = 0;
    EXPECT_EQ(RunShowingErrors(prompt, [&] { r.Command(step); }), r.Completed);
    EXPECT_EQ(step, r.Completed ? 2 : 1);
    if (r.Shown == nullptr) {
      EXPECT_TRUE(prompt.Messages.empty());
    } else {
      // Stops the test here if no box was recorded, before Messages[0] is read.
      ASSERT_EQ(prompt.Messages.size(), 1u);
      EXPECT_EQ(prompt.Messages[0].Icon, MsgIcon::Error);
      EXPECT_EQ(prompt.Messages[0].Buttons, MsgButtons::Ok);
      EXPECT_EQ(prompt.Messages[0].Text, r.Shown);
    }
  }
}

}  // namespace
}  // namespace tessera
