// The shell's session against a demo installation: the login checked with the in-process server,
// the programs of the user, and the codes a job start answers when it cannot run.
#include "host/helm/Shell.h"

#include "host/helm/InProcessServer.h"
#include "host/helm/JobCodes.h"
#include "host/helm/MainWindow.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/DesignText.h"
#include "platform/core/IniFile.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Strings.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestEnv.h"
#include "tools/DemoInit.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using platform::Variant;
using namespace platform::literals;

// The fixture builds a demo installation in a temporary folder with tools::InitDemo and adds the
// test job folder to DirivoC.ini. QVR_REGISTRY points at the demo's registry.ini.
class ShellTest : public HeadlessTest {
  protected:
    ShellTest() {
        std::ostringstream out, err;
        // InitDemo returns 0 on success; otherwise its error stream is printed with the failure.
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), 0) << err.str();
        // The test modules sit in a job folder of their own, after the demo's.
        platform::IniFile(dir_.file("demo/client/DirivoC.ini"))
            .WriteString("WorkDLLPath", "TestJobs", QVR_HELM_TEST_JOBS);
    }

    helm::Shell NewShell() { return helm::Shell(helm::LoadClientSettings(), {}); }

    // dir_ must be declared before registry_, whose initializer uses it.
    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

TEST_F(ShellTest, TheServerAcceptsOnlyKnownUsersOfKnownCompanies) {
    helm::Shell shell = NewShell();
    // Each refused login is checked by a fragment of its message. The third field is the database,
    // as the OTHERDB case shows.
    const std::pair<helm::ShellLogin, const char*> refused[] = {
        {{"NOBODY", "ZEDuvo65", "ZEDuvo65"}, "refused the login of \"NOBODY\": unknown user"},
        {{"QV", "NOCOMPANY", "ZEDuvo65"}, "no company \"NOCOMPANY\""},
        {{"QV", "ZEDuvo65", "OTHERDB"}, "with the database \"OTHERDB\""},
    };
    for (const auto& [login, reason] : refused) {
        const auto refusal = shell.Login(login);
        ASSERT_TRUE(refusal) << reason;
        EXPECT_NE(refusal->find(reason), std::string::npos) << *refusal;
        // A refused login leaves the shell logged out.
        EXPECT_FALSE(shell.LoggedIn());
    }
    // The database "zeduvo65" differs from the company only in case and is accepted.
    EXPECT_EQ(shell.Login({"VIEWER", "ZEDuvo65", "zeduvo65"}), std::nullopt);
    EXPECT_TRUE(shell.LoggedIn());
    // VIEWER holds exactly one program, PTCI08.
    ASSERT_EQ(shell.Programs().size(), 1u);
    EXPECT_EQ(shell.Programs()[0].code, "PTCI08");

    // A login that names no database is given the company's.
    helm::Shell other = NewShell();
    ASSERT_EQ(other.Login({"VIEWER", "ZEDuvo65", ""}), std::nullopt);
    EXPECT_EQ(other.CurrentLogin().companyDb, "ZEDuvo65");
}

TEST_F(ShellTest, AServerElsewhereAsksForAPasswordAndNamesEveryServerThatDidNotAnswer) {
    // Two loopback addresses separated by semicolons, with port 1, make the shell see a remote
    // server that does not answer.
    platform::IniFile ini(dir_.file("demo/client/DirivoC.ini"));
    // Loopback addresses where nothing listens.
    ini.WriteString("Server Information", "ComputerName", "127.0.0.2;127.0.0.3;");
    ini.WriteString("Server Information", "ServerPort", "1");
    helm::Shell shell = NewShell();
    ASSERT_TRUE(shell.RemoteServerConfigured());
    // With a remote server configured, a login without a password is refused with a message asking
    // for one.
    const auto withoutPassword = shell.Login({"QV", "ZEDuvo65", "ZEDuvo65"});
    ASSERT_TRUE(withoutPassword);
    EXPECT_NE(withoutPassword->find("asks for a password"), std::string::npos) << *withoutPassword;

    const auto unreachable = shell.Login({"QV", "ZEDuvo65", "ZEDuvo65"}, "secret");
    ASSERT_TRUE(unreachable);
    for (const char* part :
         {"Socket error 10061", "no application server answered", "127.0.0.2:1", "127.0.0.3:1"})
        EXPECT_NE(unreachable->find(part), std::string::npos) << part << " in " << *unreachable;
    EXPECT_FALSE(shell.LoggedIn());
}

TEST_F(ShellTest, JobsThatCannotRunAnswerTheirCodesAndAreReported) {
    helm::Shell shell = NewShell();
    ASSERT_EQ(shell.Login({"QV", "ZEDuvo65", "ZEDuvo65"}), std::nullopt);
    // Each case pairs a program code with the code OpenJob answers and a fragment of the dialog it
    // shows.
    const std::tuple<const char*, int32_t, const char*> cases[] = {
        {"NOSUCH", helm::kJobModuleMissing, "NOSUCHC.so was not found"},
        {"a/b", helm::kJobModuleMissing, "is no program code"},
        {"NOENTRY", helm::kJobLoadFailed, "exports no GetController"},
        // The module is there, but the user holds no rights for the program.
        {"NULLCTRL", helm::kJobNoRight, "may not run the program \"NULLCTRL\""},
    };
    for (const auto& [program, code, report] : cases) {
        int32_t answer = 0;
        // OpenJob returns null and reports the code through its out parameter. The headless UI
        // keeps the dialogs shown, and the last one must carry the report.
        EXPECT_EQ(shell.OpenJob(program, answer), nullptr) << program;
        EXPECT_EQ(answer, code) << program;
        ASSERT_FALSE(ui().Dialogs().empty());
        EXPECT_NE(ui().Dialogs().back().dialog.text.find(report), std::string::npos)
            << ui().Dialogs().back().dialog.text;

        // ExecWork must answer the same code for the same program and leave its out value as it
        // was.
        Variant value = "untouched";
        EXPECT_EQ(
            shell.ExecWork(Variant::ArrayOf({"QV", "ZEDuvo65", program, 0}), Variant(), Variant(), 2, value),
            code)
            << program;
        EXPECT_EQ(value.AsString(), "untouched") << program;
    }
}

TEST_F(ShellTest, ExecWorkStartsJobsOnlyForTheShellsOwnUserAndCompany) {
    helm::Shell shell = NewShell();
    ASSERT_EQ(shell.Login({"CLERK", "ZEDuvo65", "ZEDuvo65"}), std::nullopt);
    Variant value;
    // One array names another user, the other another company; both answer kJobRightsError even
    // though CLERK is logged in.
    for (const Variant& who : {Variant::ArrayOf({"QV", "ZEDuvo65", "PTCI08", 0}),
                               Variant::ArrayOf({"CLERK", "OTHER", "PTCI08", 0})})
        EXPECT_EQ(shell.ExecWork(who, Variant(), Variant(), 2, value), helm::kJobRightsError);
    // A plain string where the array is expected answers kJobUnexpected.
    EXPECT_EQ(shell.ExecWork(Variant("PTCI08"), Variant(), Variant(), 2, value), helm::kJobUnexpected);
}

TEST_F(ShellTest, TheMainWindowListsTheUsersProgramsAndEndsWhenClosed) {
    helm::Shell shell = NewShell();
    ASSERT_EQ(shell.Login({"QV", "ZEDuvo65", "ZEDuvo65"}), std::nullopt);
    helm::MainWindow window(shell, helm::ShellLanguage(936));
    window.Show();
    // Show makes the main window's form the active form of the screen.
    platform::TCustomForm* form = platform::Screen().ActiveForm();
    ASSERT_NE(form, nullptr);
    // The caption is the title followed by " - ", the user, " / " and the company.
    EXPECT_EQ(form->Caption(), "作业中心"_gb + " - QV / ZEDuvo65");
    const auto* programs = dynamic_cast<platform::TListBox*>(form->FindComponent("lbPrograms"));
    ASSERT_NE(programs, nullptr);
    // The list holds one program; the string list's Text ends each line with CRLF.
    EXPECT_EQ(programs->Items()->Text(), "交易对象分类录入作业"_gb + "\r\n");
    EXPECT_EQ(programs->ItemIndex(), 0);

    // Closed turns true once the form is closed.
    EXPECT_FALSE(window.Closed());
    form->Close();
    EXPECT_TRUE(window.Closed());
}

TEST_F(ShellTest, TheMainWindowNamesTheProgramsInTheInterfaceLanguage) {
    helm::Shell shell = NewShell();
    ASSERT_EQ(shell.Login({"QV", "ZEDuvo65", "ZEDuvo65"}), std::nullopt);
    // With interface code page 437, the same program is listed under its English name.
    helm::MainWindow window(shell, helm::ShellLanguage(437));
    window.Show();
    const auto* programs =
        dynamic_cast<platform::TListBox*>(platform::Screen().ActiveForm()->FindComponent("lbPrograms"));
    ASSERT_NE(programs, nullptr);
    EXPECT_EQ(programs->Items()->Text(), "Trading Partner Classification Entry\r\n");
}

// ParameterOf wraps a condition text into an array of the program code and the text. An array
// given instead stays an array at index 1.
TEST(ShellParameterTest, AConditionTextBecomesSetParametersArray) {
    const Variant parameter = helm::ParameterOf("PTCI08", Variant("MR001='A'"));
    ASSERT_TRUE(parameter.IsArray());
    EXPECT_EQ(parameter[0].AsString(), "PTCI08");
    EXPECT_EQ(parameter[1].AsString(), "MR001='A'");
    const Variant array = Variant::ArrayOf({"x", Variant::ArrayOf({"c", 1})});
    EXPECT_TRUE(helm::ParameterOf("PTCI08", array)[1].IsArray());
}

}  // namespace
