// Script lines as the driver reads them: every command with its arguments, and the lines it refuses
// with the reason and line number.
#include "host/helm/script/ScriptParser.h"

#include "host/helm/script/ScriptError.h"

#include <gtest/gtest.h>

namespace {

using namespace helm::script;
using platform::ssAlt;
using platform::ssCtrl;
using platform::ssShift;

struct ParsedLine {
    const char* line;
    CommandBody body;
};

TEST(ScriptParserTest, EveryCommandReadsItsArguments) {
    const ParsedLine cases[] = {
        {"login QV ZEDuvo65 ZEDuvo65", Login{"QV", "ZEDuvo65", "ZEDuvo65", ""}},
        {"login QV ZEDuvo65 ZEDuvo65 \"pass word\"", Login{"QV", "ZEDuvo65", "ZEDuvo65", "pass word"}},
        {"open PTCI08", Open{"PTCI08", false}},
        {"open PTCI08 modal", Open{"PTCI08", true}},
        {"OPEN PTCI08 Modal", Open{"PTCI08", true}},
        {"parameter \"MR001 LIKE 'A%'\"", Parameter{"MR001 LIKE 'A%'"}},
        {"show", Show{}},
        {"runmode 1 0x1F", RunMode{1, 0x1F, {}}},
        {"runmode 7 31 MR001=\"A1\" MR003=\"名称 甲\"",
         RunMode{7, 31, {{"MR001", "A1"}, {"MR003", "名称 甲"}}}},
        {"key F5", Key{{{platform::VK_F5, {}}}, ""}},
        {"key Ctrl+Shift+Tab gdHead", Key{{{platform::VK_TAB, {ssCtrl, ssShift}}}, "gdHead"}},
        {"key Down,Down,Enter",
         Key{{{platform::VK_DOWN, {}}, {platform::VK_DOWN, {}}, {platform::VK_RETURN, {}}}, ""}},
        {"type edCode \"A \\\"1\\\"\\\\\"", Type{"edCode", "A \"1\"\\"}},
        {"type edNote \"\"", Type{"edNote", ""}},
        {"click miAdd", Click{"miAdd", std::nullopt}},
        {"click frmPtci08.btnSave", Click{"frmPtci08.btnSave", std::nullopt}},
        {"click gdHead[2,MR001]", Click{"gdHead", GridCell{2, "MR001"}}},
        {"click sgConditions[0,1]", Click{"sgConditions", GridCell{0, "1"}}},
        {"click gdHead[Title,MR003]", Click{"gdHead", GridCell{GridCell::kTitleRow, "MR003"}}},
        {"answer YesToAll", Answer{platform::mrYesToAll}},
        {"answer cancel", Answer{platform::mrCancel}},
        {"expect message E 000008", ExpectMessage{'E', "000008", std::nullopt}},
        {"expect message Q 000032 \"确定?\\r\\n\"", ExpectMessage{'Q', "000032", "确定?\r\n"}},
        {"expect dialog Error \"HelmWorkCenter version too old,please update!\"",
         ExpectDialog{platform::mtError, "HelmWorkCenter version too old,please update!"}},
        {"expect prop Status.Panels.Items_0.Text \"1/42\"", ExpectProp{"Status.Panels.Items_0.Text", "1/42"}},
        {"expect field cdsMain.MR002 \"直销\"", ExpectField{"cdsMain", "MR002", "直销"}},
        {"expect field frmX.cdsMain.MR002 \"\"", ExpectField{"frmX.cdsMain", "MR002", ""}},
        {"expect value cdsMain.MR003 \"王堃\"", ExpectField{"cdsMain", "MR003", "王堃", true}},
        {"expect state Insert", ExpectState{DataSetState::Insert, ""}},
        {"expect state browse cdsDetail", ExpectState{DataSetState::Browse, "cdsDetail"}},
        {"expect records 42", ExpectRecords{42, ""}},
        {"expect notify 0x130", ExpectNotify{0x130}},
        {"expect notify 304", ExpectNotify{0x130}},
        {"expect result -6", ExpectResult{-6}},
        {"print Status.Panels.Items_3.Text", Print{"Status.Panels.Items_3.Text"}},
        {"screenshot after-save.1", Screenshot{"after-save.1"}},
        {"close   # the job form", Close{}},
        {"setting \"InputSettings002/IsKeepOnAdd\" \"False\"",
         Setting{"InputSettings002/IsKeepOnAdd", "False"}},
    };
    for (const auto& [line, body] : cases) {
        const auto command = ParseLine(line, 7);
        ASSERT_TRUE(command) << line;
        EXPECT_EQ(command->line, 7) << line;
        EXPECT_EQ(command->body, body) << line;
    }
}

TEST(ScriptParserTest, BlankAndCommentLinesAreNoCommands) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented \"comment\""})
        EXPECT_FALSE(ParseLine(line, 1)) << line;
}

TEST(ScriptParserTest, LinesThatAreNoCommandsAreRefusedSayingWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"fly away", "unknown command \"fly\""},
        {"\"login\" QV", "starts with a command"},
        {"login QV ZEDuvo65", "missing database"},
        {"login QV ZEDuvo65 ZEDuvo65 secret extra", "unexpected \"extra\""},
        {"open PTCI08 modeless", "expected \"modal\""},
        {"parameter MR001", "must be in double quotes"},
        {"parameter \"open", "no closing double quote"},
        {"parameter \"bad \\q escape\"", "unknown escape \\q"},
        {"parameter \"glued\"x", "blank must follow"},
        {"runmode seven 1", "must be a number"},
        {"runmode 7 1 MR001", "expected FIELD=\"value\""},
        {"runmode 7 1 =\"x\"", "expected FIELD=\"value\""},
        {"key F13", "unknown key"},
        {"key Ctrl+", "unknown key"},
        {"key Ctrl+Ctrl+A", "unknown key"},
        {"key Down,,Enter", "unknown key"},
        {"type edCode plain", "must be in double quotes"},
        {"click gdHead[x,MR001]", "grid[row,column]"},
        {"click gdHead[1]", "grid[row,column]"},
        {"click gdHead[1,MR 001]", "grid[row,column]"},
        {"click gdHead[-1,MR001]", "grid[row,column]"},
        {"setting \"IsKeepOnAdd\" \"False\"", "\"Setting/Item\""},
        {"setting \"InputSettings002/IsKeepOnAdd\"", "missing setting value"},
        {"answer Maybe", "unknown button \"Maybe\""},
        {"expect", "missing what to expect"},
        {"expect weather sunny", "unknown expectation"},
        {"expect message X 000008", "one of E, W, Q, C, D, I, T"},
        {"expect message E 8", "six digits"},
        {"expect dialog Fatal \"x\"", "unknown dialog type"},
        {"expect prop Caption \"x\"", "COMPONENT.PROPERTY"},
        {"expect field MR001 \"x\"", "DATASET.FIELD"},
        {"expect state Closed", "unknown dataset state"},
        {"expect records -1", "cannot be negative"},
        {"expect notify 0x", "must be a number"},
        {"screenshot ../escape", "letters, digits"},
        {"screenshot .hidden", "letters, digits"},
        {"close now", "unexpected \"now\""},
    };
    for (const auto& [line, reason] : cases) {
        try {
            ParseLine(line, 12);
            ADD_FAILURE() << line << ": accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.Line(), 12) << line;
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos)
                << line << ": " << error.what();
            EXPECT_TRUE(std::string(error.what()).starts_with("line 12: ")) << error.what();
        }
    }
}

TEST(ScriptParserTest, AScriptIsReadWholeWithItsLineNumbers) {
    const auto commands = ParseScript("# start\r\nlogin QV C D\r\n\r\nopen PTCI08\nclose");
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].line, 5);
    EXPECT_EQ(commands[2].body, CommandBody(Close{}));

    try {
        ParseScript("login QV C D\nopen\n");
        ADD_FAILURE() << "accepted";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.Line(), 2);
    }
}

}  // namespace
