#include "platform/core/Environment.h"

#include "platform/core/Paths.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>
#include <filesystem>

namespace platform {
namespace {

using testsupport::ScopedEnv;

TEST(EnvironmentTest, UserName) {
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    const std::string passwdName = entry->pw_name;
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"alice", "alice"}, {std::nullopt, passwdName}, {"", passwdName}};
    for (const auto& [user, expected] : cases) {
        const ScopedEnv env("USER", user);
        EXPECT_EQ(UserName(), expected);
    }
}

TEST(EnvironmentTest, TempFolderEndsInADelimiter) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"}, {std::nullopt, "/tmp/"}, {"", "/tmp/"}};
    for (const auto& [tmpdir, expected] : cases) {
        const ScopedEnv env("TMPDIR", tmpdir);
        EXPECT_EQ(TempFolder(), expected);
    }
}

TEST(EnvironmentTest, ModulePathOfCodeLinkedIntoTheProgramIsTheProgram) {
    const std::string program = HostExecutablePath();
    EXPECT_TRUE(FileExists(program));
    EXPECT_EQ(ModulePath(), program);
}

// The probe is a shared object linked with the platform library; its copy of ModulePath must name it.
TEST(EnvironmentTest, ModulePathInsideASharedObjectNamesIt) {
    void* probe = ::dlopen(QVR_MODULE_PATH_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(probe, nullptr) << ::dlerror();
    using ProbeFunction = const char* (*)();
    const auto probeModulePath = reinterpret_cast<ProbeFunction>(::dlsym(probe, "ProbeModulePath"));
    ASSERT_NE(probeModulePath, nullptr);
    EXPECT_EQ(probeModulePath(), std::filesystem::canonical(QVR_MODULE_PATH_PROBE).string());
    // Asked from outside, by an address inside the probe: what a module inside the shell must do, as
    // its ModulePath binds to the shell's copy there.
    EXPECT_EQ(ModulePathOf(reinterpret_cast<const void*>(probeModulePath)),
              std::filesystem::canonical(QVR_MODULE_PATH_PROBE).string());
    EXPECT_EQ(ModulePathOf(reinterpret_cast<const void*>(&HostExecutablePath)), HostExecutablePath());
    ::dlclose(probe);
}

}  // namespace
}  // namespace platform
