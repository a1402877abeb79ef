// The broker's services against a recording fake shell: fetching the service objects, program
// information, system parameters, packet size, validation, generic calls, serial numbers, starting
// other jobs and the names of other programs.
#include "framework/data/Brokers.h"

#include "platform/db/ClientDataSet.h"
#include "platform/vcl/MessageDialogs.h"
#include "tests/framework/data/BrokersFakeShell.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

/// The program information CheckValue("ADMMB", "06") answers: MB002 to MB010 and, when given, MB011.
FakeShell::Answer ProgramInfo(std::vector<Variant> info) {
    return [info = std::move(info)](std::span<Variant> args) {
        if (Utf8(args[0]) != "ADMMB" || Utf8(args[1]) != "06") return Variant(false);
        args[4] = Variant::ArrayOf(info);
        return Variant(true);
    };
}

// Builds the nine values MB002 to MB010 in order, plus an optional tenth, MB011, holding the
// English name. Index 1, "PTCI08V", is MB003, which the broker exposes as VoucherFormatKey. Index
// 7, "Y", is MB009, which sets ProgramFlag.
std::vector<Variant> ClassificationInfo(bool withEnglishName) {
    std::vector<Variant> info = {Wide("交易对象分类录入作业"),
                                 Wide("PTCI08V"),
                                 Wide(""),
                                 Wide(""),
                                 Wide(""),
                                 Wide(""),
                                 Wide(""),
                                 Wide("Y"),
                                 Wide("")};
    if (withEnglishName) info.push_back(Wide("Trading partner classifications"));
    return info;
}

// Masking 15 with the three service flags gives 14, so all three are set. One further bit, value
// 1, lies outside them.
TEST_F(BrokerTest, StartsWithEmptyListsAndEveryServiceAndIsFreedByItsOwner) {
    EXPECT_EQ(broker_->Owner(), &owner_);
    EXPECT_EQ(broker_->ServiceMask, 15);
    EXPECT_EQ(broker_->ServiceMask & (kServiceValidator | kServiceF2Window | kServiceCounter), 14);
    EXPECT_EQ(broker_->SysParams().Count(), 0);
    EXPECT_EQ(broker_->ServerData().Count(), 0);
    EXPECT_TRUE(broker_->Manager.IsEmpty());
    EXPECT_EQ(broker_->ClassType().Name(), "TBrokers");
}

// Without Connect there is no manager. Every service call answers false or empty without recording
// a shell call or beeping.
TEST_F(BrokerTest, WithoutAManagerThereAreNoServices) {
    EXPECT_FALSE(broker_->InitServices());
    EXPECT_TRUE(shell_.calls.empty());
    EXPECT_EQ(ui().Beeps(), 0);
    EXPECT_EQ(broker_->GetMessageText("E", "000001"), "");
    EXPECT_FALSE(broker_->LoadSysInfo());
    EXPECT_TRUE(broker_->CallService("SimpleSQL", Variant::ArrayOf({"SELECT 1"})).IsEmpty());
    Variant result;
    EXPECT_FALSE(broker_->CheckValue("CMSMR", "01", Variant::ArrayOf({"1", "A"}), result));
    EXPECT_FALSE(broker_->QueryData("NUMFD", "01", Variant::ArrayOf({"G"}), result));
}

TEST_F(BrokerTest, FetchesTheServiceObjectsAndLoadsTheProgramInformation) {
    shell_.checkValue = ProgramInfo(ClassificationInfo(false));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(shell_.fetched, (std::vector<std::string>{"Com_Validator", "Com_F2Window", "Com_Counter"}));
    EXPECT_EQ(broker_->Validator.AsDispatch(), shell_.validator);
    EXPECT_EQ(broker_->F2Window.AsDispatch(), shell_.f2Window);
    EXPECT_EQ(broker_->Counter.AsDispatch(), shell_.counter);

    // The one CheckValue recorded is the program-information lookup made while connecting. Its
    // arguments are sent as OLE strings, with the program code PTCI08 and DEMO in the key array.
    const auto checks = shell_.CallsOf("Validator.CheckValue");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0][0].Type(), platform::varOleStr);
    EXPECT_EQ(Utf8(checks[0][0]), "ADMMB");
    EXPECT_EQ(Utf8(checks[0][1]), "06");
    EXPECT_EQ(Utf8(checks[0][2]), "DEMO");
    ASSERT_EQ(Elements(checks[0][3]).size(), 2u);
    EXPECT_EQ(Elements(checks[0][3])[0].Type(), platform::varOleStr);
    EXPECT_EQ(Utf8(Elements(checks[0][3])[0]), "PTCI08");
    EXPECT_EQ(Utf8(Elements(checks[0][3])[1]), "DEMO");

    EXPECT_EQ(broker_->ProgramName(), "交易对象分类录入作业"_gb);
    EXPECT_EQ(broker_->VoucherFormatKey(), "PTCI08V");
    EXPECT_TRUE(broker_->ProgramFlag);
    EXPECT_EQ(ui().Beeps(), 0);
}

// F2Window is left out of the mask, and Counter is already set before connecting. So only the
// validator is fetched, and the preset counter object is kept.
TEST_F(BrokerTest, FetchesOnlyTheServicesOfTheMaskThatItHasNotGot) {
    broker_->ServiceMask = kServiceValidator | kServiceCounter;
    broker_->Counter = Variant(std::make_shared<platform::AutomationObject>("OwnCounter"));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(shell_.fetched, (std::vector<std::string>{"Com_Validator"}));
    EXPECT_TRUE(broker_->F2Window.IsEmpty());
    EXPECT_EQ(broker_->Counter.AsDispatch()->ClassName(), "OwnCounter");
}

// Three beeps and no dialog is the whole signal of a failed connection here.
TEST_F(BrokerTest, AFailingManagerBeepsThreeTimesAndGivesNoServices) {
    shell_.failServices = true;
    EXPECT_FALSE(Connect());
    EXPECT_EQ(ui().Beeps(), 3);
    EXPECT_TRUE(broker_->Validator.IsEmpty());
    EXPECT_TRUE(ui().Dialogs().empty());
}

// The fake answers false to the program lookup. The name stays empty and ProgramFlag stays false.
TEST_F(BrokerTest, AProgramThatTheServerDoesNotKnowHasNoName) {
    shell_.checkValue = [](std::span<Variant>) { return Variant(false); };
    ASSERT_TRUE(Connect());
    EXPECT_EQ(broker_->ProgramName(), "");
    EXPECT_FALSE(broker_->ProgramFlag);
}

struct ProgramNameCase {
    const char* label;
    std::string uiCodePage;
    bool withEnglishName;
    std::string expected;
};

class ProgramNameTest : public BrokerTest, public ::testing::WithParamInterface<ProgramNameCase> {};

// Only code page 437 with an MB011 value switches to the English name. The 936 and 950 pages keep
// MB002, and so does 437 when MB011 is missing.
TEST_P(ProgramNameTest, TheEnglishInterfaceTakesTheEnglishNameWhenThereIsOne) {
    host_.uiCodePage = GetParam().uiCodePage;
    shell_.checkValue = ProgramInfo(ClassificationInfo(GetParam().withEnglishName));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(broker_->ProgramName(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, ProgramNameTest,
    ::testing::Values(ProgramNameCase{"Gb", "936", true, "交易对象分类录入作业"_gb},
                      ProgramNameCase{"Big5", "950", true, "交易对象分类录入作业"_gb},
                      ProgramNameCase{"English", "437", true, "Trading partner classifications"},
                      ProgramNameCase{"EnglishWithoutEnglishName", "437", false, "交易对象分类录入作业"_gb}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BrokerTest, LoadsTheSystemParametersFromTheCountersTable) {
    shell_.getSysInfo = [](std::span<Variant>) {
        // The bounds are 0..1 by 0..2. The first index picks the name (0) or the value (1), and
        // the second picks the row, so the table holds three name/value pairs.
        Variant table = Variant::ArrayCreate({{0, 1}, {0, 2}});
        table.PutElement({0, 0}, Wide("SYS001"));
        table.PutElement({1, 0}, Wide("1"));
        table.PutElement({0, 1}, Wide("SYS002"));
        table.PutElement({1, 1}, Wide("-"));
        table.PutElement({0, 2}, Wide("QVR002"));
        table.PutElement({1, 2}, Wide("演示"));
        return table;
    };
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(broker_->LoadSysInfo());
    const auto calls = shell_.CallsOf("Counter.GetSysInfo");
    ASSERT_EQ(calls.size(), 1u);
    // The fake records the single argument GetSysInfo is called with. It is the same value that
    // appears as the first context element of CallService.
    EXPECT_EQ(Utf8(calls[0][0]), "ZEDuvo65");
    EXPECT_EQ(broker_->SysParams().Count(), 3);
    EXPECT_EQ(broker_->GetSysValue("SYS002"), "-");
    EXPECT_EQ(broker_->GetSysValue("QVR002"), "演示"_gb);
}

// The default fake GetSysInfo gives an empty answer. LoadSysInfo reports false and adds nothing.
TEST_F(BrokerTest, AnEmptyAnswerLoadsNoSystemParameters) {
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(broker_->LoadSysInfo());
    EXPECT_EQ(broker_->SysParams().Count(), 0);
}

// Names match without regard to case, so a lower-case set replaces the upper-case entry instead of
// adding one. An empty name is never stored: the count stays 1.
TEST_F(BrokerTest, SystemParametersAreFoundWithoutRegardToCase) {
    broker_->SetSysValue("SYS003", "2");
    EXPECT_EQ(broker_->GetSysValue("sys003"), "2");
    EXPECT_EQ(broker_->GetSysValue("SYS003"), "2");
    EXPECT_EQ(broker_->GetSysValue("SYS004"), "");
    EXPECT_EQ(broker_->GetSysValue(""), "");
    broker_->SetSysValue("", "x");
    EXPECT_EQ(broker_->SysParams().Count(), 1);
    broker_->SetSysValue("sys003", "3");
    EXPECT_EQ(broker_->SysParams().Count(), 1);
    EXPECT_EQ(broker_->GetSysValue("SYS003"), "3");
}

// ServerData holds name=value lines. ServerValue looks names up case-insensitively and answers
// empty for a name that is not there.
TEST_F(BrokerTest, ServerDataIsFoundWithoutRegardToCase) {
    broker_->ServerData().SetText("USER_GROUP=G01\r\nBaseLimited=Y\r\n");
    EXPECT_EQ(broker_->ServerValue("user_group"), "G01");
    EXPECT_EQ(broker_->ServerValue("BASELIMITED"), "Y");
    EXPECT_EQ(broker_->ServerValue("EX_POWER"), "");
}

struct MaxRecordCase {
    const char* label;
    const char* serverData;
    int32_t expected;
};

class MaxRecordTest : public BrokerTest, public ::testing::WithParamInterface<MaxRecordCase> {};

// MaxRecord reads MAX_RECORD from ServerData, with the name in any case, and caps it at 40: 100
// gives 40, 25 stays 25. A non-numeric or missing value gives 0.
TEST_P(MaxRecordTest, IsTheServersPacketSizeUpTo40) {
    broker_->ServerData().SetText(GetParam().serverData);
    EXPECT_EQ(broker_->MaxRecord(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, MaxRecordTest,
                         ::testing::Values(MaxRecordCase{"Above", "MAX_RECORD=100", 40},
                                           MaxRecordCase{"AtTheCap", "MAX_RECORD=40", 40},
                                           MaxRecordCase{"Below", "max_record=25", 25},
                                           MaxRecordCase{"NotANumber", "MAX_RECORD=abc", 0},
                                           MaxRecordCase{"Missing", "USER_GROUP=G01", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// Before calling, the broker copies ServerData's BaseLimited to the validator. Outgoing strings
// become OLE strings, and returned OLE strings come back as plain strings. A non-string element
// such as 3 passes through unchanged.
TEST_F(BrokerTest, CheckValueSendsTheBaseLimitAndConvertsBothWays) {
    ASSERT_TRUE(Connect());
    // Clearing the record leaves only this CheckValue in CallsOf. baseLimited is not cleared,
    // which is why it holds two entries.
    shell_.calls.clear();
    broker_->ServerData().SetText("BaseLimited=Y");
    shell_.checkValue = [](std::span<Variant> args) {
        args[4] = Variant::ArrayOf({Wide("名称"), Variant(3)});
        return Variant(true);
    };
    Variant result;
    ASSERT_TRUE(broker_->CheckValue("INVMB", "12", Variant::ArrayOf({"品号"_gb}), result));
    ASSERT_EQ(shell_.baseLimited.size(), 2u);  // once for the program information
    EXPECT_EQ(Utf8(shell_.baseLimited.back()), "Y");
    const auto calls = shell_.CallsOf("Validator.CheckValue");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Utf8(calls[0][0]), "INVMB");
    EXPECT_EQ(Utf8(calls[0][1]), "12");
    EXPECT_EQ(Utf8(calls[0][2]), "DEMO");
    EXPECT_EQ(Elements(calls[0][3])[0].Type(), platform::varOleStr);
    EXPECT_EQ(Utf8(Elements(calls[0][3])[0]), "品号");
    EXPECT_EQ(Elements(result)[0].Type(), platform::varString);
    EXPECT_EQ(Elements(result)[0].AsString(), "名称"_gb);
    EXPECT_EQ(Elements(result)[1], 3);
}

// The base limit is set before the call, so it is recorded even though QueryData throws. The
// exception becomes a false answer, and the result keeps its earlier value.
TEST_F(BrokerTest, AFailingValidatorAnswersFalseAfterTheBaseLimitWasSet) {
    ASSERT_TRUE(Connect());
    broker_->ServerData().SetText("BaseLimited=N");
    shell_.baseLimited.clear();
    shell_.queryData = [](std::span<Variant>) -> Variant { throw platform::EOleError("server gone"); };
    Variant result = "kept";
    EXPECT_FALSE(broker_->QueryData("NUMFD", "01", Variant::ArrayOf({"G01"}), result));
    ASSERT_EQ(shell_.baseLimited.size(), 1u);
    EXPECT_EQ(Utf8(shell_.baseLimited[0]), "N");
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(shell_.CallsOf("Validator.QueryData").size(), 1u);
}

// The validator registers only QueryData, with no BaseLimited to set, and the broker still gets an
// answer.
TEST_F(BrokerTest, AValidatorWithoutABaseLimitStillAnswers) {
    auto validator = std::make_shared<platform::AutomationObject>("PlainValidator");
    validator->RegisterMethod("QueryData", [](std::span<Variant> args) {
        args[4] = Wide("rows");
        return Variant(true);
    });
    broker_->Validator = Variant(validator);
    Variant result;
    EXPECT_TRUE(broker_->QueryData("ADMMD", "03", Variant::ArrayOf({"CMSMR"}), result));
    EXPECT_EQ(result, "rows");
}

// CallService passes the service name and parameters to Counter.GETCOUNTER. It adds a third
// argument: a two-element array holding the same ZEDuvo65 and DEMO values sent elsewhere. The
// answer's nested strings come back as plain strings.
TEST_F(BrokerTest, CallServiceGoesThroughTheCounterWithTheCompany) {
    ASSERT_TRUE(Connect());
    shell_.getCounter = [](std::span<Variant>) { return Variant::ArrayOf({Variant::ArrayOf({Wide("甲")})}); };
    const Variant answer = broker_->CallService("GetUserDefine", Variant::ArrayOf({"ZEDuvo65", "QV"}));
    const auto calls = shell_.CallsOf("Counter.GETCOUNTER");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Utf8(calls[0][0]), "GetUserDefine");
    EXPECT_EQ(Utf8(Elements(calls[0][1])[1]), "QV");
    const auto context = Elements(calls[0][2]);
    ASSERT_EQ(context.size(), 2u);
    EXPECT_EQ(Utf8(context[0]), "ZEDuvo65");
    EXPECT_EQ(Utf8(context[1]), "DEMO");
    EXPECT_EQ(Elements(Elements(answer)[0])[0].AsString(), "甲"_gb);
}

// Unlike CheckValue and QueryData, CallService lets the OLE exception reach its caller.
TEST_F(BrokerTest, ACallServiceFailureReachesTheCaller) {
    ASSERT_TRUE(Connect());
    shell_.getCounter = [](std::span<Variant>) -> Variant { throw platform::EOleError("refused"); };
    EXPECT_THROW(broker_->CallService("SimpleSQL", Variant::ArrayOf({"SELECT 1"})), platform::EOleError);
}

// ---- serial numbers

class NextSerialNoTest : public BrokerTest {
  protected:
    // The one order row has CODE A01. BaseLimited is Y, so the serial lookup sends that base
    // limit.
    NextSerialNoTest() : dataSet_(dbtest::MakeLocalDataSet()) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(*dataSet_, {{"A01", "名1", 1}});
        broker_->ServerData().SetText("BaseLimited=Y");
    }

    std::unique_ptr<platform::TClientDataSet> dataSet_;
};

// With the key fields "CODE,NAME", the values array holds the current row's A01 for CODE and an
// empty slot for the last field, where the serial goes. The prefix, program code and DEMO follow,
// and QueryMaxSeq writes the serial into args[6].
TEST_F(NextSerialNoTest, SendsTheLeadingKeyValuesAndAPlaceForTheSerial) {
    ASSERT_TRUE(Connect());
    shell_.queryMaxSeq = [](std::span<Variant> args) {
        args[6] = Wide("20240505003");
        return Variant(true);
    };
    std::string serial;
    broker_->NextSerialNo(*dataSet_, "COPTC", serial, "20240505", "CODE,NAME");
    EXPECT_EQ(serial, "20240505003");
    const auto calls = shell_.CallsOf("Validator.QueryMaxSeq");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Utf8(calls[0][0]), "COPTC");
    EXPECT_EQ(Utf8(calls[0][1]), "CODE,NAME");
    const auto values = Elements(calls[0][2]);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(Utf8(values[0]), "A01");
    EXPECT_TRUE(values[1].IsEmpty());
    EXPECT_EQ(Utf8(calls[0][3]), "20240505");
    EXPECT_EQ(Utf8(calls[0][4]), "PTCI08");
    EXPECT_EQ(Utf8(calls[0][5]), "DEMO");
    EXPECT_EQ(Utf8(shell_.baseLimited.back()), "Y");
}

// With one key field, that field is the serial itself, so the values array is just the empty slot.
TEST_F(NextSerialNoTest, ASingleKeyFieldSendsOnlyThePlaceForTheSerial) {
    ASSERT_TRUE(Connect());
    shell_.queryMaxSeq = [](std::span<Variant> args) {
        args[6] = Wide("0001");
        return Variant(true);
    };
    std::string serial;
    broker_->NextSerialNo(*dataSet_, "COPTC", serial, "", "CODE");
    EXPECT_EQ(serial, "0001");
    const auto values = Elements(shell_.CallsOf("Validator.QueryMaxSeq")[0][2]);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(values[0].IsEmpty());
}

// Four cases give "unKnow" in place of the old value. They are no validator, a false answer, a
// thrown OLE error, and a key list naming a field the dataset lacks.
TEST_F(NextSerialNoTest, NoSerialIsUnknown) {
    std::string serial = "old";
    broker_->NextSerialNo(*dataSet_, "COPTC", serial, "", "CODE");  // no validator
    EXPECT_EQ(serial, "unKnow");

    ASSERT_TRUE(Connect());
    shell_.queryMaxSeq = [](std::span<Variant>) { return Variant(false); };
    serial = "old";
    broker_->NextSerialNo(*dataSet_, "COPTC", serial, "", "CODE");
    EXPECT_EQ(serial, "unKnow");

    shell_.queryMaxSeq = [](std::span<Variant>) -> Variant { throw platform::EOleError("refused"); };
    serial = "old";
    broker_->NextSerialNo(*dataSet_, "COPTC", serial, "", "CODE");
    EXPECT_EQ(serial, "unKnow");

    serial = "old";
    broker_->NextSerialNo(*dataSet_, "COPTC", serial, "", "NOFIELD,CODE");
    EXPECT_EQ(serial, "unKnow");
}

// ---- other programs

class RunJobTest : public BrokerTest {
  protected:
    RunJobTest() {
        // The E:000032 message is just "%s", so the dialog shows the broker's own text unchanged.
        // The GETCOUNTER fake answers only SimpleSQL, with one row: the Chinese name, the English
        // name and two empty columns.
        shell_.messages["E:000032"] = "%s";
        shell_.getCounter = [](std::span<Variant> args) {
            if (Utf8(args[0]) != "SimpleSQL") return Variant();
            return Variant::ArrayOf(
                {Variant::ArrayOf({Wide("客户资料建立作业"), Wide("Customers"), Wide(""), Wide("")})});
        };
    }

    /// Lets ExecWork answer `code` and write a result value.
    void AnswerExecWork(int32_t code) {
        // ExecWork writes the job's result into args[4] and returns `code` as the job status.
        shell_.execWork = [code](std::span<Variant> args) {
            args[4] = Wide("结果");
            return Variant(code);
        };
    }
};

// Without a manager, RunJob returns -1 before anything else. It shows no dialog and leaves the
// result untouched.
TEST_F(RunJobTest, WithoutAManagerNoJobStarts) {
    Variant result = "old";
    EXPECT_EQ(broker_->RunJob("COPI01", Variant(), true, result, Variant()), -1);
    EXPECT_TRUE(ui().Dialogs().empty());
    EXPECT_EQ(result, "old");
}

// The first ExecWork argument is a four-element array of the QV and ZEDuvo65 values, the program
// code and 4711. With empty options the broker sends its defaults: 0, 4 and an empty element. It
// also sends 2 as the fourth argument and an empty fifth.
TEST_F(RunJobTest, StartsTheJobWithTheIdentityAndTheDefaultOptions) {
    ASSERT_TRUE(Connect());
    AnswerExecWork(0);
    Variant result;
    EXPECT_EQ(broker_->RunJob("COPI01", Variant::ArrayOf({"参数"_gb}), true, result, Variant()), 0);
    EXPECT_EQ(result, "结果"_gb);
    const auto calls = shell_.CallsOf("Manager.ExecWork");
    ASSERT_EQ(calls.size(), 1u);
    const auto who = Elements(calls[0][0]);
    ASSERT_EQ(who.size(), 4u);
    EXPECT_EQ(Utf8(who[0]), "QV");
    EXPECT_EQ(Utf8(who[1]), "ZEDuvo65");
    EXPECT_EQ(Utf8(who[2]), "COPI01");
    EXPECT_EQ(who[3], 4711);
    EXPECT_EQ(Utf8(Elements(calls[0][1])[0]), "参数");
    const auto options = Elements(calls[0][2]);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0], 0);
    EXPECT_EQ(options[1], 4);
    EXPECT_TRUE(options[2].IsEmpty());
    EXPECT_EQ(calls[0][3], 2);
    EXPECT_TRUE(calls[0][4].IsEmpty());
    EXPECT_TRUE(ui().Dialogs().empty());
}

// Given options replace the three defaults whole, so two elements go out.
TEST_F(RunJobTest, GivenOptionsAreSentAsTheyAre) {
    ASSERT_TRUE(Connect());
    AnswerExecWork(1);
    Variant result;
    broker_->RunJob("COPI01", Variant(), true, result, Variant::ArrayOf({1, 2}));
    EXPECT_EQ(Elements(shell_.CallsOf("Manager.ExecWork")[0][2]).size(), 2u);
}

// A negative status with reporting on shows one error dialog. The dialog carries the display name
// from the program table in brackets, put through message E/000032, with a trailing space.
TEST_F(RunJobTest, AFailureIsReportedWithTheProgramsDisplayName) {
    ASSERT_TRUE(Connect());
    AnswerExecWork(-5);
    Variant result;
    EXPECT_EQ(broker_->RunJob("COPI01", Variant(), true, result, Variant()), -5);
    ASSERT_EQ(ui().Dialogs().size(), 1u);
    EXPECT_EQ(LastDialog().type, platform::mtError);
    EXPECT_EQ(LastDialog().text, "[客户资料建立作业]作业程序无运行作业权限! "_gb);
    const auto messages = shell_.CallsOf("Manager.GetMessage");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Utf8(messages[0][0]), "E");
    EXPECT_EQ(Utf8(messages[0][1]), "000032");
}

struct JobErrorCase {
    int32_t code;
    const char* text;  ///< UTF-8, after the program name went in
};

class JobErrorTextTest : public RunJobTest, public ::testing::WithParamInterface<JobErrorCase> {};

// Codes -1 to -7 each have their own text after the bracketed name. Code -8 has none, so the
// dialog text is only the trailing space.
TEST_P(JobErrorTextTest, EachCodeHasItsText) {
    ASSERT_TRUE(Connect());
    AnswerExecWork(GetParam().code);
    Variant result;
    EXPECT_EQ(broker_->RunJob("COPI01", Variant(), true, result, Variant()), GetParam().code);
    EXPECT_EQ(LastDialog().text, platform::DesignText(GetParam().text) + " ");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, JobErrorTextTest,
    ::testing::Values(JobErrorCase{-1, "[客户资料建立作业]作业程序文档不存在!"},
                      JobErrorCase{-2, "[客户资料建立作业]作业程序文档装入失败!"},
                      JobErrorCase{-3, "[客户资料建立作业]作业程序启动时无法录入公用元件!"},
                      JobErrorCase{-4, "[客户资料建立作业]作业程序启动时取作业权限错误!"},
                      JobErrorCase{-5, "[客户资料建立作业]作业程序无运行作业权限!"},
                      JobErrorCase{-6, "[客户资料建立作业]作业程序起始化错误!"},
                      JobErrorCase{-7, "[客户资料建立作业]作业程序发生不可预知的错误!"},
                      JobErrorCase{-8, ""}),
    [](const auto& info) { return "Minus" + std::to_string(-info.param.code); });

// With reporting off, the failure code is still returned, but no dialog appears.
TEST_F(RunJobTest, FailuresAreNotReportedWhenNotAskedFor) {
    ASSERT_TRUE(Connect());
    AnswerExecWork(-3);
    Variant result;
    EXPECT_EQ(broker_->RunJob("COPI01", Variant(), false, result, Variant()), -3);
    EXPECT_TRUE(ui().Dialogs().empty());
}

TEST_F(RunJobTest, TheProgramNameComesFromTheProgramTable) {
    ASSERT_TRUE(Connect());
    // The program code is quoted into the SQL with its apostrophe doubled: CO'P becomes 'CO''P'.
    // The field list, DEMO and "N" go as the other SimpleSQL parameters.
    EXPECT_EQ(broker_->GetProgramName("CO'P"), "客户资料建立作业"_gb);
    const auto calls = shell_.CallsOf("Counter.GETCOUNTER");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Utf8(calls[0][0]), "SimpleSQL");
    const auto params = Elements(calls[0][1]);
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(Utf8(params[0]), "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='CO''P'");
    EXPECT_EQ(Utf8(params[1]), "MB002,MB011,MB012,MB013");
    EXPECT_EQ(Utf8(params[2]), "DEMO");
    EXPECT_EQ(Utf8(params[3]), "N");

    // Under code page 437, the English column of the same row is used.
    host_.uiCodePage = "437";
    EXPECT_EQ(broker_->GetProgramName("COPI01"), "Customers");
}

// An empty answer, a null answer or no counter at all each fall back to the program code as the
// name.
TEST_F(RunJobTest, AProgramWithoutARowIsNamedByItsCode) {
    ASSERT_TRUE(Connect());
    shell_.getCounter = [](std::span<Variant>) { return Variant::ArrayOf({}); };
    EXPECT_EQ(broker_->GetProgramName("COPI01"), "COPI01");
    shell_.getCounter = [](std::span<Variant>) { return Variant::Null(); };
    EXPECT_EQ(broker_->GetProgramName("COPI01"), "COPI01");
    broker_->Counter = Variant();
    EXPECT_EQ(broker_->GetProgramName("COPI01"), "COPI01");
}

}  // namespace
}  // namespace framework::testing
