// The XML scanner of ".xlsx" parts on any bytes, handed over in chunks whose size the first byte
// chooses (so that tokens fall across the buffer's refills): whatever the bytes, it gives nodes and
// then ends, or raises EXmlScan.
#include "platform/spreadsheet/XmlScanner_p.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t chunk = 1 + data[0] % 17;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    size_t at = 0;
    platform::spreadsheet::XmlScanner scanner([&](char* buffer, size_t room) {
        const size_t n = std::min({room, chunk, length - at});
        std::memcpy(buffer, bytes + at, n);
        at += n;
        return n;
    });
    size_t seen = 0;
    try {
        while (scanner.Next()) {
            seen += scanner.LocalName().size() + scanner.Text().size() + static_cast<size_t>(scanner.Depth());
            if (const std::string* value = scanner.Attribute("r")) seen += value->size();
        }
    } catch (const platform::spreadsheet::EXmlScan&) {
    }
    if (seen == static_cast<size_t>(-1)) std::abort();  // keeps the reads from being optimised out
    return 0;
}
