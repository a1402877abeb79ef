/*
 * Turns a double-byte code page into lookup tables by asking the converter once for each single
 * byte and each lead/trail pair, then converts text by indexing those tables. Make first records
 * the code page's lead and trail bytes and stops unless some byte leads. It then converts all 256
 * bytes in one text and all lead/trail pairs in another, rejecting the code page if any character
 * yields other than one unit. ToWide reads pairs and single bytes against the filled tables and an
 * optional extension.
 */
#include "platform/core/DoubleByteTable.h"

#include "platform/core/WrittenInPlace.h"

namespace platform {

std::unique_ptr<DoubleByteTable> DoubleByteTable::Make(unsigned codePage, const Converter& convert) {
    std::unique_ptr<DoubleByteTable> table(new DoubleByteTable);
    bool doubleByte = false;
    for (unsigned byte = 0; byte < 256; ++byte) {
        table->lead_[byte] = IsLeadByte(static_cast<unsigned char>(byte), codePage);
        table->trail_[byte] = IsTrailByte(static_cast<unsigned char>(byte), codePage);
        doubleByte = doubleByte || table->lead_[byte];
    }
    if (!doubleByte) return nullptr;

    // Every character is asked for followed by a blank, which is no trail byte and ends it: the blanks
    // show that each character gave exactly one unit.
    const auto askAll = [&convert](const std::vector<std::string>& characters, auto store) {
        std::string text;
        for (const std::string& character : characters) text += character + ' ';
        const std::u16string wide = convert(text);
        // For three characters the text is "x y z ", so exactly six units must come back, with a
        // blank at each odd index; a character that splits, merges with its blank or vanishes
        // shifts the count or a blank.
        if (wide.size() != 2 * characters.size()) return false;
        for (size_t i = 0; i < characters.size(); ++i) {
            if (wide[2 * i + 1] != u' ') return false;
            store(characters[i], wide[2 * i]);
        }
        return true;
    };

    std::vector<std::string> singles;
    for (unsigned byte = 0; byte < 256; ++byte) singles.emplace_back(1, static_cast<char>(byte));
    if (!askAll(singles, [&table](const std::string& character, char16_t wide) {
            table->single_[static_cast<unsigned char>(character[0])] = wide;
        }))
        return nullptr;

    std::vector<std::string> pairs;
    for (unsigned lead = 0; lead < 256; ++lead)
        for (unsigned trail = 0; trail < 256; ++trail)
            if (table->lead_[lead] && table->trail_[trail])
                pairs.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    // Indexes that are no lead/trail pair stay zero, and ToWide never reads them.
    table->pairs_.assign(256 * 256, u'\0');
    if (!askAll(pairs, [&table](const std::string& character, char16_t wide) {
            table->pairs_[PairIndex(static_cast<unsigned char>(character[0]),
                                    static_cast<unsigned char>(character[1]))] = wide;
        }))
        return nullptr;
    return table;
}

std::u16string DoubleByteTable::ToWide(std::string_view text, const CodePageExtension* extension) const {
    // Never more units than bytes.
    return WrittenInPlace<char16_t>(text.size(), [&](char16_t* out) {
        const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
        for (size_t at = 0; at < text.size();) {
            const unsigned char first = byte(at);
            // Bytes below 0x80 are always single, as is a lead byte at the end of the text or
            // before a byte that cannot trail; single_ holds their units.
            if (first < 0x80 || !lead_[first] || at + 1 == text.size() || !trail_[byte(at + 1)]) {
                *out++ = single_[first];
                ++at;
                continue;
            }
            const unsigned char second = byte(at + 1);
            // A zero from the extension means it has no answer for the pair, and the table's unit
            // is used.
            const char16_t extended = extension ? extension->pairToWide(first, second) : u'\0';
            *out++ = extended ? extended : pairs_[PairIndex(first, second)];
            at += 2;
        }
        return out;
    });
}

}  // namespace platform
