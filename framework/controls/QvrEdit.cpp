/*
 * Publishes the labelled field editors and implements the lookup-button edit, whose button is
 * owned like the label and follows the edit through the PlaceAttachments, ShareParent and
 * ShareState overrides; a click runs OnDialog or the standard lookup.
 */
#include "framework/controls/QvrEdit.h"

#include "framework/controls/AttachedControls.h"
#include "framework/controls/GSpeedButton.h"
#include "platform/db/Field.h"
#include "platform/vcl/PropertyBuilder.h"

namespace framework {

using namespace platform;

namespace {

// Shared by every labelled editor, so all of them publish the same label property names and types.
template <class C>
void PublishLabel(PropertyBuilder<C>& p) {
    p.Property("Caption", CaptionType(), &C::Caption, &C::SetCaption);
    p.Property("LabelPosition", LabelPositionType(), &C::LabelPosition, &C::SetLabelPosition);
    p.Property("LabelSpacing", &C::LabelSpacing, &C::SetLabelSpacing);
}

template <class C>
void PublishDataField(PropertyBuilder<C>& p) {
    p.Property("DataField", &C::DataField, &C::SetDataField);
}

}  // namespace

QVR_PUBLISHED(TQvDBEdit, p) {
    PublishLabel(p);
    PublishDataField(p);
}

void TQvDBEdit::SetDataField(const std::string& name) {
    TDBEdit::SetDataField(name);
    // With no field found for the name, the caption is left alone.
    if (const TField* field = Field()) CaptionFromField(field->DisplayLabel());
}

QVR_PUBLISHED(TQvBtnDBEdit, p) {
    p.Property("ButtonSpacing", &TQvBtnDBEdit::ButtonSpacing, &TQvBtnDBEdit::SetButtonSpacing);
    p.Property("GlyphIndex", &TQvBtnDBEdit::GlyphIndex, &TQvBtnDBEdit::SetGlyphIndex);
    p.Property("ButtonHint", &TQvBtnDBEdit::ButtonHint, &TQvBtnDBEdit::SetButtonHint);
    p.Event("OnDialog", &TQvBtnDBEdit::OnDialog);
}

// Members are initialised before the body runs, so glyphIndex_ already holds 8 here. The button
// has no parent until SetParent passes the edit's parent on. FreeNotification lets Notification
// clear button_ when the button is freed first.
TQvBtnDBEdit::TQvBtnDBEdit(TComponent* owner) : TQvDBEdit(owner), button_(new TGSpeedButton(this)) {
    button_->SetName("F2Button");
    button_->SetFlat(true);
    button_->SetGlyphIndex(glyphIndex_);
    button_->OnClick = [this](TObject*) { ButtonClick(); };
    button_->FreeNotification(this);
}

// Takes any value, negative ones included, and moves the button at once.
void TQvBtnDBEdit::SetButtonSpacing(int32_t spacing) {
    buttonSpacing_ = spacing;
    PlaceAttachments();
}

void TQvBtnDBEdit::SetGlyphIndex(int32_t index) {
    if (!button_) return;
    button_->SetGlyphIndex(index);
    // Stored only after the button took it, so without a button GlyphIndex keeps the old number.
    glyphIndex_ = index;
}

std::string TQvBtnDBEdit::ButtonHint() const {
    return button_ ? button_->Hint() : std::string();
}

void TQvBtnDBEdit::SetButtonHint(const std::string& hint) {
    if (button_) button_->SetHint(hint);
}

void TQvBtnDBEdit::PlaceAttachments() {
    TQvDBEdit::PlaceAttachments();
    // The button is a square as high as the edit, on its right: Left 100, Width 120, spacing 2 and
    // Height 21 give a 21 by 21 button at x 222.
    if (button_) button_->SetBounds(Left() + Width() + buttonSpacing_, Top(), Height(), Height());
}

void TQvBtnDBEdit::ShareParent(TWinControl* parent) {
    TQvDBEdit::ShareParent(parent);
    if (button_) button_->SetParent(parent);
}

void TQvBtnDBEdit::ShareState() {
    TQvDBEdit::ShareState();
    if (!button_) return;
    button_->SetEnabled(Enabled());
    button_->SetVisible(Visible());
}

void TQvBtnDBEdit::Notification(TComponent* component, TOperation operation) {
    TQvDBEdit::Notification(component, operation);
    if (operation == opRemove && component == button_) button_ = nullptr;
}

void TQvBtnDBEdit::ButtonClick() {
    if (OnDialog) {
        OnDialog(this);
        return;
    }
    RequestLookup(*this);
}

QVR_PUBLISHED(TQvDBComboBox, p) {
    PublishLabel(p);
    PublishDataField(p);
}

void TQvDBComboBox::SetDataField(const std::string& name) {
    TwwDBComboBox::SetDataField(name);
    // Skips CaptionFromField when the label already reads the display label, which saves setting
    // the caption and placing the label again.
    if (const TField* field = Field(); field && field->DisplayLabel() != Caption())
        CaptionFromField(field->DisplayLabel());
}

QVR_PUBLISHED(TQvComboBox, p) {
    PublishLabel(p);
}

}  // namespace framework
