/*
 * Keeps a caret and an anchor as byte offsets into a text the caller holds; the buffer never
 * stores the text, so calls that move or edit first pull both offsets back inside it with Fit.
 * KeyDown moves the caret, and the anchor too unless Shift is held, and hands Delete on. Type
 * holds a lead byte until its trail byte arrives, checks the length limit, then goes through
 * ReplaceSelection, which Delete also uses with an empty string. Character boundaries come from
 * CharLengthAt and ByteTypeAt.
 */
#include "platform/vcl/EditBuffer.h"

#include "platform/core/AnsiString.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// At or past the end the result is the end; otherwise it steps by the length of the character
// starting at `at`, so a double-byte character is passed whole.
int32_t NextCharStart(std::string_view text, int32_t at) {
    if (at >= static_cast<int32_t>(text.size())) return static_cast<int32_t>(text.size());
    return at + static_cast<int32_t>(CharLengthAt(text, static_cast<size_t>(at)));
}

// Looks only at the byte before `at`: a trail byte means its character began two bytes back. For
// "a", lead, trail and `at` 3, byte 2 is a trail byte and the result is 1.
int32_t PreviousCharStart(std::string_view text, int32_t at) {
    if (at <= 0) return 0;
    return ByteTypeAt(text, static_cast<size_t>(at - 1)) == ByteKind::Trail ? at - 2 : at - 1;
}

}  // namespace

// The anchor lies after the caret when the selection was extended leftwards: anchor 5 and caret 2
// give start 2 and length 3.
int32_t EditBuffer::SelStart() const {
    return std::min(anchor_, caret_);
}

int32_t EditBuffer::SelLength() const {
    return std::abs(caret_ - anchor_);
}

// A negative length counts as 0, and the caret stays between the anchor and the end: with 4 bytes,
// start 2 and length 10 give anchor 2 and caret 4. A half-typed double-byte character is dropped.
void EditBuffer::Select(std::string_view text, int32_t start, int32_t length) {
    const int32_t size = static_cast<int32_t>(text.size());
    anchor_ = std::clamp(start, 0, size);
    caret_ = std::clamp(anchor_ + std::max(length, 0), anchor_, size);
    pendingLead_ = 0;
}

std::string EditBuffer::SelText(std::string_view text) const {
    return std::string(text.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength())));
}

void EditBuffer::ReplaceSelection(std::string& text, std::string_view with) {
    // The text may have shrunk since the offsets were set, so they are clamped before they index
    // it.
    Fit(text);
    const int32_t start = SelStart();
    text.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), with);
    anchor_ = caret_ = start + static_cast<int32_t>(with.size());
}

bool EditBuffer::KeyDown(std::string& text, uint16_t key, TShiftState shift, bool readOnly) {
    Fit(text);
    const bool extend = shift.Contains(ssShift);
    int32_t caret = caret_;
    switch (key) {
        case VK_LEFT:
            // With a selection and no Shift, Left collapses to the selection's start instead of
            // moving; Right below collapses to its end.
            caret = SelLength() && !extend ? SelStart() : PreviousCharStart(text, caret_);
            break;
        case VK_RIGHT:
            caret = SelLength() && !extend ? SelStart() + SelLength() : NextCharStart(text, caret_);
            break;
        case VK_HOME:
            caret = 0;
            break;
        case VK_END:
            caret = static_cast<int32_t>(text.size());
            break;
        case VK_DELETE:
            // Delete counts as handled even when read-only, so the key is consumed without
            // changing the text.
            if (!readOnly) Delete(text, true);
            return true;
        default:
            return false;
    }
    caret_ = caret;
    // Without Shift the anchor follows the caret, collapsing any selection.
    if (!extend) anchor_ = caret;
    pendingLead_ = 0;
    return true;
}

bool EditBuffer::Type(std::string& text, char byte, int32_t maxLength, bool readOnly) {
    if (readOnly) return false;
    if (byte == '\b') {
        pendingLead_ = 0;
        // Comparing with a copy tells whether backspace removed anything; at the start with no
        // selection nothing changes and the result is false.
        const std::string before = text;
        Delete(text, false);
        return text != before;
    }
    // Control bytes other than backspace are refused.
    if (static_cast<unsigned char>(byte) < ' ') return false;
    std::string typed(1, byte);
    // The byte after a held lead byte is taken as its trail; both go in together as one character.
    if (pendingLead_) {
        typed.insert(typed.begin(), pendingLead_);
        pendingLead_ = 0;
    } else if (IsLeadByte(static_cast<unsigned char>(byte))) {
        pendingLead_ = byte;
        return false;
    }
    // The length after replacing: 10 bytes, 3 selected and a two-byte character give 9, refused
    // when maxLength is 8. The held lead byte is already cleared, so a refused character is
    // dropped whole.
    const int32_t grown =
        static_cast<int32_t>(text.size()) - SelLength() + static_cast<int32_t>(typed.size());
    if (maxLength > 0 && grown > maxLength) return false;
    ReplaceSelection(text, typed);
    return true;
}

// Only lowers the offsets, never raises them.
void EditBuffer::Fit(std::string_view text) {
    const int32_t size = static_cast<int32_t>(text.size());
    anchor_ = std::min(anchor_, size);
    caret_ = std::min(caret_, size);
}

void EditBuffer::Delete(std::string& text, bool forward) {
    Fit(text);
    // With no selection, the empty selection is widened by one character, the caret forward for
    // Delete or the anchor back for backspace, then removed; at the matching end of the text it
    // stays empty and nothing is removed.
    if (SelLength() == 0) {
        if (forward)
            caret_ = NextCharStart(text, caret_);
        else
            anchor_ = PreviousCharStart(text, anchor_);
    }
    ReplaceSelection(text, "");
}

}  // namespace platform
