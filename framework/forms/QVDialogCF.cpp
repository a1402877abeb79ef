/*
 * Sets up the framework's modal dialog. The constructor sets the frame and binds the key handlers.
 * FormCreate takes over the owner maintenance window's settings and then converts the dialog's
 * texts. FormShow puts the text part back into bound combo boxes when a conversion is in force.
 * F2, F3 and F4, pressed as keys or sent as lookup-button messages, reach the virtual F2Lookup,
 * F3Lookup and F4Lookup, which in this class only focus the control.
 */
#include "framework/forms/QVDialogCF.h"

#include "framework/forms/LookupMessages.h"
#include "framework/forms/RadicalCF.h"
#include "framework/language/CodeConverter.h"
#include "platform/core/DesignText.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Grid.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/wwDBComboBox.h"

namespace framework {
namespace {

using platform::TObject;
using platform::TWinControl;

bool IsMemoOrGrid(const TWinControl* control) {
    // Walks up the parent chain, so an editor placed inside a grid counts as the grid. The memo
    // test looks only at the control itself. A null control gives false.
    for (const TWinControl* step = control; step; step = step->Parent())
        if (dynamic_cast<const platform::TCustomGrid*>(step)) return true;
    return dynamic_cast<const platform::TCustomMemo*>(control) != nullptr;
}

}  // namespace

QVR_PUBLISHED(TfrmQVDialog, p) {}

TfrmQVDialog::TfrmQVDialog(platform::TComponent* owner) : TQVForm(owner) {
    SetBorderStyle(platform::bsDialog);
    SetClientWidth(394);
    SetClientHeight(322);
    SetColor(platform::clBtnFace);
    // KeyPreview lets the form's key handlers see keys before the focused control does.
    SetKeyPreview(true);
    OnKeyDown = platform::MakeMethod(this, "FormKeyDown",
                                     [this](TObject* sender, uint16_t& key, platform::TShiftState shift) {
                                         FormKeyDown(sender, key, shift);
                                     });
    OnKeyPress = platform::MakeMethod(this, "FormKeyPress",
                                      [this](TObject* sender, char& key) { FormKeyPress(sender, key); });
}

void TfrmQVDialog::FormCreate(TObject* sender) {
    TQVForm::FormCreate(sender);
    // If the owner is not a TfrmRadical, Broker stays null, the date settings keep their defaults
    // and the caption is left as it is.
    auto* form = dynamic_cast<TfrmRadical*>(Owner());
    if (form) {
        Broker = form->Broker;
        DateStyle = form->DateStyle;
        DateSeparator = form->DateSeparator;
    }
    QvConverter->ConvertForm(this, false, true);
    // The owner's caption is set after ConvertForm, so that conversion does not touch it.
    if (form) SetCaption(form->Caption());
}

void TfrmQVDialog::FormShow(TObject* sender) {
    TQVForm::FormShow(sender);
    // Runs only when an interface or database conversion is in force.
    if (UIConvert() != 0 || DBConvert() != 0) ShowComboTexts();
}

void TfrmQVDialog::ShowComboTexts() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* combo = dynamic_cast<platform::TwwDBCustomComboBox*>(Components(i));
        // Skips boxes that are unbound, have no dataset, have no field, or have nothing selected.
        if (!combo || !combo->DataSource() || !combo->DataSource()->DataSet() || combo->DataField().empty() ||
            combo->ItemIndex() < 0)
            continue;
        // One box that cannot show its item keeps its text; the others still get theirs.
        try {
            const std::string item = (*combo->Items())[combo->ItemIndex()];
            // Shows the item up to its first tab. For example, "Open\t1" shows "Open"; an item
            // with no tab is shown whole.
            combo->SetText(item.substr(0, item.find('\t')));
        } catch (const std::exception&) {
        }
    }
}

// Only F2, F3 and F4 are handled; every other key passes on untouched.
void TfrmQVDialog::FormKeyDown(TObject*, uint16_t& key, platform::TShiftState) {
    if (key == platform::VK_F2)
        F2Lookup(key, ActiveControl());
    else if (key == platform::VK_F3)
        F3Lookup(key, ActiveControl());
    else if (key == platform::VK_F4)
        F4Lookup(key, ActiveControl());
}

void TfrmQVDialog::FormKeyPress(TObject*, char& key) {
    // Enter in a memo or a grid is left to that control.
    if (key != '\r' || IsMemoOrGrid(ActiveControl())) return;
    // Clearing the key swallows the Enter character. WM_NEXTDLGCTL with zero arguments then moves
    // the focus to the next control in tab order.
    key = 0;
    Perform(platform::WM_NEXTDLGCTL, 0, 0);
}

void TfrmQVDialog::F2Lookup(uint16_t&, TWinControl* control) {
    if (control && control->CanFocus()) control->SetFocus();
}

void TfrmQVDialog::F3Lookup(uint16_t&, TWinControl* control) {
    if (control && control->CanFocus()) control->SetFocus();
}

void TfrmQVDialog::F4Lookup(uint16_t&, TWinControl* control) {
    if (control && control->CanFocus()) control->SetFocus();
}

void TfrmQVDialog::WndProc(platform::TMessage& message) {
    // Lookup messages are handled here; all others go to the inherited window procedure.
    if (!DispatchLookupMessage(*this, message)) TQVForm::WndProc(message);
}

}  // namespace framework
