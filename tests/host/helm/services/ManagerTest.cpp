// The Manager as a job module meets it: login, version, messages, help, starting jobs and the service
// objects behind its properties.
#include "host/helm/services/Manager.h"

#include "host/helm/services/ServerConnection.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/Exceptions.h"
#include "server/storage/Utf8Text.h"
#include "tests/host/helm/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace helmtest {
namespace {

using platform::Variant;

// The fixture supplies NewManager, Service, Call and the headless ui().
class ManagerTest : public ServicesFixture {};

// Creating a manager does not log in. Connect throws ELoginRefused naming what the server lacked:
// the user, company, database or program. A later service call logs in on its own and is refused
// with the same exception.
TEST_F(ManagerTest, LoginsTheServerDoesNotKnowAreRefusedSayingWhy) {
    const std::tuple<helm::ShellLogin, const char*, const char*> cases[] = {
        {{"NOBODY", "ZEDuvo65", "ZEDuvo65"}, "PTCI08", "does not know the user \"NOBODY\""},
        {{"QV", "NOCOMPANY", "ZEDuvo65"}, "PTCI08", "no company \"NOCOMPANY\""},
        {{"QV", "ZEDuvo65", "OTHERDB"}, "PTCI08", "with the database \"OTHERDB\""},
        {{"QV", "ZEDuvo65", "ZEDuvo65"}, "NOPROG", "program \"NOPROG\" is not defined"},
    };
    for (const auto& [login, program, reason] : cases) {
        const Variant manager = NewManager(login, GbOptions(), program);
        try {
            platform::OleCall(manager, "Connect");
            ADD_FAILURE() << reason << ": accepted";
        } catch (const helm::ELoginRefused& refused) {
            EXPECT_NE(refused.Message().find(reason), std::string::npos) << refused.Message();
        }
        // Services log in on first use, and are refused the same way.
        EXPECT_THROW(platform::OleCall(manager, "GetMessage", {"E", "000008"}), helm::ELoginRefused)
            << reason;
    }
}

// A second Connect on a manager already logged in answers true as well.
TEST_F(ManagerTest, ConnectLogsInOnceAndThenDoesNothing) {
    const Variant manager = NewManager();
    EXPECT_TRUE(platform::OleCall(manager, "Connect").AsBoolean());
    EXPECT_TRUE(platform::OleCall(manager, "Connect").AsBoolean());
}

// RegisterStandAloneManager lets CreateOleObject build a manager from kManagerProgId with the
// given login and program. The ProgId is unregistered right after creation, yet the object still
// connects and answers messages in the GB options' language.
TEST_F(ManagerTest, AModuleStartedOutsideTheShellCreatesItsManagerByProgId) {
    helm::RegisterStandAloneManager(helm::ServerAddress{}, DemoLogin(), "PTCI08", GbOptions());
    const Variant manager = platform::CreateOleObject(helm::kManagerProgId);
    platform::UnregisterProgId(helm::kManagerProgId);
    EXPECT_TRUE(platform::OleCall(manager, "Connect").AsBoolean());
    EXPECT_EQ(platform::OleCall(manager, "GetMessage", {"E", "000008"}).AsWideString(), u"保存失败!");
}

// GbOptions gives 8000, ManagerOptions::dependencyVersion overrides it, and writing the property
// raises EOleError.
TEST_F(ManagerTest, DependencyVersionIsTheShellsAndReadOnly) {
    EXPECT_EQ(platform::OleGet(NewManager(), "DependencyVersion").AsInteger(), 8000);
    helm::ManagerOptions older = GbOptions();
    older.dependencyVersion = 7000;
    const Variant manager = NewManager(DemoLogin(), older);
    EXPECT_EQ(platform::OleGet(manager, "DependencyVersion").AsInteger(), 7000);
    EXPECT_THROW(platform::OleSet(manager, "DependencyVersion", 8000), platform::EOleError);
}

// interfaceCodePage picks the text: 936 simplified, 950 traditional, 437 English. An unknown
// message number answers an empty string, not an error.
TEST_F(ManagerTest, MessagesComeInTheInterfaceLanguage) {
    const std::tuple<unsigned, std::u16string> cases[] = {
        {936, u"保存失败!"},
        {950, u"保存失敗!"},
        {437, u"The record could not be saved!"},
    };
    for (const auto& [codePage, text] : cases) {
        helm::ManagerOptions options;
        options.interfaceCodePage = codePage;
        const Variant manager = NewManager(DemoLogin(), options);
        EXPECT_EQ(platform::OleCall(manager, "GetMessage", {"E", "000008"}).AsWideString(), text) << codePage;
        EXPECT_EQ(platform::OleCall(manager, "GetMessage", {"E", "999999"}).AsWideString(), u"") << codePage;
    }
}

// Repeated reads of one property give the same dispatch pointer, and different properties give
// different objects.
TEST_F(ManagerTest, ServiceObjectsAreTheSameOnEveryRead) {
    const Variant manager = NewManager();
    for (const char* property : {"Com_Validator", "Com_F2Window", "Com_Counter"}) {
        const Variant first = Service(manager, property);
        ASSERT_TRUE(first.IsDispatch()) << property;
        EXPECT_EQ(first.AsDispatch(), Service(manager, property).AsDispatch()) << property;
    }
    EXPECT_NE(Service(manager, "Com_Validator").AsDispatch(), Service(manager, "Com_Counter").AsDispatch());
}

// BaseLimited can be written and read back. CheckValue fills its fifth argument by reference with
// the program's data, holding the Chinese name at index 0 and the English name at index 9. An
// unknown program answers false, and another database raises EOleError.
TEST_F(ManagerTest, TheValidatorAnswersProgramInformationByReference) {
    const Variant validator = Service(NewManager(), "Com_Validator");
    platform::OleSet(validator, "BaseLimited", "N");
    EXPECT_EQ(platform::OleGet(validator, "BaseLimited").AsString(), "N");

    std::vector<Variant> args = {"ADMMB", "06", "ZEDuvo65", Variant::ArrayOf({"PTCI08", "ZEDuvo65"}),
                                 Variant()};
    ASSERT_TRUE(Call(validator, "CheckValue", args).AsBoolean());
    ASSERT_TRUE(args[4].IsArray());
    EXPECT_EQ(server::Utf8Of(args[4][0]), "交易对象分类录入作业");
    EXPECT_EQ(server::Utf8Of(args[4][9]), "Trading Partner Classification Entry");

    args = {"ADMMB", "06", "ZEDuvo65", Variant::ArrayOf({"NOPROG", "ZEDuvo65"}), Variant()};
    EXPECT_FALSE(Call(validator, "CheckValue", args).AsBoolean());
    args = {"ADMMB", "06", "OTHERDB", Variant::ArrayOf({"PTCI08", "OTHERDB"}), Variant()};
    EXPECT_THROW(Call(validator, "CheckValue", args), platform::EOleError);
}

// Without a launcher callback ExecWork answers -1. With one, the callback gets the first array
// (program at index 2) and the fourth argument as the run mode. Its return becomes ExecWork's
// result, and the value it sets comes back in args[4].
TEST_F(ManagerTest, ExecWorkHandsTheRequestToTheLauncherAndItsValueBack) {
    std::vector<Variant> args = {Variant::ArrayOf({"QV", "ZEDuvo65", "PTCI09", 0}), "param",
                                 Variant::ArrayOf({0, 4, Variant()}), 2, Variant()};
    EXPECT_EQ(Call(NewManager(), "ExecWork", args).AsInteger(), -1);

    std::string started;
    int mode = 0;
    const Variant manager =
        NewManager(DemoLogin(), GbOptions(), "PTCI08",
                   [&](const Variant& who, const Variant&, const Variant&, int32_t runMode, Variant& value) {
                       started = who[2].AsString();
                       mode = runMode;
                       value = "done";
                       return 1;
                   });
    EXPECT_EQ(Call(manager, "ExecWork", args).AsInteger(), 1);
    EXPECT_EQ(started, "PTCI09");
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(args[4].AsString(), "done");
}

// This fixture writes a help page and a file outside the help folder, then links a page name
// inside the folder to that outside file. The manager's helpFolder points at the folder.
class CallHelpTest : public ServicesFixture {
  protected:
    CallHelpTest() {
        testsupport::writeFile(dir_.file("help/PTC/14080000.htm"), "<p>help</p>");
        testsupport::writeFile(dir_.file("secret.htm"), "not help");
        std::filesystem::create_symlink(dir_.file("secret.htm"), dir_.file("help/PTC/14089999.htm"));
        helm::ManagerOptions options = GbOptions();
        options.helpFolder = dir_.file("help");
        manager_ = NewManager(DemoLogin(), options);
    }

    // CallHelp takes one array of system and id, and the page looked up is
    // helpFolder/system/id.htm.
    void Help(const char* system, const char* id) {
        platform::OleCall(manager_, "CallHelp", {Variant::ArrayOf({system, id})});
    }

    Variant manager_;
};

// A found page reaches the shell as "open " followed by its canonical path, as exactly one
// request.
TEST_F(CallHelpTest, OpensTheHelpTextOfTheSystem) {
    Help("PTC", "14080000");
    ASSERT_EQ(ui().ShellRequests().size(), 1u);
    EXPECT_EQ(ui().ShellRequests()[0],
              "open " + std::filesystem::canonical(dir_.file("help/PTC/14080000.htm")).string());
}

// A missing page and a link leading out of the folder each beep once, and nothing is sent to the
// shell.
TEST_F(CallHelpTest, WithoutAHelpTextOnlyBeeps) {
    Help("PTC", "14089998");
    Help("PTC", "14089999");  // a link that leads out of the help folder
    EXPECT_TRUE(ui().ShellRequests().empty());
    EXPECT_EQ(ui().Beeps(), 2);
}

// Ids or systems containing "..", a slash, an absolute path or nothing at all raise EOleError
// instead of beeping, and no shell request is made.
TEST_F(CallHelpTest, RefusesAnythingButPlainNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"PTC", "../../secret"}, {"..", "secret"}, {"PTC", "/etc/passwd"}, {"PTC", ""}, {"PTC/..", "x"},
    };
    for (const auto& [system, id] : cases)
        EXPECT_THROW(Help(system, id), platform::EOleError) << system << " " << id;
    EXPECT_TRUE(ui().ShellRequests().empty());
}

}  // namespace
}  // namespace helmtest
