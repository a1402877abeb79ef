// `expect file`: a file the job wrote below the client installation folder, and what kind it is by
// its bytes.
#include "host/helm/Shell.h"
#include "host/helm/script/ScriptDriver.h"
#include "platform/core/FileIo.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

namespace helm::script {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Components(std::string_view pattern) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= pattern.size()) {
        const size_t end = std::min(pattern.find('/', start), pattern.size());
        if (end > start) parts.emplace_back(pattern.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The regular files the pattern names below `root`, each component matched within one folder.
std::vector<fs::path> Matches(const fs::path& root, std::string_view pattern) {
    std::vector<fs::path> found{root};
    std::error_code error;
    for (const std::string& part : Components(pattern)) {
        std::vector<fs::path> next;
        for (const fs::path& folder : found) {
            if (!fs::is_directory(folder, error)) continue;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
                if (::fnmatch(part.c_str(), entry.path().filename().c_str(), FNM_PERIOD) == 0)
                    next.push_back(entry.path());
        }
        found = std::move(next);
    }
    std::erase_if(found, [&error](const fs::path& path) { return !fs::is_regular_file(path, error); });
    return found;
}

bool Contains(std::string_view bytes, std::string_view part) {
    return bytes.find(part) != std::string_view::npos;
}

// An Office Open XML workbook is a zip with the workbook part; a BIFF8 one a compound file with a
// stream named Workbook; a PDF file starts and ends as one; text holds no NUL byte.
bool IsKind(std::string_view bytes, FileKind kind) {
    switch (kind) {
        case FileKind::Xlsx:
            return bytes.starts_with("PK\x03\x04") && Contains(bytes, "xl/workbook.xml");
        case FileKind::Xls:
            return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") &&
                   Contains(bytes, std::string_view("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
        case FileKind::Pdf:
            return bytes.starts_with("%PDF-") && Contains(bytes, "%%EOF");
        case FileKind::Text:
            return !Contains(bytes, std::string_view("\0", 1));
    }
    return false;
}

std::string_view KindName(FileKind kind) {
    switch (kind) {
        case FileKind::Xlsx:
            return "xlsx";
        case FileKind::Xls:
            return "xls";
        case FileKind::Pdf:
            return "pdf";
        case FileKind::Text:
            break;
    }
    return "text";
}

}  // namespace

void ScriptDriver::Do(const ExpectFile& expect) {
    const std::string expected = "file " + expect.pattern + " (" + std::string(KindName(expect.kind)) + ")";
    std::vector<fs::path> found = Matches(shell_.Settings().installPath, expect.pattern);
    if (found.empty()) {
        Fail(expected, "no such file");
        return;
    }
    // The newest one is what the job wrote last.
    std::error_code error;
    const fs::path newest =
        *std::max_element(found.begin(), found.end(), [&error](const auto& a, const auto& b) {
            return fs::last_write_time(a, error) < fs::last_write_time(b, error);
        });
    const auto bytes = platform::ReadWholeFile(newest.string(), 256 * 1024 * 1024);
    if (!bytes || !IsKind(*bytes, expect.kind))
        Fail(expected,
             "a file of another kind: " + newest.lexically_relative(shell_.Settings().installPath).string());
}

}  // namespace helm::script
