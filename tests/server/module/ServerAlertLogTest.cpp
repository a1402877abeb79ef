// The server's alert log: one file a day in the server installation's Log folder, whatever name a
// caller hands it.
#include "server/module/ServerAlertLog.h"

#include "platform/core/DateTime.h"
#include "tests/support/TestInstallation.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using testsupport::readFile;

TEST(ServerAlertLogTest, ANameThatWouldLeaveTheLogFolderWritesToItsOwnFile) {
    const testsupport::TestInstallation install;
    const platform::ScopedClockOverride clock(platform::EncodeDate(2024, 5, 5) +
                                              platform::EncodeTime(8, 9, 10, 11));
    WriteServerAlertLog("pvdColor", "plain");
    WriteServerAlertLog("../../ESC", "kept");
    EXPECT_EQ(readFile(install.serverPath() + "Log/Alert_pvdColor_20240505.log").value_or("missing"),
              "[2024/05/05 08:09:10:011] plain\r\n");
    EXPECT_EQ(readFile(install.serverPath() + "Log/Alert_Unnamed_20240505.log").value_or("missing"),
              "[2024/05/05 08:09:10:011] ../../ESC: kept\r\n");
    EXPECT_FALSE(readFile(install.dir().file("ESC_20240505.log")));
}

}  // namespace
}  // namespace server
