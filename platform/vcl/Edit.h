#pragma once
// Single-line edits, Delphi's TCustomEdit and TEdit. The user's keys go through an EditBuffer: typing
// replaces the selection (up to MaxLength bytes, not at all when ReadOnly), Backspace and Delete remove
// whole characters, Ctrl+C, Ctrl+X and Ctrl+V use the clipboard. Every change of the text fires
// OnChange; only the user's changes set Modified.

#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <string>

namespace platform {

class TCustomEdit : public TWinControl {
    QVR_CLASS(TCustomEdit, TWinControl)

  public:
    /// 121 by 21, window colour, a tab stop.
    explicit TCustomEdit(TComponent* owner);

    /// Bytes the user may type in all; 0 for no limit.
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t maxLength) { maxLength_ = maxLength; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    /// Select the whole text when the focus comes by keyboard.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char passwordChar) { passwordChar_ = passwordChar; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle borderStyle) { borderStyle_ = borderStyle; }
    /// The text names a file of the user's; a view whose user has no file system of the machine
    /// (the browser) offers an upload here and names the uploaded copy.
    bool NamesFile() const { return namesFile_; }
    void SetNamesFile(bool namesFile) { namesFile_ = namesFile; }

    /// The selection, in bytes.
    int32_t SelStart() const { return buffer_.SelStart(); }
    void SetSelStart(int32_t start) { buffer_.Select(Text(), start, 0); }
    int32_t SelLength() const { return buffer_.SelLength(); }
    void SetSelLength(int32_t length) { buffer_.Select(Text(), SelStart(), length); }
    std::string SelText() const { return buffer_.SelText(Text()); }
    /// Replaces the selection.
    void SetSelText(const std::string& text);
    void SelectAll() { buffer_.Select(Text(), 0, static_cast<int32_t>(Text().size())); }
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

  protected:
    virtual void Change();
    void TextChanged() override;
    void DoEnter() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    uint32_t DialogCodes() const override { return DLGC_WANTARROWS; }
    /// Text the user puts in place of the selection (typed or pasted), unless ReadOnly or MaxLength
    /// forbid it; sets Modified.
    void InsertUserText(const std::string& text);
    /// Asked before every change the user makes; a data-aware edit starts editing its record here.
    virtual bool EditCanModify() { return true; }

  private:
    void SetUserText(const std::string& text);

    int32_t maxLength_ = 0;
    bool readOnly_ = false;
    bool modified_ = false;
    bool autoSelect_ = true;
    char passwordChar_ = 0;
    TBorderStyle borderStyle_ = bsSingle;
    bool namesFile_ = false;
    EditBuffer buffer_;
    /// The next text change is the user's.
    bool userChange_ = false;
};

class TEdit : public TCustomEdit {
    QVR_CLASS(TEdit, TCustomEdit)

  public:
    using TCustomEdit::TCustomEdit;
};

}  // namespace platform
