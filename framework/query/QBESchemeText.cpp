/*
 * Turns the two kinds of saved query scheme into one text and back, with the control characters
 * below as delimiters. Encoding writes the row limit first, then either each grid row's four cells
 * joined by CRLF or the advanced page's where, sort list, detail flag and detail where. Decoding
 * reads the parts in the same order with Pop, which consumes its view from the front. Both
 * decoders first require the row-limit terminator and return nullopt without it, so a text in
 * another format is refused rather than read in part.
 */
#include "framework/query/QBESchemeText.h"

#include "platform/core/AnsiString.h"

namespace framework {
namespace {

constexpr char kEndOfRows = '\7';
constexpr char kEndOfEntry = '\b';
constexpr char kPartSeparator = '\3';
constexpr std::string_view kLineBreak = "\r\n";

// Removes and returns the text before the first `separator` (all of it without one).
std::string Pop(std::string_view& text, std::string_view separator) {
    const size_t at = text.find(separator);
    std::string part(text.substr(0, at));
    // With no separator left, the whole remainder becomes the part and the view becomes empty,
    // which is what ends the decoders' loops.
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + separator.size());
    return part;
}

// Blanks at both ends removed, line breaks kept: a row's lines stay where they are.
std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // find_last_not_of cannot fail here because a non-blank exists at `first`; e.g. "  ab " gives
    // first 2 and last 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string EncodeGridScheme(const QbeGridScheme& scheme) {
    std::string text = scheme.topRows + kEndOfRows;
    for (const QbeGridRow& row : scheme.rows) {
        // A row with neither field nor value is left out, even when it has an operator or a
        // connector.
        if (row.field.empty() && row.value.empty()) continue;
        const std::string line = row.field + std::string(kLineBreak) + row.op + std::string(kLineBreak) +
                                 row.value + std::string(kLineBreak) + row.connector;
        // Judged on the joined line, so a row whose cells hold only blanks is dropped as well.
        if (platform::TrimmedView(line).empty()) continue;
        text += line + kEndOfEntry;
    }
    return text;
}

std::optional<QbeGridScheme> DecodeGridScheme(std::string_view text) {
    // The row-limit terminator must appear somewhere; without it nothing is decoded.
    if (text.find(kEndOfRows) == std::string_view::npos) return std::nullopt;
    QbeGridScheme scheme;
    scheme.topRows = Pop(text, std::string_view(&kEndOfRows, 1));
    while (!text.empty()) {
        const std::string row = Pop(text, std::string_view(&kEndOfEntry, 1));
        // Only spaces are trimmed, so the CRLFs between cells survive and the four Pops below
        // still find them.
        const std::string rowText(TrimBlanks(row));
        if (platform::TrimmedView(rowText).empty()) continue;
        std::string_view lines = rowText;
        QbeGridRow cells;
        // A row with fewer than three CRLFs leaves its later cells empty, because Pop on an empty
        // view returns an empty string.
        cells.field = Pop(lines, kLineBreak);
        cells.op = Pop(lines, kLineBreak);
        cells.value = Pop(lines, kLineBreak);
        cells.connector = Pop(lines, kLineBreak);
        scheme.rows.push_back(std::move(cells));
    }
    return scheme;
}

std::string EncodeAdvancedScheme(const QbeAdvancedScheme& scheme) {
    std::string sort;
    for (const QbeSortEntry& entry : scheme.sort)
        sort += entry.text + kEndOfEntry + (entry.descending ? "1" : "0") + "\t";
    return scheme.topRows + kEndOfRows + scheme.where + kPartSeparator + sort + kPartSeparator +
           (scheme.detail ? "1" : "0") + kPartSeparator + scheme.detailWhere;
}

std::optional<QbeAdvancedScheme> DecodeAdvancedScheme(std::string_view text) {
    if (text.find(kEndOfRows) == std::string_view::npos) return std::nullopt;
    QbeAdvancedScheme scheme;
    scheme.topRows = Pop(text, std::string_view(&kEndOfRows, 1));
    const std::string_view separator(&kPartSeparator, 1);
    scheme.where = Pop(text, separator);
    const std::string sortText = Pop(text, separator);
    std::string_view sort = sortText;
    // The flag is compared trimmed, so " 1 " still turns the detail on; anything other than "1"
    // turns it off.
    scheme.detail = platform::Trim(Pop(text, separator)) == "1";
    // Everything after the third separator is the detail where, so that clause may itself contain
    // the separator.
    scheme.detailWhere = std::string(text);
    if (!platform::TrimmedView(sort).empty()) {
        while (!sort.empty()) {
            const std::string entry = platform::Trim(Pop(sort, std::string_view(&kEndOfEntry, 1)));
            const std::string flag = platform::Trim(Pop(sort, "\t"));
            // An empty entry is skipped only after its flag has been consumed, which keeps the
            // following entries aligned.
            if (entry.empty()) continue;
            scheme.sort.push_back({entry, flag == "1"});
        }
    }
    return scheme;
}

}  // namespace framework
