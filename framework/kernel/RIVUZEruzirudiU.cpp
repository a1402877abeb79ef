/*
 * Encodes and decodes stored database passwords, and writes error reports to a daily alert log.
 * EncodeSQLSa rotates each byte right by its 1-based position mod 8 and writes it as two lowercase
 * hex digits. DecodeSQLSa reverses this pair by pair, rotating left. When a pair is not
 * hexadecimal, it builds a conversion error, passes it to WriteErrorReport and returns a fixed
 * error text. WriteErrorReport hands a ruled header, the exception's lines and the programmer's
 * message one by one to WriteGeneratorAlert, which appends each with a time stamp to a per-day
 * file in the Log folder under GetGeneratorLogFolder.
 */
#include "framework/kernel/RIVUZEruzirudiU.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/core/Environment.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/core/Paths.h"

namespace framework {

using namespace platform::literals;

namespace {

// Takes the place of an empty password, so the stored text is never empty. Decoding turns it back
// into an empty string, so a password equal to this text also decodes as empty.
constexpr std::string_view kEmptyMarker = "HU_Efh_SfQcrmYdss_JmgKkmoIqooWwPyypc";
// Returned in place of a password when any pair of the stored text is not hexadecimal.
constexpr std::string_view kDecodeError = "QV_Say_Password_Error";

// Bits are taken mod 8, so position 8 rotates by 0 and position 9 by 1. Example: 0x03 rotated
// right by 1 is 0x81.
uint8_t RotateRight(uint8_t byte, unsigned bits) {
    bits %= 8;
    return bits == 0 ? byte : static_cast<uint8_t>((byte >> bits) | (byte << (8 - bits)));
}

// A left rotation by n equals a right rotation by (8 - n mod 8) mod 8. Left by 1 is right by 7, so
// 0x81 becomes 0x03 again, undoing RotateRight at the same position.
uint8_t RotateLeft(uint8_t byte, unsigned bits) { return RotateRight(byte, (8 - bits % 8) % 8); }

// Accepts digits of either letter case; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Framework exceptions report their own class name. Others use the demangled type name, or the raw
// mangled name when demangling fails. The unique_ptr frees the buffer that __cxa_demangle
// allocates.
std::string ClassNameOf(const std::exception& error) {
    if (const auto* e = dynamic_cast<const platform::Exception*>(&error)) return e->ClassName();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : typeid(error).name();
}

/// The report lines that describe an exception, by its kind.
std::vector<std::string> ErrorLines(const std::exception& error) {
    // Database engine errors give one line per contained error, numbered from 01. An engine error
    // with no entries gives no lines, and the count written later is then 0.
    if (const auto* db = dynamic_cast<const platform::EDBEngineError*>(&error)) {
        std::vector<std::string> lines;
        int i = 0;
        for (const auto& e : db->Errors())
            lines.push_back(platform::Format("EDBEngineError Error %.2d: Code: %d, Message: ", ++i, e.code) + e.message);
        return lines;
    }
    // OS and I/O errors always give a single line numbered 01.
    if (const auto* os = dynamic_cast<const platform::EOSError*>(&error))
        return {platform::Format("EWin32Error Error %.2d: Code: %d, Message: ", 1, os->ErrorCode()) + os->Message()};
    if (const auto* io = dynamic_cast<const platform::EInOutError*>(&error))
        return {platform::Format("EInOutError Error %.2d: Code: %d, Message: ", 1, io->ErrorCode()) + io->Message()};
    // The message is appended verbatim: it may contain per-cent signs.
    return {platform::Format("Exception is %s\r\nMessage %.2d: ", ClassNameOf(error).c_str(), 1) + error.what()};
}

}  // namespace

// The output always has two hex digits per input byte. Example: 0x41 at position 1 rotates right
// by 1 to 0xA0 and is stored as "a0".
std::string EncodeSQLSa(std::string_view plain) {
    if (plain.empty()) plain = kEmptyMarker;
    std::string stored;
    stored.reserve(plain.size() * 2);
    for (size_t i = 1; i <= plain.size(); ++i)
        stored += platform::Format("%.2x", RotateRight(static_cast<uint8_t>(plain[i - 1]), static_cast<unsigned>(i)));
    return stored;
}

std::string DecodeSQLSa(std::string_view stored) {
    std::string plain;
    // i counts pairs from 1, matching the positions used when encoding. A trailing odd digit is
    // ignored, and text shorter than two digits gives an empty string.
    for (size_t i = 1; 2 * i <= stored.size(); ++i) {
        const int high = HexDigit(stored[2 * i - 2]), low = HexDigit(stored[2 * i - 1]);
        if (high < 0 || low < 0) {
            const platform::EConvertError error("'" + std::string(stored.substr(2 * i - 2, 2)) +
                                                "' is not a valid hexadecimal value");
            // The place is written in its encoded form.
            WriteErrorReport(&error, EncodeSQLSa("DecodeSQLSa"), "解析 Sa 时发生错误!"_gb);
            return std::string(kDecodeError);
        }
        plain += static_cast<char>(RotateLeft(static_cast<uint8_t>(high * 16 + low), static_cast<unsigned>(i)));
    }
    // Comparing with the marker undoes the substitution EncodeSQLSa makes for an empty password.
    return plain == kEmptyMarker ? std::string() : plain;
}

void WriteErrorReport(const std::exception* error, std::string_view place, std::string_view programmerMessage) {
    try {
        const std::string rule(34, '-');
        // A blank place leaves the rules unlabelled. Otherwise the place, untrimmed, sits between
        // spaces in the middle of the two 34-dash rules.
        const std::string on = platform::Trim(place).empty() ? "" : " on " + std::string(place) + " ";
        WriteGeneratorAlert(rule + on + rule);
        if (error) {
            WriteGeneratorAlert("讯息信息:"_gb);
            const std::vector<std::string> lines = ErrorLines(*error);
            for (const std::string& line : lines) WriteGeneratorAlert(line);
            // Written after the lines, so the count equals the number of lines just logged.
            WriteGeneratorAlert(platform::Format("ErrorMessage Count: %d", static_cast<int>(lines.size())));
        }
        if (!platform::Trim(programmerMessage).empty())
            WriteGeneratorAlert("Programer Message: " + std::string(programmerMessage));
    } catch (...) {
        // A report that cannot be written is lost; the caller carries on.
    }
}

// The folder is resolved and created on every call, so each line follows the current runtime path.
// The date in the file name starts a new file each day.
bool WriteGeneratorAlert(std::string_view text) {
    try {
        const std::string folder =
            platform::IncludeTrailingPathDelimiter(GetGeneratorLogFolder()) + "Log";
        if (!platform::ForceDirectories(folder)) return false;
        const platform::TDateTime now = platform::Now();
        const std::string file = folder + platform::PathDelim + "Alert_RIVUZEruzirudi_" +
                                 platform::FormatDateTime("yyyymmdd", now) + ".log";
        // Stamped in the locale's short date and long time format.
        static const std::string stamp =
            std::string(platform::ShortDateFormat) + " " + std::string(platform::LongTimeFormat);
        // The stamp format is static, built once from the locale formats on the first call; later
        // changes to those formats are not picked up.
        return platform::AppendLine(file, "[" + platform::FormatDateTime(stamp, now) + "] " + std::string(text));
    } catch (...) {
        return false;
    }
}

std::string GetGeneratorLogFolder() {
    try {
        // A non-empty runtime path comes first. The temporary folder is used only when it is
        // non-empty and at most 255 characters. An exception, or neither case, falls through to
        // "/tmp".
        if (std::string path = GetRuntimePath(); !path.empty()) return path;
        if (std::string temp = platform::TempFolder(); !temp.empty() && temp.size() <= 255) return temp;
    } catch (...) {
    }
    return "/tmp";
}

}  // namespace framework
