/*
 * Checks the per-user store of default formats in UserDef.ini under the client folder. A kind and
 * a value select a format, and "<New>" stands for no entry. Stored entries persist, so a fresh
 * TUserDefIni reads them back.
 */
#include <gtest/gtest.h>

#include "framework/kernel/UserDefIni.h"
#include "tests/support/TestInstallation.h"

using namespace framework;
using testsupport::TestInstallation;

TEST(UserDefIni, StoresAndFindsFormatsByEscapedKind) {
    TestInstallation install;
    {
        TUserDefIni ini;
        EXPECT_EQ(ini.FileName(), install.clientPath() + "UserDef.ini");
        // With no stored entry, the lookup returns "<New>".
        EXPECT_EQ(ini.GetDefaultFormat("PTCI08", "A=B"), "<New>");
        ini.SetDefaultFormat("PTCI08", "A=B", "Format 1");
        EXPECT_EQ(ini.GetDefaultFormat("ptci08", "A=B"), "Format 1");  // names compare without case
    }
    // The file is read after the object has left its scope, so the entry is on disk by then. The
    // key joins the kind and the value with an underscore and writes '=' as $EQUAL$.
    const auto file = testsupport::readFile(install.clientPath() + "UserDef.ini");
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("PTCI08_A$EQUAL$B=Format 1"), std::string::npos) << *file;
    EXPECT_EQ(TUserDefIni().GetDefaultFormat("PTCI08", "A=B"), "Format 1");
}

TEST(UserDefIni, NewInAnyCaseDeletes) {
    TestInstallation install;
    TUserDefIni ini;
    ini.SetDefaultFormat("K", "v", "F");
    ini.SetDefaultFormat("K", "w", "G");
    // Storing "<new>" in any case deletes the entry instead of saving it; the other value of the
    // same kind stays.
    ini.SetDefaultFormat("K", "v", "<new>");
    EXPECT_EQ(ini.GetDefaultFormat("K", "v"), "<New>");
    EXPECT_EQ(ini.GetDefaultFormat("K", "w"), "G");
    ini.ClearDefaultFormat("K", "w");
    // A new object shows that the clearing reached the file.
    EXPECT_EQ(TUserDefIni().GetDefaultFormat("K", "w"), "<New>");
}

TEST(UserDefIni, WithoutInstallationNothingIsWritten) {
    TestInstallation install({{"ClientPath", ""}});
    TUserDefIni ini;
    EXPECT_EQ(ini.GetDefaultFormat("K", "v"), "<New>");
    // Without a client path there is nowhere to write, so reading still gives the default but
    // storing throws.
    EXPECT_ANY_THROW(ini.SetDefaultFormat("K", "v", "F"));
}
