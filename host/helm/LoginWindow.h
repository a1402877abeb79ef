#pragma once
// The shell's login window: user, company and password (asked only when the server is appserverd),
// with the last user and company filled in. OK (also Enter) tries the login and closes the window
// once the server accepts it; a refusal shows in the window, which stays for another try. Cancel
// (also Esc) closes it without a login. Components: edUser, edCompany, edPassword, lblMessage,
// btnOK, btnCancel.

#include "platform/vcl/Form.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {
class TButton;
class TEdit;
class TLabel;
}  // namespace platform

namespace helm {

class Shell;
class ShellLanguage;

class TfrmLogin : public platform::TForm {
    QVR_CLASS(TfrmLogin, platform::TForm)

  public:
    /// The login to try: user and company (ANSI), password (UTF-8); nullopt when accepted, else why not.
    using TryLogin = std::function<std::optional<std::string>(
        const std::string& user, const std::string& company, const std::string& password)>;

    TfrmLogin(platform::TComponent* owner, const ShellLanguage& language, bool askPassword,
              TryLogin tryLogin);

    platform::TEdit* edUser;
    platform::TEdit* edCompany;
    platform::TEdit* edPassword;
    platform::TLabel* lblMessage;
    platform::TButton* btnOK;
    platform::TButton* btnCancel;

  private:
    void Accept();
    platform::TEdit* AddField(const std::string& name, const std::string& caption, int top);

    const ShellLanguage& language_;
    TryLogin tryLogin_;
};

/// Shows the login window modally until the server accepts a login of `shell`; false when the user
/// cancelled it. An empty password takes the shell's default one (--password-file, QVR_PASSWORD).
bool LogInByWindow(Shell& shell, const ShellLanguage& language);

}  // namespace helm
