/*
 * Formats and writes the daemon's log lines. Write escapes the peer and the event with LogEscaped,
 * which walks the text byte by byte and uses Utf8Sequence to tell valid multi-byte characters from
 * stray bytes. RepeatedEvent sits in front of Write and counts away repeats within its interval.
 */
#include "server/daemon/ServerLog.h"

#include "platform/core/DateTime.h"

namespace server {
namespace {

// Writes `digits` hex nibbles, most significant first: value 0x1b with 2 digits gives "1b".
void AppendHex(std::string& out, const char* prefix, uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xf];
}

// The length of the UTF-8 sequence at `text`, and its code point; 0 when it is none (a stray
// continuation byte, a truncated or overlong sequence, a surrogate, past U+10FFFF).
size_t Utf8Sequence(std::string_view text, uint32_t& codePoint) {
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 0;
    uint32_t minimum = 0;
    // Leads 0xc0 and 0xc1 could only start overlong two-byte forms, and leads above 0xf4 only code
    // points past U+10FFFF, so both fall to the else branch.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if ((byte & 0xc0) != 0x80) return 0;
        codePoint = codePoint << 6 | (byte & 0x3f);
    }
    // The minimum for each length rejects overlong forms: E0 80 80 decodes to 0, which is below
    // 0x800.
    if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
    return length;
}

}  // namespace

std::string LogEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (byte < 0x20 || byte == 0x7f)
                        AppendHex(out, "\\x", byte, 2);
                    else
                        out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        const size_t length = Utf8Sequence(text.substr(i), codePoint);
        if (length == 0) {
            // Only the lead byte is escaped and the scan moves on by one byte, so each byte that
            // follows is judged afresh.
            AppendHex(out, "\\x", byte, 2);
            ++i;
        } else if (codePoint <= 0x9f || codePoint == 0x2028 || codePoint == 0x2029) {
            // C1 controls move terminals' cursors; the separators break lines in some viewers.
            AppendHex(out, "\\u", codePoint, 4);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

void ServerLog::Write(uint64_t connection, std::string_view peer, std::string_view event) {
    std::string line = platform::FormatDateTime("yyyy-mm-dd hh:nn:ss", platform::Now());
    line += " #" + std::to_string(connection);
    if (!peer.empty()) line += " " + LogEscaped(peer);
    line += " ";
    line += LogEscaped(event);
    line += '\n';
    // The line is built before taking the lock, so only the write and the flush are serialised;
    // the flush keeps each line from waiting in a buffer.
    const std::lock_guard lock(mutex_);
    out_ << line << std::flush;
}

void RepeatedEvent::Happened(std::string_view event, Clock::time_point now) {
    uint64_t leftOut = 0;
    {
        const std::lock_guard lock(mutex_);
        // With a 60-second interval, events at 0, 10, 20 and 70 s write lines at 0 and 70, and the
        // second line ends with "(and 2 more ...)".
        if (written_ && now - last_ < interval_) {
            ++leftOut_;
            return;
        }
        written_ = true;
        last_ = now;
        leftOut = leftOut_;
        leftOut_ = 0;
    }
    // The write happens outside the lock, which guards only the counters.
    std::string line(event);
    if (leftOut > 0) line += " (and " + std::to_string(leftOut) + " more like it since the last such line)";
    log_.Write(0, "", line);
}

}  // namespace server
