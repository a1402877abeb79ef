/*
 * Checks the SQL password codec and the report it writes. Encoding and decoding must round-trip,
 * and malformed hex gives a fixed error password plus a log entry. WriteErrorReport writes one
 * line per message, shaped by the exception class. Tests that read the log pin the clock to kDay,
 * because GeneratorLog opens a file whose name carries that day. TestInstallation supplies the
 * client folder that the log goes under.
 */
#include <gtest/gtest.h>

#include "framework/kernel/RIVUZEruzirudiU.h"
#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "tests/support/TestInstallation.h"

using namespace framework;
using namespace platform::literals;
using testsupport::readFile;
using testsupport::TestInstallation;

namespace {

// Both the stamps in the log and the day in the file name read by GeneratorLog come from this
// value, so every test that reads the log overrides the clock with it.
const platform::TDateTime kDay = platform::EncodeDate(2024, 5, 5) + platform::EncodeTime(8, 9, 10, 0);

std::string GeneratorLog(const TestInstallation& install) {
    // A missing log file reads as an empty string, so a call that wrote nothing fails on the find
    // or comparison instead of throwing.
    return readFile(install.clientPath() + "Log/Alert_RIVUZEruzirudi_20240505.log").value_or("");
}

}  // namespace

TEST(PasswordCodec, RoundTrips) {
    // Each plain byte becomes two lowercase hex characters.
    EXPECT_EQ(EncodeSQLSa("A"), "a0");
    EXPECT_EQ(DecodeSQLSa("a0"), "A");
    EXPECT_EQ(DecodeSQLSa("A0"), "A");  // either case
    EXPECT_EQ(DecodeSQLSa(EncodeSQLSa("")), "");
    // Empty input still encodes to 72 hex characters, that is 36 bytes, so an empty encoding never
    // means an empty password.
    EXPECT_EQ(EncodeSQLSa("").size(), 72u);
    for (const char* plain : {"sa", "nine-char", "P@ss w0rd!~", "\xD6\xD0\xCE\xC4"})
        EXPECT_EQ(DecodeSQLSa(EncodeSQLSa(plain)), plain);
    // Rotations run 1..7, then 0, then 1 again: the 8th byte is stored as it is.
    EXPECT_EQ(EncodeSQLSa("AAAAAAAAA").substr(14, 4), "41a0");
    // One hex character forms no byte, so nothing is decoded.
    EXPECT_EQ(DecodeSQLSa("a"), "");
    EXPECT_EQ(DecodeSQLSa("a0f"), "A");  // a final odd character is ignored
}

TEST(PasswordCodec, MalformedTextGivesErrorPasswordAndReport) {
    TestInstallation install;
    platform::ScopedClockOverride clock(kDay);
    // "zz" is not hex, so decoding fails; instead of throwing, the function returns this fixed
    // text and writes a report.
    EXPECT_EQ(DecodeSQLSa("zz"), "QV_Say_Password_Error");
    const std::string log = GeneratorLog(install);
    // The report names the failing routine in its encoded form, built here with the same codec;
    // the surrounding spaces keep a longer match from passing.
    EXPECT_NE(log.find(" on " + EncodeSQLSa("DecodeSQLSa") + " "), std::string::npos) << log;
    // Report lines end in CR LF, and the exception class and the numbered message come on
    // consecutive lines.
    EXPECT_NE(log.find("Exception is EConvertError\r\nMessage 01: "), std::string::npos) << log;
    EXPECT_NE(log.find("ErrorMessage Count: 1"), std::string::npos);
    EXPECT_NE(log.find("Programer Message: " + "解析 Sa 时发生错误!"_gb), std::string::npos);
}

TEST(ErrorReport, LinesByExceptionKind) {
    TestInstallation install;
    platform::ScopedClockOverride clock(kDay);
    // Month, day and hour carry no leading zero; minutes and seconds have two digits.
    const std::string stamp = "[2024/5/5 8:09:10] ";

    // With no exception and empty texts, only the stamp and a 68-dash rule are written; the exact
    // comparison works because the log is new in this installation.
    WriteErrorReport(nullptr, "", "");
    EXPECT_EQ(GeneratorLog(install), stamp + std::string(68, '-') + "\r\n");

    const platform::EOSError os("Access denied", 5);
    // An OS error is reported under the class name EWin32Error, with its code and message.
    WriteErrorReport(&os, "here", "");
    EXPECT_NE(GeneratorLog(install).find("EWin32Error Error 01: Code: 5, Message: Access denied"), std::string::npos);

    const platform::EInOutError io("Disk full", 112);
    WriteErrorReport(&io, "", "");
    EXPECT_NE(GeneratorLog(install).find("EInOutError Error 01: Code: 112, Message: Disk full"), std::string::npos);

    // An engine error with two entries gives one numbered line per entry, 01 and 02, and a count
    // of 2.
    const platform::EDBEngineError db({{1, "first"}, {22, "second"}});
    WriteErrorReport(&db, "", "");
    const std::string log = GeneratorLog(install);
    EXPECT_NE(log.find("EDBEngineError Error 02: Code: 22, Message: second"), std::string::npos);
    EXPECT_NE(log.find("ErrorMessage Count: 2"), std::string::npos);

    // The message is written as plain text, not used as a format string, so its % sequences appear
    // unchanged.
    const platform::Exception percent("100% %s %d done");
    WriteErrorReport(&percent, "", "");
    EXPECT_NE(GeneratorLog(install).find("Message 01: 100% %s %d done\r\n"), std::string::npos);
}

TEST(ErrorReport, LogFolderFallsBackToTemp) {
    // With both installation paths empty, the log folder comes from TMPDIR and is returned with a
    // trailing slash.
    TestInstallation install({{"ClientPath", ""}, {"ServerPath", ""}});
    testsupport::TempDir temp;
    testsupport::ScopedEnv tmpdir("TMPDIR", temp.path());
    EXPECT_EQ(GetGeneratorLogFolder(), temp.path() + "/");
}
