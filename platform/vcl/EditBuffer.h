#pragma once
// What the keys of a user do to a line of editable ANSI text (edits, the edit part of combo boxes, grid
// cell editors): the caret and the selection, in bytes and never inside a double-byte character;
// typing, deleting, and moving with or without Shift. A double-byte character typed as two character
// messages is inserted whole when its second byte arrives.

#include "platform/vcl/Keys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class EditBuffer {
  public:
    int32_t SelStart() const;
    int32_t SelLength() const;
    /// Selects `length` bytes from `start`, both clamped to the text; the caret goes to the end.
    void Select(std::string_view text, int32_t start, int32_t length);
    std::string SelText(std::string_view text) const;
    /// Replaces the selection with `with`; the caret goes after it.
    void ReplaceSelection(std::string& text, std::string_view with);

    /// A navigation or deletion key (arrows, Home, End, Delete). True when it was one; `text` changes
    /// only for Delete, and not when `readOnly`.
    bool KeyDown(std::string& text, uint16_t key, TShiftState shift, bool readOnly);
    /// A typed byte: printable bytes replace the selection unless the text would grow beyond
    /// `maxLength` bytes (0: no limit) or it is read-only; backspace deletes. True when `text` changed.
    bool Type(std::string& text, char byte, int32_t maxLength, bool readOnly);

  private:
    /// Keeps caret and anchor inside a text that may have changed since.
    void Fit(std::string_view text);
    void Delete(std::string& text, bool forward);
    int32_t anchor_ = 0;
    int32_t caret_ = 0;
    char pendingLead_ = 0;
};

}  // namespace platform
