#include "platform/spreadsheet/SheetReader.h"

#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/core/FileIo.h"
#include "platform/spreadsheet/SheetReaders_p.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform::spreadsheet {
namespace {

using namespace platform::literals;

bool StartsWith(std::string_view bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && bytes.substr(0, magic.size()) == magic;
}

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string& WorkbookFolder() {
    static std::string folder;
    return folder;
}

// Inside the folder after links and ".." are resolved.
bool InWorkbookFolder(const std::string& path) {
    std::error_code error;
    const std::string file = std::filesystem::canonical(path, error).string();
    return !error && file.size() > WorkbookFolder().size() &&
           file.compare(0, WorkbookFolder().size(), WorkbookFolder()) == 0;
}

}  // namespace

void LimitWorkbooksTo(const std::string& folder) {
    std::error_code error;
    WorkbookFolder() = folder.empty() ? std::string() : std::filesystem::canonical(folder, error).string() + "/";
    if (error) WorkbookFolder() = "/nonexistent/";
}

std::unique_ptr<WorkbookReader> OpenWorkbook(const std::string& path, TextEncoding encoding) {
    if (!WorkbookFolder().empty() && !InWorkbookFolder(path))
        throw EWorkbookRead("只能导入上传的文件："_gb + path);
    std::optional<std::string> bytes = ReadWholeFile(path, kMaxWorkbookBytes);
    if (!bytes) {
        if (errno == EFBIG)
            throw EWorkbookRead("文件大于 16 MiB，不能导入："_gb + path);
        throw EWorkbookRead("无法读取文件 "_gb + path + "："_gb + std::strerror(errno));
    }
    if (bytes->empty()) throw EWorkbookRead("文件是空的："_gb + path);
    if (StartsWith(*bytes, "PK")) return OpenXlsx(std::move(*bytes));
    if (StartsWith(*bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return OpenXls(path);
    const std::string extension = LowerExtension(path);
    // A text file named .xls (the earlier revision's export writes one, and spreadsheet programs open
    // it) is read as tab-separated text; one with NUL bytes is no text.
    const bool text = bytes->find('\0') == std::string::npos;
    if (extension == ".xlsx" || (extension == ".xls" && !text))
        throw EWorkbookRead("文件已损坏，不是 Excel 工作簿："_gb + path);
    return OpenTextTable(std::move(*bytes), BaseName(path), extension == ".csv" ? ',' : '\t', encoding);
}

unsigned GuessChineseCodePage(std::string_view bytes) {
    // Common characters sit in different places: GB2312's hanzi have lead bytes B0-F7 and trail
    // bytes A1-FE; BIG5's frequent ones lead A4-C6 and trail 40-7E or A1-FE. A text of one kind reads
    // as rarer characters (or symbols, or nothing) in the other.
    long gb = 0;
    long big5 = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x81) continue;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE) ++gb;
        if (lead >= 0xA4 && lead <= 0xC6 && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)))
            ++big5;
        ++i;
    }
    return big5 > gb ? 950u : 936u;
}

double SerialDate(int year, int month, int day) {
    TDateTime date = 0;
    return TryEncodeDate(year, month, day, date) ? date : 0;
}

}  // namespace platform::spreadsheet
