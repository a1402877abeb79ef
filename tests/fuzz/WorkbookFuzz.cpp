// The readers of imported workbooks on whatever a user may bring: the bytes are written to a file and
// opened as the import opens one (a zip is read as .xlsx, a compound file as .xls, anything else as a
// tab- or comma-separated text), then every sheet and cell is read. Whatever the bytes, a reader either
// gives cells or raises EWorkbookRead.
#include "platform/spreadsheet/SheetReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using platform::spreadsheet::EWorkbookRead;
using platform::spreadsheet::TextEncoding;

std::string InputPath(const char* extension) {
    return "/tmp/fuzz_workbook." + std::to_string(::getpid()) + extension;
}

bool Write(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void ReadAll(const std::string& path, TextEncoding encoding) {
    try {
        const auto reader = platform::spreadsheet::OpenWorkbook(path, encoding);
        const int sheets = static_cast<int>(reader->SheetNames().size());
        for (int sheet = 0; sheet < sheets; ++sheet) {
            size_t seen = 0;
            reader->ReadSheet(sheet, [&](uint32_t number, platform::spreadsheet::ReadRow& cells) {
                if (number == 0) std::abort();  // rows count from 1
                for (const auto& cell : cells) seen += cell.text.size() + (cell.kind != cell.kEmpty);
                return true;
            });
            if (seen == static_cast<size_t>(-1)) std::abort();  // keeps the reads from being optimised out
        }
    } catch (const EWorkbookRead&) {
    }
}

}  // namespace

// FreeXL itself loses a buffer on some damaged workbooks (allocated and never freed inside the
// library, whatever its caller does); only leaks of our own code fail a run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfreexl.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Named .xls: workbooks are told by their content, and text without NUL bytes is tab-separated
    // (the earlier revision's export).
    const std::string workbook = InputPath(".xls");
    if (Write(workbook, data, size)) ReadAll(workbook, TextEncoding::kDetect);
    std::remove(workbook.c_str());
    // Text once more as comma-separated, in an encoding the first byte chooses.
    const bool zip = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const bool compound = size >= 1 && data[0] == 0xD0;
    if (size > 0 && !zip && !compound) {
        const std::string text = InputPath(".csv");
        if (Write(text, data, size)) ReadAll(text, static_cast<TextEncoding>(data[0] % 4));
        std::remove(text.c_str());
    }
    return 0;
}
