/*
 * Tests the path helpers with the code page read from QVR_ACP, set to 936 for every test by the
 * fixture and to 950 in the trail-byte checks. Slash and backslash both count as delimiters unless
 * the backslash byte is the trail of a double-byte character. The tests cover splitting names into
 * folder, name and extension, trailing delimiters, drive and network prefixes, and the plain-name
 * check behind JoinPlainName. Existence checks and folder creation run against a temporary folder.
 */
#include "platform/core/Paths.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::writeFile;

// Expected parts of one file name: path keeps the trailing delimiter, dir drops it, and ext keeps
// its dot.
struct FileNameParts {
    std::string fileName;
    std::string path;
    std::string dir;
    std::string name;
    std::string ext;
};

class PathsTest : public testing::Test {
  protected:
    // Every test starts with QVR_ACP at 936; tests that need 950 set it again in a narrower scope.
    ScopedEnv acp_{"QVR_ACP", "936"};
};

TEST_F(PathsTest, SplitsFileNames) {
    // A dot in a folder is no extension, only the last extension counts, dir/ has an empty name,
    // and the root stays / as dir.
    const FileNameParts cases[] = {
        {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
        {"C:\\dir\\f.ini", "C:\\dir\\", "C:\\dir", "f.ini", ".ini"},
        {"mixed\\sub/f", "mixed\\sub/", "mixed\\sub", "f", ""},
        {"noext", "", "", "noext", ""},
        {"/dir.d/file", "/dir.d/", "/dir.d", "file", ""},
        {"/file.tar.gz", "/", "/", "file.tar.gz", ".gz"},
        {"dir/", "dir/", "dir", "", ""},
        {"", "", "", "", ""},
    };
    for (const FileNameParts& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.fileName), c.path) << c.fileName;
        EXPECT_EQ(ExtractFileDir(c.fileName), c.dir) << c.fileName;
        EXPECT_EQ(ExtractFileName(c.fileName), c.name) << c.fileName;
        EXPECT_EQ(ExtractFileExt(c.fileName), c.ext) << c.fileName;
    }
}

TEST_F(PathsTest, ChangeFileExt) {
    EXPECT_EQ(ChangeFileExt("a/b.txt", ".ini"), "a/b.ini");
    EXPECT_EQ(ChangeFileExt("a.d/b", ".ini"), "a.d/b.ini");
    // An empty extension removes only the last one.
    EXPECT_EQ(ChangeFileExt("b.tar.gz", ""), "b.tar");
}

TEST_F(PathsTest, TrailingDelimiters) {
    // An added delimiter is always /, while a path that already ends in either kind is kept; an
    // empty path gains a lone slash, and removing from / leaves an empty string.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        // path, included, excluded
        {"a", "a/", "a"}, {"a/", "a/", "a"}, {"a\\", "a\\", "a"}, {"", "/", ""}, {"/", "/", ""},
    };
    for (const auto& [path, included, excluded] : cases) {
        EXPECT_EQ(IncludeTrailingPathDelimiter(path), included) << path;
        EXPECT_EQ(ExcludeTrailingPathDelimiter(path), excluded) << path;
    }
}

TEST_F(PathsTest, Big5TrailBackslashIsNoDelimiter) {
    const ScopedEnv big5("QVR_ACP", "950");
    const std::string folder = "\xA5\x5C";  // 功
    // Under 950 the last byte belongs to the character, so a / is added and nothing is removed.
    EXPECT_EQ(IncludeTrailingPathDelimiter(folder), folder + "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(folder), folder);
    EXPECT_EQ(ExtractFileName("d\\" + folder), folder);
    // Only the backslashes that are real delimiters become /; the byte inside the character stays.
    EXPECT_EQ(ToNativeSeparators("C:\\" + folder + "\\x"), "C:/" + folder + "/x");
}

TEST_F(PathsTest, ToNativeSeparators) {
    EXPECT_EQ(ToNativeSeparators("C:\\a\\b/c"), "C:/a/b/c");
}

TEST_F(PathsTest, Prefixes) {
    // A drive prefix is a letter and a colon, a network prefix is two delimiters of either kind,
    // and a single backslash is neither.
    const std::tuple<std::string, bool, bool> cases[] = {
        // path, drive, network
        {"C:\\x", true, false}, {"c:", true, false},   {"1:", false, false},
        {"C", false, false},    {"/x", false, false},  {"\\\\srv\\share", false, true},
        {"//srv", false, true}, {"\\x", false, false},
    };
    for (const auto& [path, drive, network] : cases) {
        EXPECT_EQ(HasDrivePrefix(path), drive) << path;
        EXPECT_EQ(HasNetworkPrefix(path), network) << path;
    }
}

TEST_F(PathsTest, OnlyPlainNamesJoinAFolder) {
    // A plain name is not empty, . or .. and holds no delimiter, drive prefix, control character
    // or zero byte; ... counts as plain, and a / after a byte above 0x7F is still a delimiter.
    const std::pair<std::string, bool> cases[] = {
        {"QV", true},         {"LI-2_x", true},     {"a.b", true},
        {"...", true},        {"", false},          {".", false},
        {"..", false},        {"../../ESC", false}, {"a/b", false},
        {"/etc", false},      {"a\\b", false},      {"\\x", false},
        {"C:", false},        {"c:x", false},       {std::string("a\0b", 3), false},
        {"tab\tname", false}, {"\x81/", false},     {"\xC3\xFB\xB3\xC6", true},
    };
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(IsPlainFileName(name), plain) << name;
        // JoinPlainName gives the joined path for plain names only and returns no result
        // otherwise.
        EXPECT_EQ(JoinPlainName("/base", name), plain ? std::optional("/base/" + name) : std::nullopt)
            << name;
    }
    // A trailing delimiter on the base is not doubled.
    EXPECT_EQ(JoinPlainName("/base/", "QV"), "/base/QV");
    // A trail byte 0x5C in BIG5 is part of a character, not a delimiter.
    const ScopedEnv big5("QVR_ACP", "950");
    EXPECT_TRUE(IsPlainFileName("\xA5\x5C"));
    // A real backslash after the character makes the name no longer plain.
    EXPECT_FALSE(IsPlainFileName("\xA5\x5C\\x"));
}

TEST_F(PathsTest, ExistenceChecks) {
    TempDir dir;
    writeFile(dir.file("f"), "x");
    EXPECT_TRUE(FileExists(dir.file("f")));
    EXPECT_FALSE(DirectoryExists(dir.file("f")));
    // FileExists is false for a folder and DirectoryExists is false for a file.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.file("missing")));
    EXPECT_FALSE(DirectoryExists(dir.file("missing")));
}

TEST_F(PathsTest, ForceDirectories) {
    TempDir dir;
    // Missing parents are made in one call, and a trailing delimiter is accepted.
    EXPECT_TRUE(ForceDirectories(dir.file("a/b/c/")));
    EXPECT_TRUE(DirectoryExists(dir.file("a/b/c")));
    // A folder that already exists counts as success.
    EXPECT_TRUE(ForceDirectories(dir.file("a/b")));
    writeFile(dir.file("file"), "x");
    // A file in the way of the path makes creation fail.
    EXPECT_FALSE(ForceDirectories(dir.file("file/sub")));
    EXPECT_FALSE(ForceDirectories(""));
}

}  // namespace
}  // namespace platform
