/*
 * Builds the login dialog in code and runs it. The constructor lays out three labelled fields, a
 * message label and two buttons, and fills in the remembered user and company. OK calls Accept,
 * which trims the fields, converts the password to UTF-8 and hands all three to the TryLogin
 * callback. A refusal text stays in lblMessage and the window stays open; an acceptance saves the
 * user and company and closes the window with mrOk. LogInByWindow wires that callback to
 * Shell::Login and answers true only when the shell also holds a login afterwards.
 */
#include "host/helm/LoginWindow.h"

#include "host/helm/LastLogin.h"
#include "host/helm/Shell.h"
#include "host/helm/services/PickerForm.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PropertyBuilder.h"

namespace helm {

using namespace platform;

QVR_PUBLISHED(TfrmLogin, p) {}

TfrmLogin::TfrmLogin(TComponent* owner, const ShellLanguage& language, bool askPassword, TryLogin tryLogin)
    : TForm(owner), language_(language), tryLogin_(std::move(tryLogin)) {
    SetName("frmLogin");
    SetCaption(language.Text("登录", "Log in"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 340, 210);
    // The form's font takes the charset of the interface language, the one its captions are
    // written in.
    Font()->SetCharset(language.Charset());

    const LastLogin last = LoadLastLogin();
    // The fields sit 32 pixels apart (tops 16, 48, 80), and each label sits 3 pixels below its
    // edit's top.
    edUser = AddField("User", language.Text("用户(&U)", "&User"), 16);
    edUser->SetText(last.user);
    edCompany = AddField("Company", language.Text("公司(&C)", "&Company"), 48);
    edCompany->SetText(last.company);
    edPassword = AddField("Password", language.Text("密码(&P)", "&Password"), 80);
    edPassword->SetPasswordChar('*');
    // The in-process server asks for no password: neither the field nor its label shows.
    edPassword->SetVisible(askPassword);
    // The label is found by name because AddField names it "lbl" + name, here "lblPassword".
    static_cast<TLabel*>(FindComponent("lblPassword"))->SetVisible(askPassword);

    lblMessage = platform::MakeControl<TLabel>(this, this, "lblMessage");
    lblMessage->SetBounds(16, 112, 300, 20);
    lblMessage->SetCaption("");

    btnOK = platform::MakeControl<TButton>(this, this, "btnOK");
    btnOK->SetBounds(150, 140, 75, 25);
    btnOK->SetCaption(language.Text("确定", "OK"));
    btnOK->SetDefault(true);
    btnOK->OnClick = [this](TObject*) { Accept(); };
    btnCancel = platform::MakeControl<TButton>(this, this, "btnCancel");
    btnCancel->SetBounds(234, 140, 75, 25);
    btnCancel->SetCaption(language.Text("取消", "Cancel"));
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    // Chooses the first focus. With no remembered user it is edUser. With a remembered user it is
    // the password when one is asked, else the company.
    SetActiveControl(last.user.empty() ? edUser : askPassword ? edPassword : edCompany);
}

// Puts the label at x 16 (80 wide) and the edit at x 100 (210 wide). SetFocusControl ties the
// label's accelerator, such as &U, to its edit.
TEdit* TfrmLogin::AddField(const std::string& name, const std::string& caption, int top) {
    auto* label = platform::MakeControl<TLabel>(this, this, "lbl" + name);
    label->SetBounds(16, top + 3, 80, 20);
    label->SetCaption(caption);
    auto* edit = platform::MakeControl<TEdit>(this, this, "ed" + name);
    edit->SetBounds(100, top, 210, 23);
    label->SetFocusControl(edit);
    return edit;
}

void TfrmLogin::Accept() {
    // The user and company are trimmed here, so the values tried and the values saved are the
    // same.
    const std::string user = Trim(edUser->Text());
    const std::string company = Trim(edCompany->Text());
    // The password is typed in the window's code page and travels as UTF-8.
    const std::string password = WideToUtf8(language_.Read(edPassword->Text()).AsWideString());
    // A returned text means refused: it is shown and the window stays for another try.
    if (const auto refusal = tryLogin_(user, company, password)) {
        lblMessage->SetCaption(*refusal);
        return;
    }
    // Only an accepted login replaces the remembered user and company.
    SaveLastLogin({user, company});
    SetModalResult(mrOk);
}

bool LogInByWindow(Shell& shell, const ShellLanguage& language) {
    const TfrmLogin::TryLogin tryLogin = [&shell](const std::string& user, const std::string& company,
                                                  const std::string& password) {
        // An empty password becomes nullopt, so Shell::Login takes its default password. The
        // company database goes empty, so Login asks the server for it.
        return shell.Login({user, company, ""}, password.empty() ? std::nullopt : std::optional(password));
    };
    // The password field shows only for a remote server. With no owner, the window is released by
    // Free below.
    auto* window = new TfrmLogin(nullptr, language, shell.RemoteServerConfigured(), tryLogin);
    const bool loggedIn = window->ShowModal() == mrOk;
    Free(window);
    // mrOk alone is not enough: the shell must also hold a login.
    return loggedIn && shell.LoggedIn();
}

}  // namespace helm
