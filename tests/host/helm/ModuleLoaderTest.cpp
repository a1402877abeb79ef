// Finding and loading job modules: program codes never become paths, and every way a module can be
// unusable ends in its own status and a message naming the file.
#include "host/helm/ModuleLoader.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using helm::LoadJobModule;
using helm::LoadStatus;

// Accepted codes run from one character up to 32 letters and digits. Empty codes, 33 characters,
// separators, spaces, dots and non-ASCII letters are refused, so no code can form a path.
TEST(ModuleLoaderTest, ProgramCodesAreLettersAndDigits) {
    for (const char* code : {"PTCI08", "a", "X1Y2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"})
        EXPECT_TRUE(helm::IsProgramCode(code)) << code;
    for (const char* code :
         {"", "../PTCI08", "PT/CI08", "PT CI08", "PTCI08.so", "资料", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"})
        EXPECT_FALSE(helm::IsProgramCode(code)) << code;
    // The file name is the code followed by "C.so", so "PTCI08" gives "PTCI08C.so".
    EXPECT_EQ(helm::ModuleFileName("PTCI08"), "PTCI08C.so");
}

TEST(ModuleLoaderTest, EachWayOfFailingHasItsStatus) {
    testsupport::TempDir empty;
    // The file has the right name but no shared object inside, which reaches LoadFailed rather
    // than Missing.
    testsupport::writeFile(empty.file("BROKENC.so"), "this is no shared object");
    const std::vector<std::string> folders = {empty.path() + "/", QVR_HELM_TEST_JOBS};
    const std::tuple<const char*, LoadStatus, const char*> cases[] = {
        {"../etc/x", LoadStatus::InvalidCode, "is no program code"},
        {"NOSUCH", LoadStatus::Missing, "NOSUCHC.so was not found in the job folders ("},
        {"BROKEN", LoadStatus::LoadFailed, "BROKENC.so cannot be loaded: "},
        {"NOENTRY", LoadStatus::NoEntry, "NOENTRYC.so exports no GetController"},
    };
    for (const auto& [program, status, message] : cases) {
        const helm::LoadedModule module = LoadJobModule(program, folders);
        EXPECT_EQ(module.status, status) << program;
        // Whatever the failure, getController stays null.
        EXPECT_EQ(module.getController, nullptr) << program;
        EXPECT_NE(module.message.find(message), std::string::npos) << program << ": " << module.message;
    }
}

TEST(ModuleLoaderTest, TheFirstFolderThatHoldsTheModuleCounts) {
    testsupport::TempDir first;
    // The folder first is empty, so the search goes on to the test job folder.
    const helm::LoadedModule module = LoadJobModule("NULLCTRL", {first.path(), QVR_HELM_TEST_JOBS});
    ASSERT_EQ(module.status, LoadStatus::Loaded) << module.message;
    EXPECT_EQ(module.path, std::string(QVR_HELM_TEST_JOBS) + "/NULLCTRLC.so");
    ASSERT_NE(module.getController, nullptr);
    // NullController.cpp's GetController returns nullptr, so a loaded module can still give no
    // controller.
    EXPECT_EQ(module.getController(), nullptr);
}

}  // namespace
