/*
 * Connects a masked edit to one database field. The link's data change refills the mask and the
 * text from the field, and its update request writes the text back. focused_ records whether the
 * edit holds the focus, which switches the shown text between the field's display text and its
 * edit text.
 */
#include "platform/vcl/DBEdit.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDataLink.h"
#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TDBEdit, p) {
    p.Property("DataField", &TDBEdit::DataField, &TDBEdit::SetDataField);
    p.Object("DataSource", &TDBEdit::DataSource, &TDBEdit::SetDataSource);
    p.Property("ReadOnly", &TDBEdit::ReadOnly, &TDBEdit::SetReadOnly);
}

TDBEdit::TDBEdit(TComponent* owner) : TCustomMaskEdit(owner), FieldBinding(static_cast<TComponent&>(*this)) {
    DataLink().OnDataChange = [this](TObject*) { ShowField(); };
    DataLink().OnUpdateData = [this](TObject*) { WriteField(); };
}

bool TDBEdit::ReadOnly() const {
    return DataLink().ReadOnly();
}

void TDBEdit::SetReadOnly(bool readOnly) {
    // ReadOnly is kept in both places: the link refuses edit state and the base edit refuses
    // typing.
    DataLink().SetReadOnly(readOnly);
    TCustomMaskEdit::SetReadOnly(readOnly);
}

void TDBEdit::Change() {
    DataLink().Modified();
    TCustomMaskEdit::Change();
}

bool TDBEdit::EditCanModify() {
    // Every attempt to modify the text asks the link to put the record into edit state; false
    // refuses the keystroke.
    return DataLink().Edit();
}

void TDBEdit::DoEnter() {
    // Focused again after a refused exit, the edit keeps the text the user is to correct.
    if (!focused_) {
        focused_ = true;
        DataLink().Reset();
    }
    TCustomMaskEdit::DoEnter();
}

void TDBEdit::DoExit() {
    // The text is written before focused_ is cleared and the link is reset, so the refresh shows
    // the display text of the value just stored.
    WriteOnExit(*this);
    focused_ = false;
    DataLink().Reset();
    TCustomMaskEdit::DoExit();
}

void TDBEdit::KeyPress(char& key) {
    // Esc goes to TWinControl's KeyPress, skipping the mask edit's own handling. If a handler
    // destroyed the control or consumed the key, nothing more happens. Otherwise the reset drops
    // the typed text, the whole text is selected and the key is swallowed.
    if (key == 0x1B) {
        const auto alive = Alive();
        TWinControl::KeyPress(key);
        if (!*alive || key == 0) return;
        DataLink().Reset();
        SelectAll();
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(key);
}

void TDBEdit::ShowField() {
    const TField* field = Field();
    if (!field) {
        SetEditMask("");
        SetText("");
        return;
    }
    SetEditMask(field->EditMask());
    // A string field's size becomes the limit only while MaxLength is 0. A 30-character field sets
    // MaxLength to 30 on the first display, and later displays leave that value alone.
    if ((field->DataType() == ftString || field->DataType() == ftWideString) && MaxLength() == 0)
        SetMaxLength(field->Size());
    SetText(focused_ && DataLink().CanModify() ? field->Text() : field->DisplayText());
}

void TDBEdit::WriteField() {
    Field()->SetText(Text());
}

}  // namespace platform
