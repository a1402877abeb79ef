#pragma once
// Appending little-endian integers and doubles to a byte string, as the binary file formats here
// lay them out.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform::spreadsheet {

inline void PutU8(std::string& out, uint8_t value) {
    out.push_back(static_cast<char>(value));
}

inline void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void PutU32(std::string& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

inline void PutU64(std::string& out, uint64_t value) {
    PutU32(out, static_cast<uint32_t>(value & 0xFFFFFFFF));
    PutU32(out, static_cast<uint32_t>(value >> 32));
}

inline void PutDouble(std::string& out, double value) {
    PutU64(out, std::bit_cast<uint64_t>(value));
}

/// Overwrites two bytes at `at` (a length known only afterwards).
inline void PatchU16(std::string& out, size_t at, uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace platform::spreadsheet
