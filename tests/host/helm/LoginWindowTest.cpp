// The login window: a refusal shown in the window for another try, the last accepted user and
// company remembered (never the password), and the password asked only of appserverd's users.
#include "host/helm/LoginWindow.h"

#include "host/helm/LastLogin.h"
#include "host/helm/Shell.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using helm::TfrmLogin;

// Each test gets a fresh temporary folder as XDG_CONFIG_HOME, so LoadLastLogin and the remembered
// helm.ini read and write inside it. The login callback records each attempt in tried_.
class LoginWindowTest : public HeadlessTest {
  protected:
    /// A window whose server takes the password "right" and refuses any other.
    TfrmLogin* NewWindow(bool askPassword) {
        // The window has no owner, so the caller frees it with platform::Free. The callback
        // accepts by returning nullopt and refuses by returning the message the window shows.
        return new TfrmLogin(nullptr, language_, askPassword,
                             [this](const std::string& user, const std::string& company,
                                    const std::string& password) -> std::optional<std::string> {
                                 // An attempt is recorded as user/company/password, e.g.
                                 // "QV/ZEDuvo65/wrong", which lets the test see the exact user
                                 // text the window passed on.
                                 tried_.push_back(user + "/" + company + "/" + password);
                                 if (password == "right") return std::nullopt;
                                 return "wrong user or password";
                             });
    }

    // dir_ is declared before config_ because members are built in declaration order, and
    // config_'s initializer calls dir_.file.
    testsupport::TempDir dir_;
    testsupport::ScopedEnv config_{"XDG_CONFIG_HOME", dir_.file("config")};
    // The window's language is built from interface code page 936.
    helm::ShellLanguage language_{936};
    std::vector<std::string> tried_;
};

TEST_F(LoginWindowTest, ARefusalStaysInTheWindowAndOnlyAnAcceptedLoginIsRemembered) {
    TfrmLogin* window = NewWindow(true);
    EXPECT_EQ(window->edUser->Text(), "");
    EXPECT_EQ(window->ActiveControl(), window->edUser);
    // The surrounding spaces are typed on purpose: tried_ at the end expects "QV", so the window
    // trims the user before calling the server.
    window->edUser->SetText(" QV ");
    window->edCompany->SetText("ZEDuvo65");
    window->edPassword->SetText("wrong");
    window->btnOK->Click();
    EXPECT_EQ(window->lblMessage->Caption(), "wrong user or password");
    // mrNone means the window stays open after the refusal, with the message shown in lblMessage.
    EXPECT_EQ(window->ModalResult(), platform::mrNone);
    EXPECT_EQ(helm::LoadLastLogin().user, "") << "a refused login is not remembered";

    window->edPassword->SetText("right");
    window->btnOK->Click();
    EXPECT_EQ(window->ModalResult(), platform::mrOk);
    EXPECT_EQ(tried_, (std::vector<std::string>{"QV/ZEDuvo65/wrong", "QV/ZEDuvo65/right"}));
    // helm.ini is read only after the window is freed; the test requires the file to exist and not
    // to contain the accepted password.
    platform::Free(window);
    const auto remembered = testsupport::readFile(dir_.file("config/qvr/helm.ini"));
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->find("right"), std::string::npos) << *remembered;

    // The next window starts where the last login ended: at the password, or at the company
    // where none is asked.
    for (const bool askPassword : {true, false}) {
        // This reuses the same temporary config folder, so the new window starts from the user and
        // company that the accepted login saved.
        TfrmLogin* next = NewWindow(askPassword);
        EXPECT_EQ(next->edUser->Text(), "QV");
        EXPECT_EQ(next->edCompany->Text(), "ZEDuvo65");
        // The focus skips the remembered fields: it goes to the password when one is asked, else
        // to the company.
        EXPECT_EQ(next->ActiveControl(), askPassword ? next->edPassword : next->edCompany);
        platform::Free(next);
    }
}

TEST_F(LoginWindowTest, AsksForThePasswordOnlyWhenTheServerIsAppserverd) {
    // The test does not decide which address counts as remote; it only requires the password field
    // to be shown exactly when RemoteServerConfigured says so.
    for (const char* address : {"127.0.0.1", "srv1"}) {
        helm::ClientSettings settings;
        settings.serverAddress = address;
        helm::Shell shell(settings, {});
        bool asked = false;
        // The step runs when LogInByWindow shows its form modally. It records whether the password
        // field is visible, checks that the label matches, and closes the form.
        ui().AddModalStep([&](platform::TCustomForm& form) {
            asked = static_cast<TfrmLogin&>(form).edPassword->Visible();
            EXPECT_EQ(static_cast<platform::TControl*>(form.FindComponent("lblPassword"))->Visible(), asked);
            form.Close();
        });
        // Closing the form without accepting counts as a cancel, so LogInByWindow returns false.
        EXPECT_FALSE(helm::LogInByWindow(shell, language_)) << "cancelled";
        EXPECT_EQ(asked, shell.RemoteServerConfigured()) << address;
    }
}

}  // namespace
