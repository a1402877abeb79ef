/*
 * Runs qvtool commands in-process against a test installation and checks the exit status, stdout
 * and stderr of each. Argument errors must give kBadArguments with text on stderr only, and the sa
 * verbs must encode and decode a password. The config verbs must print the fields read from
 * DirivoC.ini and DirivoS.ini with every password masked. A configuration that reports an error
 * code must still print its fields but fail the command. HasLine matches whole output lines, so a
 * printed line that only starts with the expected text does not count.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "framework/kernel/RIVUZEruzirudiU.h"
#include "tests/support/TestInstallation.h"
#include "tests/tools/QvRun.h"
#include "tools/QvTool.h"

using testsupport::Qv;
using testsupport::QvResult;
using testsupport::TestInstallation;

namespace {

// The leading "\n" lets the first line match like any other, and the "\n" after line requires a
// whole line that ends in a newline. Example: "A=1\nB=2\n" becomes "\nA=1\nB=2\n", which holds
// "\nB=2\n", so "B=2" matches, while "B=" does not.
bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(QvTool, BadArgumentsExitWithUsage) {
    // Each case, from no arguments at all to a bad value for sa decode, must be rejected as bad
    // arguments, with a message on stderr and nothing on stdout.
    for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                  {"bogus"},
                                                                  {"config"},
                                                                  {"config", "both"},
                                                                  {"sa", "encode"},
                                                                  {"sa", "rot", "x"},
                                                                  {"sa", "decode", "zz"},
                                                                  {"sa", "decode", "a0f"}}) {
        const QvResult r = Qv(args);
        EXPECT_EQ(r.status, tools::kBadArguments) << testing::PrintToString(args);
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(QvTool, PasswordVerbs) {
    EXPECT_EQ(Qv({"sa", "encode", "A"}).out, "a0\n");
    EXPECT_EQ(Qv({"sa", "decode", "a0"}).out, "A\n");
    // An encoded empty password decodes back to an empty line, so the pair round-trips even when
    // there is nothing in it.
    EXPECT_EQ(Qv({"sa", "decode", framework::EncodeSQLSa("")}).out, "\n");
}

TEST(QvTool, ConfigClientPrintsEveryField) {
    TestInstallation install;
    // From this ini the test expects ServerPort to print as Servers[1,1], next to the second
    // server name. It expects the Jobs path to be joined onto the client install path with forward
    // slashes and a trailing slash.
    install.writeFile("client/DirivoC.ini",
                      "[Server Information]\r\nComputerName=srv1;srv2;\r\nServerPort=212\r\n"
                      "[WorkDLLPath]\r\nJobs=\\Pkg\r\n");
    const QvResult r = Qv({"config", "client"});
    ASSERT_EQ(r.status, tools::kOk) << r.err;
    EXPECT_TRUE(HasLine(r.out, "InstallPath=" + install.clientPath()));
    EXPECT_TRUE(HasLine(r.out, "Servers[0,0]=srv1"));
    EXPECT_TRUE(HasLine(r.out, "Servers[0,1]=srv2"));
    EXPECT_TRUE(HasLine(r.out, "Servers[1,1]=212"));
    EXPECT_TRUE(HasLine(r.out, "WorkDllPaths[0]=" + install.clientPath() + "Pkg/"));
    EXPECT_TRUE(HasLine(r.out, "SupportCallBack=False"));
    // A configuration without an error still prints the ErrorCode key, with an empty value.
    EXPECT_TRUE(HasLine(r.out, "ErrorCode="));
}

TEST(QvTool, ConfigServerHidesPasswords) {
    TestInstallation install;
    // One password is stored encoded and one in plain text; neither may appear in the output in
    // readable form.
    install.writeFile("server/DirivoS.ini", "[DBE Setting]\r\nXXXXXX=" + framework::EncodeSQLSa("topsecret") +
                                                "\r\nEctPassword=plainsecret\r\n");
    const QvResult r = Qv({"config", "server"});
    ASSERT_EQ(r.status, tools::kOk) << r.err;
    EXPECT_EQ(r.out.find("topsecret"), std::string::npos);
    EXPECT_EQ(r.out.find("plainsecret"), std::string::npos);
    EXPECT_TRUE(HasLine(r.out, "XXXXXX=(set)"));
    // A password key that is absent from the file prints as (not set), not as an empty value.
    EXPECT_TRUE(HasLine(r.out, "TempPassword=(not set)"));
    EXPECT_TRUE(HasLine(r.out, "EctPassword=(set)"));
}

// What the server runs on, by the keys of DirivoS.ini, as the server reads them: not an array of
// numbered cells.
TEST(QvTool, ConfigServerShowsTheStorageAndTheDaemonsSettings) {
    TestInstallation install;
    install.writeFile("server/DirivoS.ini",
                      "[DBE Setting]\r\nMainDBType=postgresql\r\n"
                      "MainConnection=host=db1 dbname=qvr user=qvr password=hidden\r\nMainPoolSize=32\r\n"
                      "[AppServer]\r\nPort=2110\r\nCertificate=tls/server.crt\r\nWorkers=8\r\n");
    const QvResult r = Qv({"config", "server"});
    ASSERT_EQ(r.status, tools::kOk) << r.err;
    // The database type prints in upper case, and only the password= part of MainConnection is
    // masked. AppServer keys missing from the file must show their defaults. The certificate path
    // is taken relative to the server install path.
    for (const std::string& line : std::vector<std::string>{
             "MainDBType=POSTGRESQL", "MainConnection=host=db1 dbname=qvr user=qvr password=(set)",
             "MainPoolSize=32", "AppServer.Address=0.0.0.0", "AppServer.Port=2110",
             "AppServer.Certificate=" + install.serverPath() + "tls/server.crt", "AppServer.Workers=8",
             "AppServer.IdleTimeout=1800", "AppServer.LoginDelayMs=1000"})
        EXPECT_TRUE(HasLine(r.out, line)) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("hidden"), std::string::npos);
    EXPECT_EQ(r.out.find("DBSettings"), std::string::npos);

    // With an empty [DBE Setting] section the storage falls back to SQLITE, with its data under
    // the server path's Data/ folder.
    install.writeFile("server/DirivoS.ini", "[DBE Setting]\r\n");
    const QvResult sqlite = Qv({"config", "server"});
    EXPECT_TRUE(HasLine(sqlite.out, "MainDBType=SQLITE"));
    EXPECT_TRUE(HasLine(sqlite.out, "MainDBName=" + install.serverPath() + "Data/")) << sqlite.out;
}

// A configuration that reports an error code is a failure of the command: the fields still print, and
// stderr says what the code means.
TEST(QvTool, ConfigWithAnErrorCodeFails) {
    struct Case {
        const char* side;
        // Passed to TestInstallation as its second argument; both cases with false expect E;000015
        // on either side.
        bool withKey;
        const char* clientIni;
        const char* errorCode;
        const char* explained;
    };
    for (const Case& c :
         std::vector<Case>{{"client", false, "", "E;000015", "holds no key Software\\QVR\\Dirivo"},
                           {"server", false, "", "E;000015", "holds no key Software\\QVR\\Dirivo"},
                           {"client", true, "[Server Information]\r\nComputerName=\r\n", "E;000016",
                            "no server address"}}) {
        SCOPED_TRACE(std::string(c.side) + " " + c.errorCode);
        TestInstallation install({}, c.withKey);
        install.writeFile("client/DirivoC.ini", c.clientIni);
        const QvResult r = Qv({"config", c.side});
        EXPECT_EQ(r.status, tools::kFailed);
        EXPECT_TRUE(HasLine(r.out, std::string("ErrorCode=") + c.errorCode)) << r.out;
        // Stderr must name the reported code after "reports " and also give the matching
        // explanation.
        EXPECT_NE(r.err.find(std::string("reports ") + c.errorCode + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.explained), std::string::npos) << r.err;
    }
}
