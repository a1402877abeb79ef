/*
 * Tests the read-only registry kept in an INI file named by QVR_REGISTRY, where each section is a
 * root key and subkey path joined by backslashes. Lookups of the root, the path and value names
 * ignore case. The fixture points QVR_REGISTRY at a file in a temporary folder, which each test
 * writes or leaves missing.
 */
#include "platform/core/Registry.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace platform {
namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::writeFile;

class RegistryTest : public testing::Test {
  protected:
    TempDir dir_;
    // Members build in order, so the folder exists before its file name is taken.
    ScopedEnv registry_{"QVR_REGISTRY", dir_.file("registry.ini")};
};

TEST_F(RegistryTest, FileNameComesFromTheEnvironment) {
    EXPECT_EQ(RegistryFileName(), dir_.file("registry.ini"));
    const ScopedEnv unset("QVR_REGISTRY", std::nullopt);
    // With the variable unset, the fixed default path is used.
    EXPECT_EQ(RegistryFileName(), "/etc/qvr/registry.ini");
}

TEST_F(RegistryTest, ReadsValuesOfAKeyWithoutRegardToCase) {
    writeFile(
        dir_.file("registry.ini"),
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\nClientPath=/wrong/\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\r\nClientPath=/opt/qvr/client/\r\nProfileType=\r\n");
    // Root, path and value names all differ in case from the file, and the Other section, with its
    // own ClientPath, must not be picked.
    const auto key = RegistryKey::OpenReadOnly("hkey_local_machine", "SOFTWARE\\qvr\\dirivo");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("clientpath"), "/opt/qvr/client/");
    // An empty value exists and reads as empty text, unlike a missing value, which reads as no
    // result.
    EXPECT_EQ(key->ReadString("ProfileType"), "");
    EXPECT_TRUE(key->ValueExists("ProfileType"));
    EXPECT_EQ(key->ReadString("ServerPath"), std::nullopt);
    EXPECT_FALSE(key->ValueExists("ServerPath"));
}

TEST_F(RegistryTest, KeyWithoutValuesOpens) {
    writeFile(dir_.file("registry.ini"), "[HKEY_LOCAL_MACHINE\\Software\\QVR\\Dirivo]\r\n");
    const auto key = RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("ClientPath"), std::nullopt);
}

TEST_F(RegistryTest, OpeningFailsWithoutFileOrKey) {
    EXPECT_FALSE(RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo"));
    writeFile(dir_.file("registry.ini"), "[HKEY_LOCAL_MACHINE\\Software\\QVR]\r\nClientPath=/x/\r\n");
    // A parent key with values does not make its subkey exist; the whole path must match.
    EXPECT_FALSE(RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo"));
    // The root is part of the match, so a path under another root fails.
    EXPECT_FALSE(RegistryKey::OpenReadOnly("HKEY_CURRENT_USER", "Software\\QVR"));
}

// A registry named by a device or a pipe is no registry: opening answers at once, with nothing read.
TEST_F(RegistryTest, ADeviceOrAPipeIsNoRegistry) {
    const std::string fifo = dir_.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each file replaces the fixture's setting for one pass of the loop.
    for (const std::string& file : {std::string("/dev/zero"), fifo}) {
        const ScopedEnv registry("QVR_REGISTRY", file);
        EXPECT_FALSE(RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo")) << file;
    }
}

}  // namespace
}  // namespace platform
