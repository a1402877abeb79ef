/*
 * A single-line text editor. The text editing itself, with its caret and selection, happens in
 * buffer_ on a copy of the text. The result goes through SetUserText, which marks it as the user's
 * change so that TextChanged sets modified_. Text set by the program instead resets modified_ and
 * puts the caret at the start.
 */
#include "platform/vcl/Edit.h"

#include "platform/vcl/Clipboard.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {
namespace {

// These are the character codes that KeyPress treats as copy, paste and cut instead of as typed
// text.
constexpr char kCopy = 0x03;
constexpr char kPaste = 0x16;
constexpr char kCut = 0x18;

}  // namespace

QVR_PUBLISHED(TCustomEdit, p) {
    p.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect);
    p.Property("BorderStyle", BorderStyleType(), &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle);
    p.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
    p.Property("PasswordChar", CharType(), &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar);
    p.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
    p.Property("Text", CaptionType(), &TCustomEdit::Text, &TCustomEdit::SetText);
    p.Event("OnChange", &TCustomEdit::OnChange);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
    SetTabStop(true);
}

void TCustomEdit::SetSelText(const std::string& text) {
    std::string changed = Text();
    buffer_.ReplaceSelection(changed, text);
    // SetText moves the caret to the start for text set by the program, so the caret is saved here
    // and restored after the change.
    const int32_t caret = buffer_.SelStart();
    SetText(changed);
    buffer_.Select(Text(), caret, 0);
}

void TCustomEdit::CopyToClipboard() {
    // An empty selection leaves the clipboard untouched.
    if (SelLength() > 0) Clipboard().SetAsTextFrom(SelText(), Font());
}

void TCustomEdit::CutToClipboard() {
    if (readOnly_ || SelLength() == 0) return;
    CopyToClipboard();
    std::string changed = Text();
    buffer_.ReplaceSelection(changed, "");
    SetUserText(changed);
}

void TCustomEdit::PasteFromClipboard() {
    InsertUserText(Clipboard().AsTextFor(Font()));
}

void TCustomEdit::Change() {
    OnChange(this);
}

void TCustomEdit::TextChanged() {
    // userChange_ only holds for a single change: it is cleared every time, so the next change
    // made by the program counts as not modified.
    modified_ = userChange_;
    userChange_ = false;
    // A text set by the program puts the caret at its start, as a window does.
    if (!modified_) buffer_.Select(Text(), 0, 0);
    Change();
}

void TCustomEdit::DoEnter() {
    if (autoSelect_ && !LeftButtonDown()) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
    const auto alive = Alive();
    TWinControl::KeyDown(key, shift);
    // A key of 0 means a handler has already consumed it.
    if (!*alive || key == 0) return;
    std::string changed = Text();
    if (buffer_.KeyDown(changed, key, shift, readOnly_)) SetUserText(changed);
}

void TCustomEdit::KeyPress(char& key) {
    const auto alive = Alive();
    TWinControl::KeyPress(key);
    if (!*alive) return;
    switch (key) {
        case 0:
            return;
        case kCopy:
            CopyToClipboard();
            return;
        case kCut:
            CutToClipboard();
            return;
        case kPaste:
            PasteFromClipboard();
            return;
        default:
            break;
    }
    std::string changed = Text();
    if (buffer_.Type(changed, key, maxLength_, readOnly_)) SetUserText(changed);
}

void TCustomEdit::InsertUserText(const std::string& text) {
    if (readOnly_) return;
    std::string changed = Text();
    // The insertion is made on a copy of the buffer, so a refused insertion leaves the caret and
    // the selection as they were. A MaxLength of 0 means no limit. Example: with MaxLength 5,
    // pasting "def" into "abc" gives 6 characters and is dropped.
    EditBuffer inserted = buffer_;
    inserted.ReplaceSelection(changed, text);
    if (maxLength_ > 0 && static_cast<int32_t>(changed.size()) > maxLength_) return;
    buffer_ = inserted;
    SetUserText(changed);
}

void TCustomEdit::SetUserText(const std::string& text) {
    // Unchanged text, or a refusal from EditCanModify, sends no change at all.
    if (text == Text() || !EditCanModify()) return;
    // The buffer already holds the caret for the new text.
    userChange_ = true;
    SetText(text);
}

QVR_PUBLISHED(TEdit, p) {}

}  // namespace platform
