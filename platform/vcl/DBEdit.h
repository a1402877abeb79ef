#pragma once
// Data-aware edits, Delphi's TDBEdit. The edit shows its field's display text, and its edit text while
// it has the focus and the field can be written; typing puts the record into edit state first (and is
// refused when it cannot be edited); the text goes into the field when the focus leaves or the record
// is posted. Esc drops the change. A string field's size limits the typing when MaxLength is 0.

#include "platform/vcl/FieldBinding.h"
#include "platform/vcl/MaskEdit.h"

namespace platform {

class TDBEdit : public TCustomMaskEdit, public FieldBinding {
    QVR_CLASS(TDBEdit, TCustomMaskEdit)

  public:
    explicit TDBEdit(TComponent* owner);

    /// Read-only for the user, whatever the field allows.
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

  protected:
    void Change() override;
    bool EditCanModify() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(char& key) override;

  private:
    void ShowField();
    void WriteField();

    bool focused_ = false;
};

}  // namespace platform
