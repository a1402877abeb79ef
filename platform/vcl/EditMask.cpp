/*
 * Parses the mask once into positions, one for each character of the masked text, each a literal
 * or an input kind; the blank character comes from the settings after the pattern. Type and Erase
 * first reformat any text whose length differs from the mask, so text index i is always position
 * i. Typing overwrites a position and erasing blanks one, which keeps every literal at its index.
 * Format lays free text into the mask, and EmptyText and IsEmptyText build and recognise the entry
 * with no input.
 */
#include "platform/vcl/EditMask.h"

#include <algorithm>
#include <cctype>

namespace platform {

EditMask::EditMask(std::string_view mask) {
    // The settings after the pattern: ";1; " keeps literals and shows blanks.
    std::string_view pattern = mask;
    // The second field is skipped; only the character after the second ';' sets blank_. "99;1; "
    // gives settings "1; " and a blank of ' '; "99;1;" keeps '_'.
    if (const size_t first = mask.find(';'); first != std::string_view::npos) {
        pattern = mask.substr(0, first);
        const std::string_view settings = mask.substr(first + 1);
        if (const size_t second = settings.find(';');
            second != std::string_view::npos && second + 1 < settings.size())
            blank_ = settings[second + 1];
    }
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        switch (c) {
            // Case converters and '!' add no position, so they take no room in the text.
            case '<':
            case '>':
            case '!':
                break;
            case '\\':
                // A backslash at the end of the pattern is dropped.
                if (i + 1 < pattern.size()) positions_.push_back({pattern[++i], 0});
                break;
            case '0':
            case '9':
            case '#':
            case 'L':
            case 'l':
            case 'A':
            case 'a':
            case 'C':
            case 'c':
                positions_.push_back({0, c});
                break;
            default:
                // Any other character, a blank-looking one included, becomes a literal.
                positions_.push_back({c, 0});
                break;
        }
    }
}

bool EditMask::Admits(char kind, char byte) const {
    const auto c = static_cast<unsigned char>(byte);
    switch (kind) {
        case '0':
        case '9':
            return std::isdigit(c) != 0;
        case '#':
            return std::isdigit(c) || byte == '+' || byte == '-';
        case 'L':
        case 'l':
            return std::isalpha(c) != 0;
        case 'A':
        case 'a':
            return std::isalnum(c) != 0;
        // 'C', 'c' and any unknown kind admit printable bytes below 0x80.
        default:
            return c >= ' ' && c < 0x80;
    }
}

std::string EditMask::EmptyText() const {
    std::string text;
    for (const Position& position : positions_) text += position.literal ? position.literal : blank_;
    return text;
}

std::string EditMask::Format(std::string_view text) const {
    std::string masked = EmptyText();
    size_t at = 0;
    // Walks positions and text together: a literal position consumes a text character only when it
    // matches, an input position always consumes one, blanking it when refused. "99/99" and
    // "1234": '1', '2', then '/' does not match '3' so it is kept, then '3', '4', giving "12/34".
    // Text beyond the mask is ignored.
    for (size_t i = 0; i < positions_.size() && at < text.size(); ++i) {
        if (positions_[i].literal) {
            if (text[at] == positions_[i].literal) ++at;
            continue;
        }
        masked[i] = Admits(positions_[i].kind, text[at]) ? text[at] : blank_;
        ++at;
    }
    return masked;
}

bool EditMask::IsEmptyText(std::string_view text) const {
    for (size_t i = 0; i < text.size(); ++i) {
        // A space counts as empty whatever the blank is; characters past the end of the mask count
        // only when blank or space.
        const bool literal = i < positions_.size() && positions_[i].literal == text[i];
        if (!literal && text[i] != blank_ && text[i] != ' ') return false;
    }
    return true;
}

bool EditMask::Type(std::string& text, int32_t& selStart, int32_t& selLength, char byte) const {
    if (text.size() != positions_.size()) text = Format(text);
    auto at = static_cast<size_t>(std::clamp<int32_t>(selStart, 0, static_cast<int32_t>(text.size())));
    // A literal typed where it stands moves past it.
    if (at < positions_.size() && positions_[at].literal == byte) {
        selStart = static_cast<int32_t>(at + 1);
        selLength = 0;
        return false;
    }
    size_t target = at;
    while (target < positions_.size() && positions_[target].literal) ++target;
    // Only the first input position at or after the caret is tried; if it refuses the byte, no
    // later position is.
    if (target >= positions_.size() || !Admits(positions_[target].kind, byte)) return false;
    std::string changed = text;
    // The selection is blanked only once the byte is accepted, so a refused byte leaves it intact.
    for (int32_t i = selStart; i < selStart + selLength && i < static_cast<int32_t>(changed.size()); ++i)
        if (!positions_[i].literal) changed[i] = blank_;
    changed[target] = byte;
    text = changed;
    // The caret skips literals after the filled position, so "1234" typed into "99/99" flows over
    // the '/'.
    size_t next = target + 1;
    while (next < positions_.size() && positions_[next].literal) ++next;
    selStart = static_cast<int32_t>(next);
    selLength = 0;
    return true;
}

void EditMask::Erase(std::string& text, int32_t& selStart, int32_t& selLength, bool forward) const {
    if (text.size() != positions_.size()) text = Format(text);
    const auto size = static_cast<int32_t>(text.size());
    const int32_t from = std::clamp(selStart, 0, size);
    const int32_t to = std::clamp(selStart + selLength, from, size);
    selLength = 0;
    // A selection is blanked as a whole and the caret goes to its start.
    if (from < to) {
        for (int32_t i = from; i < to; ++i)
            if (!positions_[i].literal) text[i] = blank_;
        selStart = from;
        return;
    }
    // The input position next to the caret, literals passed over.
    int32_t at = forward ? from : from - 1;
    while (at >= 0 && at < size && positions_[at].literal) at += forward ? 1 : -1;
    // No input position that way: nothing changes, and the selection length is already 0.
    if (at < 0 || at >= size) return;
    text[at] = blank_;
    // Delete leaves the caret where it was; backspace moves it onto the position it blanked.
    selStart = forward ? from : at;
}

}  // namespace platform
