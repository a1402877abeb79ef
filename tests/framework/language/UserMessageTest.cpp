/*
 * Checks that ShowUserMessage goes to the sink that SetUserMessageSink installed, and that an
 * empty sink falls back to the default. The default opens a dialog and appends the message to a
 * dated alert log under the test installation.
 */
#include "framework/language/UserMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestInstallation.h"

namespace framework {
namespace {

using UserMessageTest = HeadlessTest;

TEST_F(UserMessageTest, SinkIsReplaceableAndTheDefaultShowsAndLogsTheMessage) {
    const testsupport::TestInstallation install;
    // Fixes the clock so the log file name ends in 20240505.
    const platform::ScopedClockOverride clock(platform::EncodeDate(2024, 5, 5));
    std::vector<std::string> shown;
    const UserMessageSink original =
        SetUserMessageSink([&shown](const std::string& m) { shown.push_back(m); });
    ShowUserMessage("first");
    EXPECT_EQ(shown, std::vector<std::string>{"first"});

    SetUserMessageSink({});
    ShowUserMessage("second");
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(ui().Dialogs()[0].dialog.text, "second");
    const auto log = testsupport::readFile(install.clientPath() + "Log/Alert_language_20240505.log");
    EXPECT_NE(log.value_or("").find("] second\r\n"), std::string::npos);
    // Puts back the sink returned by the first call, so later tests get the one they had before.
    SetUserMessageSink(original);
}

}  // namespace
}  // namespace framework
