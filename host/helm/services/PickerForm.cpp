/*
 * Builds the common picker dialog with OK and Cancel on a bottom panel. Cancel closes through its
 * modal result, while OK goes through Accept, which asks the subclass's HasPick.
 */
#include "host/helm/services/PickerForm.h"

#include "host/helm/services/ShellLanguage.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Shell.h"

namespace helm {

using namespace platform;

QVR_PUBLISHED(TfrmPicker, p) {}

TfrmPicker::TfrmPicker(TComponent* owner, const ShellLanguage& language, const std::string& caption)
    : TForm(owner) {
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 420, 360);
    // The font's character set follows the language, so captions and list text are drawn in its
    // script.
    Font()->SetCharset(language.Charset());

    pnlButtons = platform::MakeControl<TPanel>(this, this, "pnlButtons");
    pnlButtons->SetAlign(alBottom);
    pnlButtons->SetBevelOuter(bvNone);
    pnlButtons->SetCaption("");
    btnOK = platform::MakeControl<TButton>(this, pnlButtons, "btnOK");
    btnOK->SetBounds(236, 8, 75, 25);
    btnOK->SetCaption(language.Text("确定", "OK"));
    // Default and Cancel tie Enter to OK and Esc to Cancel.
    btnOK->SetDefault(true);
    btnOK->OnClick = [this](TObject*) { Accept(); };
    btnCancel = platform::MakeControl<TButton>(this, pnlButtons, "btnCancel");
    btnCancel->SetBounds(320, 8, 75, 25);
    btnCancel->SetCaption(language.Text("取消", "Cancel"));
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
}

void TfrmPicker::Accept() {
    // Without a pick, OK beeps and the dialog stays open.
    if (HasPick())
        SetModalResult(mrOk);
    else
        Beep();
}

}  // namespace helm
