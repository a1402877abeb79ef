/*
 * Shows a modal dialog that asks for a scheme name and returns the name along with whether it
 * replaces an existing scheme. AskSchemeName creates the form, sets its caption and the NameExists
 * check, and shows it. The OK button has no modal result of its own, so the form closes with mrOk
 * only after btnOkClick has accepted the name. The cancel button closes it with mrCancel. The form
 * is freed when AskSchemeName returns.
 */
#include "framework/query/DocuConditionCF.h"

#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PropertyBuilder.h"

namespace framework {

using namespace platform::literals;

QVR_PUBLISHED(TfrmDocuCondition, p) {}

TfrmDocuCondition::TfrmDocuCondition(platform::TComponent* owner) : TQVForm(owner) {
    SetName("frmDocuCondition");
    SetBorderStyle(platform::bsDialog);
    SetBounds(Left(), Top(), 327, 177);
    Label1 = new platform::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetBounds(24, 40, 60, 13);
    Label1->SetCaption("方案名"_gb);
    edConName = new platform::TEdit(this);
    edConName->SetName("edConName");
    edConName->SetParent(this);
    edConName->SetBounds(90, 36, 200, 21);
    // The edit holds at most 20 characters, so longer names never reach btnOkClick.
    edConName->SetMaxLength(20);
    edConName->SetColor(0x00AFFFFF);  // RGB (255, 255, 175)
    Label1->SetFocusControl(edConName);
    btnOk = new platform::TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(this);
    btnOk->SetBounds(130, 96, 75, 25);
    btnOk->SetCaption("确定"_gb);
    btnCancel = new platform::TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetBounds(215, 96, 75, 25);
    btnCancel->SetCaption("取消"_gb);
    btnCancel->SetCancel(true);
    // The cancel button also answers Escape, because SetCancel is true.
    btnCancel->SetModalResult(platform::mrCancel);
    // This is the only path to mrOk: btnOkClick sets the modal result after the name passes its
    // checks.
    btnOk->OnClick = platform::MakeMethod(this, "btnOkClick", &TfrmDocuCondition::btnOkClick);
    OnKeyDown = platform::MakeMethod(this, "FormKeyDown", &TfrmDocuCondition::FormKeyDown);
}

void TfrmDocuCondition::FormKeyDown(platform::TObject*, uint16_t& key, platform::TShiftState shift) {
    // Enter moves on to the next control; a focused button takes Enter as its click before this.
    if (key != platform::VK_RETURN || !shift.Empty()) return;
    // Clearing the key stops Enter from being handled any further once the focus has moved.
    key = 0;
    SelectNext(ActiveControl(), true, true);
}

void TfrmDocuCondition::btnOkClick(platform::TObject*) {
    const std::string name = edConName->Text();
    std::string text;
    // A name made only of blanks is refused, and focus goes back to the edit so the user can
    // retype it.
    if (platform::TrimmedView(name).empty()) {
        GetLangText("TfrmDocuCondition", "sProjNameEmpty", text, true, "方案名不可空白!"_gb);
        ShowMessageDialog(text, platform::mtError, {platform::mbOK});
        edConName->SetFocus();
        return;
    }
    // When NameExists is unset, no name counts as existing, and Replace stays false.
    if (NameExists && NameExists(name)) {
        GetLangText("TfrmDocuCondition", "sReplaceProj", text, true,
                    "此方案名已存在！是否将原来的方案替换为此方案?"_gb);
        // Any answer other than OK keeps the dialog open and does not set Replace.
        if (ShowMessageDialog(text, platform::mtConfirmation, {platform::mbOK, platform::mbCancel}) !=
            platform::mrOk) {
            edConName->SetFocus();
            return;
        }
        Replace = true;
    }
    SetModalResult(platform::mrOk);
}

bool AskSchemeName(platform::TComponent* owner, const std::string& caption,
                   const std::function<bool(const std::string&)>& nameExists, std::string& name,
                   bool& replace) {
    // FreeingPtr frees the form when the function leaves, on every return path.
    const platform::FreeingPtr<TfrmDocuCondition> dialog(platform::Create<TfrmDocuCondition>(owner));
    dialog->SetCaption(caption);
    dialog->NameExists = nameExists;
    // Cancel, Escape or closing the form returns false and leaves name and replace untouched.
    if (dialog->ShowModal() != platform::mrOk) return false;
    name = dialog->edConName->Text();
    replace = dialog->Replace;
    return true;
}

}  // namespace framework
