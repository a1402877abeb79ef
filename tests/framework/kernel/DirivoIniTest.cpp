/*
 * Checks ResolveConfigPath and the two config readers, TDirivoIniC for the client and TDirivoIniS
 * for the server. Each reader is built from a TestInstallation that writes registry values and ini
 * files into a temporary tree, with environment variables set through ScopedEnv. Constructing a
 * reader loads everything at once, and the tests then read its public fields. ErrorCode stays
 * empty on success and is "E;000015" or "E;000016" in the failure cases shown. QVR_ACP provides
 * the system code page, so the conversion kinds the reader works out can be checked case by case.
 */
#include <gtest/gtest.h>

#include "framework/kernel/DirivoIni.h"
#include "framework/kernel/Revision.h"
#include "framework/kernel/RIVUZEruzirudiU.h"
#include "tests/support/TestInstallation.h"

using namespace framework;
using testsupport::ScopedEnv;
using testsupport::TestInstallation;

namespace {

// Servers is a two-dimensional array. The first index picks the column (0 address, 1 port) and the
// second picks the server.
std::string ServerAddress(const TDirivoIniC& c, int i) { return c.Servers.GetElement({0, i}).AsString(); }
int ServerPort(const TDirivoIniC& c, int i) { return c.Servers.GetElement({1, i}).AsInteger(); }

}  // namespace

// Backslashes become slashes, and a leading "\" or a relative folder is put under the base. Drive
// letters and "\\" network paths are kept, and an empty folder gives the base itself.
TEST(ResolveConfigPath, Forms) {
    struct Case {
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"\\Pkg", "/inst/Pkg"},         {"Pkg\\Sub", "/inst/Pkg/Sub"}, {"D:\\Pkg", "D:/Pkg"},
        {"\\\\srv\\share", "//srv/share"}, {"/opt/jobs", "/opt/jobs"},    {"", "/inst/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveConfigPath(c.folder, "/inst/"), c.expected) << c.folder;
}

TEST(DirivoIniC, DefaultsWithoutIniFile) {
    ScopedEnv acp("QVR_ACP", "1252");
    TestInstallation install;
    // With no ini file every field takes its default. Under QVR_ACP 1252 the system and UI code
    // pages come out as "437" and the DB page as "936".
    const TDirivoIniC c;
    EXPECT_EQ(c.ErrorCode, "");
    EXPECT_EQ(c.InstallPath, install.clientPath());
    EXPECT_EQ(c.ProfilePath, install.clientPath());
    EXPECT_EQ(c.ProfileType, "0");
    EXPECT_EQ(c.ProfileName, "Default");
    EXPECT_EQ(c.SystemCodePage, "437");
    EXPECT_EQ(c.UICodePage, "437");
    EXPECT_EQ(c.DBCodePage, "936");
    EXPECT_EQ(c.UIConvert, 0);
    EXPECT_EQ(c.DBConvert, 0);
    EXPECT_EQ(c.LangType, "ENG");
    EXPECT_EQ(c.CreateGifBeforeSendEF, "Y");
    EXPECT_EQ(c.IniFileName, install.clientPath() + "DirivoC.ini");
    // HighBound 0 means exactly one server row, the default address with port 211.
    ASSERT_EQ(c.Servers.HighBound(2), 0);
    EXPECT_EQ(ServerAddress(c, 0), "127.0.0.1");
    EXPECT_EQ(ServerPort(c, 0), 211);
    ASSERT_EQ(c.WorkDllPaths.size(), 1u);
    EXPECT_EQ(c.WorkDllPaths[0], install.clientPath() + "C_PKG/");
}

TEST(DirivoIniC, ConversionKinds) {
    struct Case {
        const char* acp;
        const char* ui;
        const char* db;
        int uiConvert, dbConvert;
    };
    // Each case gives acp, UI page, DB page and the two expected kinds. For example, acp 950 with
    // UI 936 and DB 950 must give UIConvert 4 and DBConvert 1.
    const Case cases[] = {
        {"950", "936", "950", 4, 1}, {"950", "950", "936", 2, 2}, {"936", "936", "936", 0, 0},
        {"936", "950", "950", 2, 0}, {"936", "437", "936", 0, 0},
    };
    for (const Case& c : cases) {
        ScopedEnv acp("QVR_ACP", c.acp);
        TestInstallation install;
        // A fresh installation per case keeps one case's ini file from leaking into the next.
        install.writeFile("client/DirivoC.ini",
                          std::string("[CodePage]\r\nUICodePage=") + c.ui + "\r\nDBCodePage=" + c.db + "\r\n");
        const TDirivoIniC ini;
        EXPECT_EQ(ini.UIConvert, c.uiConvert) << c.acp << " " << c.ui << " " << c.db;
        EXPECT_EQ(ini.DBConvert, c.dbConvert) << c.acp << " " << c.ui << " " << c.db;
    }
}

TEST(DirivoIniC, ServersPathsAndFlags) {
    TestInstallation install;
    install.writeFile("client/DirivoC.ini",
                      "[Server Information]\r\nComputerName= srv1;srv2; \r\nServerPort=0xD4\r\nSupportCallBack=yes\r\n"
                      "[WorkDLLPath]\r\nJobs=\\Pkg\r\nAbs=D:\\Pkg\r\nNet=\\\\srv\\share\\pkg\\\r\n"
                      "[Client Components]\r\nLangType=CHS\r\n[TaskMessageCenter Setting]\r\nPopupMsg=0\r\n");
    const TDirivoIniC c;
    EXPECT_EQ(c.ErrorCode, "");
    ASSERT_EQ(c.Servers.HighBound(2), 1);
    EXPECT_EQ(ServerAddress(c, 0), "srv1");
    EXPECT_EQ(ServerAddress(c, 1), "srv2");
    EXPECT_EQ(ServerPort(c, 0), 212);
    EXPECT_EQ(ServerPort(c, 1), 212);
    EXPECT_TRUE(c.SupportCallBack);
    EXPECT_EQ(c.LangType, "CHS");
    // The earlier revision reads no task-message settings: the default stays.
    EXPECT_EQ(c.PopupMsg, kCurrentRevision ? "0" : "1");
    // The relative "\Pkg" is put under the client path. Each entry ends in exactly one slash,
    // including the network path that already ended in a backslash.
    const std::vector<std::string> expected{install.clientPath() + "Pkg/", "D:/Pkg/", "//srv/share/pkg/"};
    EXPECT_EQ(c.WorkDllPaths, expected);
}

TEST(DirivoIniC, SupportCallBackTexts) {
    for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"y", true}, {"TRUE", true}, {"2", false}, {"no", false}, {"", false}}) {
        TestInstallation install;
        install.writeFile("client/DirivoC.ini", "[Server Information]\r\nSupportCallBack=" + text + "\r\n");
        EXPECT_EQ(TDirivoIniC().SupportCallBack, expected) << text;
    }
}

TEST(DirivoIniC, Failures) {
    {
        // Without the registry key, loading stops with E;000015 and no servers.
        TestInstallation noKey({}, false);
        const TDirivoIniC c;
        EXPECT_EQ(c.ErrorCode, "E;000015");
        EXPECT_EQ(c.InstallPath, "");
        EXPECT_TRUE(c.Servers.IsEmpty());
    }
    {
        // A registry file that does not exist gives the same code as a missing key.
        ScopedEnv registry("QVR_REGISTRY", "/nonexistent/registry.ini");
        EXPECT_EQ(TDirivoIniC().ErrorCode, "E;000015");
    }
    {
        // An empty ClientPath is no error, but loading stops before any path or ini name is set.
        TestInstallation noPath({{"ClientPath", ""}});
        const TDirivoIniC c;
        EXPECT_EQ(c.ErrorCode, "");
        EXPECT_EQ(c.InstallPath, "");
        EXPECT_EQ(c.IniFileName, "");
    }
    {
        TestInstallation install;
        // A server list made only of separators yields no servers and E;000016. The work paths are
        // not filled either, so loading stops there.
        install.writeFile("client/DirivoC.ini", "[Server Information]\r\nComputerName=;\r\n");
        const TDirivoIniC c;
        EXPECT_EQ(c.ErrorCode, "E;000016");
        EXPECT_TRUE(c.Servers.IsEmpty());
        EXPECT_TRUE(c.WorkDllPaths.empty());
    }
}

TEST(DirivoIniC, PerUserProfiles) {
    ScopedEnv user("USER", "alice");
    // ProfileType 1 turns on per-user profiles. The profile name comes from the USER variable.
    TestInstallation install({{"ProfileType", "1"}});
    install.writeFile("client/DirivoC.ini", "[Client Components]\r\nLangType=SHARED\r\n");
    {
        const TDirivoIniC c;  // no file in the user's folder: the shared one is read
        EXPECT_EQ(c.ProfileName, "alice");
        EXPECT_EQ(c.ProfilePath, install.clientPath());
        EXPECT_EQ(c.LangType, "SHARED");
    }
    // Once the user's own ini exists under Profile/<name>/, both the profile path and the ini name
    // switch to it.
    install.writeFile("client/Profile/alice/DirivoC.ini", "[Client Components]\r\nLangType=OWN\r\n");
    const TDirivoIniC c;
    EXPECT_EQ(c.ProfilePath, install.clientPath() + "Profile/alice/");
    EXPECT_EQ(c.IniFileName, install.clientPath() + "Profile/alice/DirivoC.ini");
    EXPECT_EQ(c.LangType, "OWN");
}

TEST(DirivoIniC, AUserNameThatIsNoFolderNameHasNoProfile) {
    TestInstallation install({{"ProfileType", "1"}});
    install.writeFile("client/DirivoC.ini", "[Client Components]\r\nLangType=SHARED\r\n");
    // Where "Profile/x/.." and "Profile/../client" would lead.
    for (const char* planted : {"client/Profile/DirivoC.ini", "client/client/DirivoC.ini"})
        install.writeFile(planted, "[Client Components]\r\nLangType=OTHER\r\n");
    for (const char* name : {"..", "x/..", "../client"}) {
        ScopedEnv user("USER", name);
        const TDirivoIniC c;
        EXPECT_EQ(c.ProfilePath, install.clientPath()) << name;
        EXPECT_EQ(c.LangType, "SHARED") << name;
    }
}

TEST(DirivoIniS, DatabaseSettings) {
    TestInstallation install;
    install.writeFile("server/DirivoS.ini",
                      "[DBE Setting]\r\nMainDBType=oracle\r\nMainServerName=db1\r\nXXXXXX=" + EncodeSQLSa("secret") +
                          "\r\nTempPassword=zz\r\nEctPassword=plain\r\nMainConnectionTimeOut=0x10\r\n"
                          "OtherSystemControlAddress=ctl2\r\n"
                          "[DBPasswordCtrl]\r\nComputerName= pw \r\nSupportCallBack=1\r\n");
    const TDirivoIniS s;
    EXPECT_EQ(s.ErrorCode, "");
    EXPECT_EQ(s.InstallPath, install.serverPath());
    // DBSettings is read by row and column. The rows and columns checked below must hold what this
    // ini and the defaults give.
    const auto at = [&](int r, int c) { return s.DBSettings.GetElement({r, c}); };
    EXPECT_EQ(at(0, 0).AsString(), "Helm");
    EXPECT_EQ(at(0, 2).AsString(), "secret");
    // MainConnectionTimeOut "0x10" reads as 16. Column 7 keeps its default of 3000.
    EXPECT_EQ(at(0, 6).AsInteger(), 16);
    EXPECT_EQ(at(0, 7).AsInteger(), 3000);
    EXPECT_EQ(at(1, 2).AsString(), "QV_Say_Password_Error");
    EXPECT_EQ(at(1, 3).AsString(), "PARADOX");
    // The DBPasswordCtrl computer name is trimmed to "pw", with defaults 211, 1024 and the
    // collation text beside it.
    EXPECT_EQ(at(2, 0).AsString(), "pw");
    EXPECT_EQ(at(2, 1).AsInteger(), 211);
    EXPECT_EQ(at(2, 2).AsInteger(), 1024);
    EXPECT_EQ(at(2, 3).AsString(), "Chinese_Taiwan_Stroke_BIN");
    // EctPassword, given as plain text, is stored unchanged.
    EXPECT_EQ(at(3, 2).AsString(), "plain");
    EXPECT_TRUE(at(2, 4).IsEmpty());
    EXPECT_TRUE(at(3, 7).IsEmpty());
    EXPECT_TRUE(s.SupportCallBack);
    EXPECT_EQ(s.DBKind, 1);
    // The earlier revision reads no system-control addresses.
    EXPECT_EQ(s.SystemControlAddress, kCurrentRevision ? "db1" : "");
    EXPECT_EQ(s.OtherSystemControlAddress, kCurrentRevision ? "ctl2" : "");
    ASSERT_EQ(s.WorkDllPaths.size(), 1u);
    EXPECT_EQ(s.WorkDllPaths[0], install.serverPath() + "S_PKG/");
}

TEST(DirivoIniS, EmptyServerPathEndsLoad) {
    TestInstallation install({{"ServerPath", ""}});
    // An empty ServerPath ends loading without an error code, leaving even the first setting
    // empty.
    const TDirivoIniS s;
    EXPECT_EQ(s.ErrorCode, "");
    EXPECT_EQ(s.InstallPath, "");
    EXPECT_TRUE(s.DBSettings.GetElement({0, 0}).IsEmpty());
}
