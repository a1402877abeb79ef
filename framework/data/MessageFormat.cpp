/*
 * Formats messages with %s and %d directives only, taking arguments from a vector of variants in
 * order. FormatMessage scans the format byte by byte, copies plain text, parses each directive
 * into a Directive (left-align flag, width, precision), converts the next argument with FormatText
 * or FormatInteger, and pads the result with Padded. A '%' that starts no complete %s or %d
 * directive is copied as a literal and scanning resumes right after it.
 */
#include "framework/data/MessageFormat.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

#include <cctype>

namespace framework {

using platform::Variant;

namespace {

struct Directive {
    bool leftAlign = false;
    size_t width = 0;
    // -1 means no precision was written; "%.s" sets it to 0.
    int precision = -1;
};

std::string Padded(std::string text, const Directive& directive) {
    // Width only pads: a text longer than the width is never shortened here.
    if (text.size() >= directive.width) return text;
    const std::string fill(directive.width - text.size(), ' ');
    return directive.leftAlign ? text + fill : fill + text;
}

std::string FormatInteger(const Variant& value, const Directive& directive) {
    int64_t number = 0;
    try {
        number = value.AsInt64();
    } catch (const platform::Exception&) {
        return value.ToStr();  // not a number: the text as it is
    }
    std::string digits = std::to_string(number);
    const bool negative = number < 0;
    if (negative) digits.erase(0, 1);
    // Precision sets a minimum digit count, sign excluded: -42 with "%.5d" gives "-00042"; a
    // precision of 0 adds nothing.
    if (directive.precision > 0 && digits.size() < static_cast<size_t>(directive.precision))
        digits.insert(0, static_cast<size_t>(directive.precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string FormatText(const Variant& value, const Directive& directive) {
    std::string text = value.ToStr();
    if (directive.precision < 0 || text.size() <= static_cast<size_t>(directive.precision)) return text;
    // Cut at the precision without splitting a double-byte character.
    size_t end = 0;
    // With precision 5 and a text of two single-byte characters followed by two double-byte ones,
    // the second double-byte character would end at byte 6, so the cut is at 4 bytes.
    while (end < text.size()) {
        const size_t next = end + platform::CharLengthAt(text, end);
        if (next > static_cast<size_t>(directive.precision)) break;
        end = next;
    }
    return text.substr(0, end);
}

}  // namespace

std::string FormatMessage(std::string_view format, const std::vector<Variant>& args) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        Directive directive;
        size_t j = i + 1;
        if (j < format.size() && format[j] == '-') {
            directive.leftAlign = true;
            ++j;
        }
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
            directive.width = directive.width * 10 + static_cast<size_t>(format[j++] - '0');
        if (j < format.size() && format[j] == '.') {
            directive.precision = 0;
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                directive.precision = directive.precision * 10 + (format[j++] - '0');
        }
        // The type letter is matched in either case, so "%S" and "%D" work too.
        const char type =
            j < format.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(format[j]))) : 0;
        // For "%5x" only the '%' is copied here; "5x" then follows as plain text.
        if (type != 's' && type != 'd') {
            out += c;
            ++i;
            continue;
        }
        // The argument counter advances even past the end, so every directive beyond the supplied
        // arguments gets an empty variant.
        const Variant argument = next < args.size() ? args[next] : Variant();
        ++next;
        out += Padded(type == 's' ? FormatText(argument, directive) : FormatInteger(argument, directive),
                      directive);
        // Resumes after the type letter, skipping the whole directive.
        i = j + 1;
    }
    return out;
}

}  // namespace framework
