/*
 * Exercises the file helpers on real files in a temporary folder. AppendLine adds CR LF lines;
 * ReadWholeFile returns bytes only from regular files within a size limit. WriteFileAtomically and
 * CopyFileAtomically must replace content without losing the mode or a symbolic link and without
 * leaving a temporary file behind, and AtomicFile must show nothing until Commit. Checks that read
 * errno after a failure reset it to zero first, and folder listings confirm that no extra file
 * remains.
 */
#include "platform/core/FileIo.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using namespace std::string_literals;

// Lists the bare names in a folder in directory order; each caller compares against a single name,
// so order does not matter there.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

TEST(FileIoTest, AppendLineCreatesAndAppends) {
    TempDir dir;
    const std::string log = dir.file("a.log");
    EXPECT_TRUE(AppendLine(log, "first"));
    EXPECT_TRUE(AppendLine(log, "second"));
    // Each call adds the line and a CR LF, so two calls give two terminated lines.
    EXPECT_EQ(readFile(log), "first\r\nsecond\r\n");
}

TEST(FileIoTest, AppendLineFailsInMissingFolder) {
    TempDir dir;
    // AppendLine creates the file but not its folder, and reports the missing folder as false.
    EXPECT_FALSE(AppendLine(dir.file("missing/a.log"), "x"));
}

TEST(FileIoTest, ConcurrentAppendsNeverSplitALine) {
    TempDir dir;
    const std::string log = dir.file("shared.log");
    constexpr int kWriters = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // Each writer appends 200 lines of 1000 copies of its own letter, from 'a' to 'd'.
        writers.emplace_back([&, w] {
            const std::string line(1000, static_cast<char>('a' + w));
            for (int i = 0; i < kLines; ++i) AppendLine(log, line);
        });
    }
    for (auto& writer : writers) writer.join();
    const std::string content = readFile(log).value_or("");
    // Each line is 1000 letters plus CR LF, so 4 writers times 200 lines times 1002 bytes gives
    // 801600 bytes; a lost write makes the file shorter.
    ASSERT_EQ(content.size(), size_t{kWriters * kLines * 1002});
    // Stepping by 1002 bytes, every record must be one letter repeated and end in CR LF; a line
    // split by another writer would mix letters or shift the line end.
    for (size_t at = 0; at < content.size(); at += 1002) {
        EXPECT_EQ(content.substr(at, 1000), std::string(1000, content[at]));
        EXPECT_EQ(content.substr(at + 1000, 2), "\r\n");
    }
}

TEST(FileIoTest, ReadWholeFile) {
    TempDir dir;
    // The s suffix keeps the embedded zero byte, where a plain C string would end.
    writeFile(dir.file("bytes"), "a\0\xFF\r\n"s);
    EXPECT_EQ(ReadWholeFile(dir.file("bytes")), "a\0\xFF\r\n"s);
    EXPECT_EQ(ReadWholeFile(dir.file("missing")), std::nullopt);
    // A folder reads as no result rather than as empty text.
    EXPECT_EQ(ReadWholeFile(dir.path()), std::nullopt);
}

// A pipe would stall the reader and a device feed it without end; only regular files within the
// limit are read, and a link leads to what it names.
TEST(FileIoTest, ReadWholeFileReadsOnlyRegularFilesWithinTheLimit) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    writeFile(dir.file("large"), std::string(101, 'x'));
    writeFile(dir.file("target"), "through the link");
    std::filesystem::create_symlink("target", dir.file("link"));

    const struct {
        std::string path;
        int error;
    } refused[] = {{fifo, EINVAL}, {"/dev/zero", EINVAL}, {dir.file("large"), EFBIG}};
    for (const auto& [path, error] : refused) {
        errno = 0;
        EXPECT_EQ(ReadWholeFile(path, 100), std::nullopt) << path;
        EXPECT_EQ(errno, error) << path;
    }
    // A limit equal to the size is accepted, so the limit is inclusive.
    EXPECT_EQ(ReadWholeFile(dir.file("large"), 101), std::string(101, 'x'));
    EXPECT_EQ(ReadWholeFile(dir.file("link")), "through the link");
}

TEST(FileIoTest, WriteFileAtomicallyReplacesContentAndKeepsMode) {
    TempDir dir;
    const std::string file = dir.file("f.ini");
    writeFile(file, "old content that is longer");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(readFile(file), "new");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the permission bits are compared; the new content must keep the 0640 set before the
    // write.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Only the target remains, so no temporary file is left beside it.
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"f.ini"});
}

TEST(FileIoTest, WriteFileAtomicallyCreatesTheFileButNotTheFolder) {
    TempDir dir;
    EXPECT_TRUE(WriteFileAtomically(dir.file("new.ini"), "x"));
    EXPECT_EQ(readFile(dir.file("new.ini")), "x");
    errno = 0;
    EXPECT_FALSE(WriteFileAtomically(dir.file("missing/new.ini"), "x"));
    // The missing folder is not created, and the failure leaves ENOENT in errno.
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileIoTest, WriteFileAtomicallyWritesThroughALinkAndKeepsIt) {
    TempDir dir;
    writeFile(dir.file("target"), "old");
    std::filesystem::create_symlink("target", dir.file("link"));
    // This link names an absolute path that does not exist yet; writing through it must create
    // that file.
    std::filesystem::create_symlink(dir.file("created"), dir.file("dangling"));

    ASSERT_TRUE(WriteFileAtomically(dir.file("link"), "new"));
    ASSERT_TRUE(WriteFileAtomically(dir.file("dangling"), "made"));
    // Both links stay links, and the content lands in the files they name.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling")));
    EXPECT_EQ(readFile(dir.file("target")), "new");
    EXPECT_EQ(readFile(dir.file("created")), "made");
}

TEST(FileIoTest, WriteFileAtomicallyWritesIntoADeviceWithoutReplacingIt) {
    // A character device is written into in place and not replaced by a regular file, as the next
    // check confirms.
    EXPECT_TRUE(WriteFileAtomically("/dev/null", "discarded"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(FileIoTest, FailedReplacementLeavesNoTemporaryFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("target"));
    // A folder in the target's place makes the replacement fail, and the temporary file made for
    // it must be removed.
    EXPECT_FALSE(WriteFileAtomically(dir.file("target"), "x"));
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"target"});
}

TEST(FileIoTest, AnAtomicFileShowsOnlyWhenCommitted) {
    TempDir dir;
    writeFile(dir.file("book"), "old");
    {
        AtomicFile file(dir.file("book"));
        ASSERT_TRUE(file.Valid());
        EXPECT_TRUE(file.Write("new "));
        EXPECT_TRUE(file.Write("content"));
        // Writes do not reach the target before Commit.
        EXPECT_EQ(readFile(dir.file("book")), "old") << "nothing shows before the commit";
    }
    // Leaving scope without Commit keeps the old content and removes the temporary file.
    EXPECT_EQ(readFile(dir.file("book")), "old") << "abandoned";
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"book"});

    AtomicFile file(dir.file("book"));
    EXPECT_TRUE(file.Write("new"));
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(readFile(dir.file("book")), "new");
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"book"});
    // Construction in a missing folder gives an invalid object rather than throwing.
    EXPECT_FALSE(AtomicFile(dir.file("missing/book")).Valid());
}

TEST(FileIoTest, CopyFileAtomicallyReplacesTheTarget) {
    TempDir dir;
    writeFile(dir.file("from"), std::string(200000, 'x'));
    writeFile(dir.file("to"), "old");
    EXPECT_TRUE(CopyFileAtomically(dir.file("from"), dir.file("to")));
    EXPECT_EQ(readFile(dir.file("to")), std::string(200000, 'x'));
    EXPECT_FALSE(CopyFileAtomically(dir.file("missing"), dir.file("to")));
    // A missing source fails and leaves the earlier target content as it was.
    EXPECT_EQ(readFile(dir.file("to")), std::string(200000, 'x'));
}

}  // namespace
}  // namespace platform
