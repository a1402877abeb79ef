// libFuzzer target: the GB/BIG5 table converter on arbitrary bytes, with a small generated table whose
// entries mix real codes, 0000, blanks, control bytes and codes that are no double-byte character.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "framework/language/CodeTables.h"
#include "tests/support/TestInstallation.h"

namespace {

std::string Hex4(unsigned code) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", code);
    return text;
}

unsigned CodeAt(size_t i) {
    switch (i % 6) {
        case 0:
            return 0x0000;
        case 1:
            return 0x2020;
        case 2:
            return 0x0A41;
        case 3:
            return 0x4100;
        default:
            return 0xA440 + static_cast<unsigned>(i % 0x3E);
    }
}

std::string SmallTable() {
    std::string table = "[BIG5]\r\n";
    for (size_t i = 0; i < 700; ++i) table += "BIG5_" + std::to_string(i) + "=$" + Hex4(CodeAt(i)) + "\r\n";
    table += "[GB]\r\n";
    for (size_t i = 0; i < 1500; ++i)
        table += "GB_" + std::to_string(i) + "=$" + Hex4(CodeAt(i) ^ 0x1000) + "\r\n";
    return table;
}

bool HasHighByte(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Kept for the whole run: the converter reads the table once, from this installation.
    static const auto install = std::make_unique<testsupport::TestInstallation>();
    install->writeFile("client/Language", SmallTable());
    framework::LoadCodeTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& converted : {framework::GBToBig5Text(text), framework::Big5ToGBText(text)}) {
        // No byte grows into more than two, and ASCII-only text passes unchanged.
        if (converted.size() > 2 * size) std::abort();
        if (!HasHighByte(text) && converted != text) std::abort();
    }
    return 0;
}
