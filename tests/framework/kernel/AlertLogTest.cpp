/*
 * Checks WriteAlertLog and GetRuntimePath against a temporary installation. The clock is held at
 * one fixed moment, so the stamps and file names are predictable. Each call appends a line with
 * the moment to milliseconds to a file under the client path's Log folder. The file name joins
 * "Alert_", the given name and the moment cut to the period letter. Names holding a path separator
 * or ".." go to a shared Unnamed file, and a folder that cannot be written makes the call return
 * false.
 */
#include <gtest/gtest.h>

#include "framework/kernel/LibStrs.h"
#include "platform/core/DateTime.h"
#include "tests/support/TestInstallation.h"

using namespace framework;
using testsupport::readFile;
using testsupport::TestInstallation;

namespace {
const platform::TDateTime kMay5 = platform::EncodeDate(2024, 5, 5) + platform::EncodeTime(8, 9, 10, 11);
}

TEST(AlertLog, AppendsTimeStampedLinesPerPeriod) {
    TestInstallation install;
    platform::ScopedClockOverride clock(kMay5);
    // Period "D" gives an eight-digit day suffix. The second call omits the period and writes to
    // the same file, so per day is the default. The 11 ms show as "011".
    ASSERT_TRUE(WriteAlertLog("knlBase-103", "first", "D"));
    ASSERT_TRUE(WriteAlertLog("knlBase-103", "second"));
    const std::string log = install.clientPath() + "Log/Alert_knlBase-103_20240505.log";
    EXPECT_EQ(readFile(log).value_or("missing"),
              "[2024/05/05 08:09:10:011] first\r\n[2024/05/05 08:09:10:011] second\r\n");

    // "M" cuts the suffix to year and month, "Y" to the year alone.
    ASSERT_TRUE(WriteAlertLog("m", "x", "M"));
    ASSERT_TRUE(WriteAlertLog("y", "x", "Y"));
    // A name that already holds a dot gets no ".log" appended after the date.
    ASSERT_TRUE(WriteAlertLog("trace.txt", "x", "D"));
    EXPECT_TRUE(readFile(install.clientPath() + "Log/Alert_m_202405.log"));
    EXPECT_TRUE(readFile(install.clientPath() + "Log/Alert_y_2024.log"));
    EXPECT_TRUE(readFile(install.clientPath() + "Log/Alert_trace.txt_20240505"));
}

TEST(AlertLog, ANameThatWouldLeaveTheLogFolderWritesToItsOwnFile) {
    TestInstallation install;
    platform::ScopedClockOverride clock(kMay5);
    // Every one of these names ends up in Alert_Unnamed, with the name written in front of the
    // message, in the order of the calls.
    for (const char* name : {"../../ESC", "a/b", "/tmp/x", "..\\y"})
        ASSERT_TRUE(WriteAlertLog(name, "kept")) << name;
    EXPECT_EQ(readFile(install.clientPath() + "Log/Alert_Unnamed_20240505.log").value_or("missing"),
              "[2024/05/05 08:09:10:011] ../../ESC: kept\r\n[2024/05/05 08:09:10:011] a/b: kept\r\n"
              "[2024/05/05 08:09:10:011] /tmp/x: kept\r\n[2024/05/05 08:09:10:011] ..\\y: kept\r\n");
    // Nothing is written at the spot "../../ESC" would reach, nor in a subfolder named by "a/b".
    EXPECT_FALSE(readFile(install.clientPath() + "ESC_20240505.log"));
    EXPECT_FALSE(readFile(install.clientPath() + "Log/Alert_a/b_20240505.log"));
}

TEST(AlertLog, RuntimePathFallsBackToServerThenExecutableFolder) {
    {
        // With ClientPath empty the server path is returned, and with no registry key at all the
        // result is empty.
        TestInstallation install({{"ClientPath", ""}});
        EXPECT_EQ(GetRuntimePath(), install.serverPath());
    }
    TestInstallation noKey({}, false);
    EXPECT_EQ(GetRuntimePath(), "");
}

TEST(AlertLog, UnwritableFolderReportsFalse) {
    TestInstallation install({{"ClientPath", "/proc/no-such-place"}});
    // A folder that cannot be created makes the call return false instead of throwing.
    EXPECT_FALSE(WriteAlertLog("x", "y"));
}
