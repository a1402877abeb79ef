#pragma once
// The field editors of the maintenance forms, each owning its caption label (see LabelledEdit.h):
// a data-aware edit, the same with a lookup button, the grid package's data-aware combo box and a
// plain combo box.

#include "framework/controls/LabelledEdit.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/wwDBComboBox.h"

#include <cstdint>
#include <string>

namespace framework {

class TGSpeedButton;

class TQvDBEdit : public LabelledEdit<platform::TDBEdit> {
    QVR_CLASS(TQvDBEdit, platform::TDBEdit)

  public:
    using LabelledEdit::LabelledEdit;

    /// While designing, the label takes the field's display label.
    void SetDataField(const std::string& name);
};

class TQvBtnDBEdit : public TQvDBEdit {
    QVR_CLASS(TQvBtnDBEdit, TQvDBEdit)

  public:
    /// Adds the lookup button "F2Button": flat, image 8, 2 pixels right of the edit.
    explicit TQvBtnDBEdit(platform::TComponent* owner);

    /// The button; nullptr once it was freed.
    TGSpeedButton* Button() const { return button_; }
    int32_t ButtonSpacing() const { return buttonSpacing_; }
    void SetButtonSpacing(int32_t spacing);
    int32_t GlyphIndex() const { return glyphIndex_; }
    /// Only with a button.
    void SetGlyphIndex(int32_t index);
    /// The button's hint; empty without a button.
    std::string ButtonHint() const;
    void SetButtonHint(const std::string& hint);

    /// Replaces the standard lookup when assigned.
    platform::TNotifyEvent OnDialog;

  protected:
    void PlaceAttachments() override;
    void ShareParent(platform::TWinControl* parent) override;
    void ShareState() override;
    void Notification(platform::TComponent* component, platform::TOperation operation) override;

  private:
    void ButtonClick();

    TGSpeedButton* button_ = nullptr;
    int32_t buttonSpacing_ = 2;
    int32_t glyphIndex_ = 8;
};

class TQvDBComboBox : public LabelledEdit<platform::TwwDBComboBox> {
    QVR_CLASS(TQvDBComboBox, platform::TwwDBComboBox)

  public:
    using LabelledEdit::LabelledEdit;

    /// While designing, the label takes the field's display label when it differs.
    void SetDataField(const std::string& name);
};

class TQvComboBox : public LabelledEdit<platform::TComboBox> {
    QVR_CLASS(TQvComboBox, platform::TComboBox)

  public:
    using LabelledEdit::LabelledEdit;
};

}  // namespace framework
