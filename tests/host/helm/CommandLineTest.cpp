// helm's command line: the two ways to start it and what is refused.
#include "host/helm/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using helm::ParseCommandLine;

// The login options come with --gui and a bare program name; giving no --dependency-version leaves
// dependencyVersion unset.
TEST(CommandLineTest, AnInteractiveStartNamesTheLoginAndMaybeAProgram) {
    const auto parsed =
        ParseCommandLine({"--user", "QV", "--company", "C1", "--db", "D1", "--gui", "PTCI08"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.line.user, "QV");
    EXPECT_EQ(parsed.line.company, "C1");
    EXPECT_EQ(parsed.line.database, "D1");
    EXPECT_TRUE(parsed.line.gui);
    EXPECT_EQ(parsed.line.program, "PTCI08");
    EXPECT_FALSE(parsed.line.dependencyVersion);
}

// A script run needs no --user or --company, so HasLogin is false even with the other options set.
TEST(CommandLineTest, AScriptRunMayCarryScreenshotsAndTheTestVersion) {
    const auto parsed =
        ParseCommandLine({"--script", "a.helm", "--screenshots", "out", "--dependency-version", "7999"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.line.script, "a.helm");
    EXPECT_EQ(parsed.line.screenshots, "out");
    // The version is parsed as a number, and the refused cases below show that "new" is rejected.
    EXPECT_EQ(parsed.line.dependencyVersion, 7999);
    EXPECT_FALSE(parsed.line.HasLogin());
}

TEST(CommandLineTest, WithoutALoginTheLoginWindowAsksAndThePasswordMayComeFromAFile) {
    // An empty line is accepted, and --db may be left out when --user and --company are given.
    EXPECT_EQ(ParseCommandLine({}).error, "");
    const auto parsed = ParseCommandLine({"--user", "QV", "--company", "C1", "--password-file", "pw"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.line.database, "");
    EXPECT_EQ(parsed.line.passwordFile, "pw");
}

TEST(CommandLineTest, IncompleteOrContradictoryLinesAreRefused) {
    // Each case pairs an argument list with a fragment the error must contain, so the test fixes
    // only that part of the message.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--user", "QV", "PTCI08"}, "go together"},
        {{"--db", "D"}, "--db only with them"},
        {{"PTCI08"}, "a program needs --user and --company"},
        {{"--password-file"}, "--password-file needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--script", "a.helm", "PTCI08"}, "drop PTCI08"},
        {{"--user", "QV", "--company", "C", "--db", "D", "A", "B"}, "one program at a time"},
        {{"--user", "QV", "--company", "C", "--db", "D", "--screenshots", "x"}, "belongs to --script"},
        {{"--script", "a", "--dependency-version", "new"}, "needs a number"},
        {{"--script", "a", "--verbose"}, "unknown option --verbose"},
    };
    // The parser runs a second time only to print the whole message beside the failing arguments.
    for (const auto& [arguments, error] : cases)
        EXPECT_NE(ParseCommandLine(arguments).error.find(error), std::string::npos)
            << testing::PrintToString(arguments) << ": " << ParseCommandLine(arguments).error;
}

}  // namespace
