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

// Each case pairs a script line with the CommandBody the parser must produce. Bodies are compared
// with ==, so every argument is checked, including empty strings for omitted text and std::nullopt
// for omitted optional parts.
struct ParsedLine {
    const char* line;
    CommandBody body;
};

// Command words and keywords are matched in any case ("OPEN ... Modal", "TO end", "XLSX", "pdf",
// "cancel"). Text after an unquoted "#" is a comment.
TEST(ScriptParserTest, EveryCommandReadsItsArguments) {
    // Quoted arguments take the escapes \", \\, \r and \n, and "" gives an empty text. A grid cell
    // is written name[row,column], with "Title" or "title" for the title row. Numbers may be
    // decimal or 0x hex, so "expect notify 304" and "expect notify 0x130" give the same body.
    // Modifier prefixes such as Ctrl+ or shift+ALT+ attach to a clicked grid cell. "expect value"
    // gives the same ExpectField as "expect field", but with its last flag set.
    const ParsedLine cases[] = {
        {"login QV ZEDuvo65 ZEDuvo65", Login{"QV", "ZEDuvo65", "ZEDuvo65", ""}},
        {"login QV ZEDuvo65 ZEDuvo65 \"pass word\"", Login{"QV", "ZEDuvo65", "ZEDuvo65", "pass word"}},
        {"open PTCI08", Open{"PTCI08", false}},
        {"open PTCI08 modal", Open{"PTCI08", true}},
        {"OPEN PTCI08 Modal", Open{"PTCI08", true}},
        {"parameter \"MR001 LIKE 'A%'\"", Parameter{"MR001 LIKE 'A%'", ""}},
        {"parameter FILE \"../data/import.xml\"", Parameter{"", "../data/import.xml"}},
        {"show", Show{}},
        {"launcher", Launcher{}},
        {"runmode 1 0x1F", RunMode{1, 0x1F, {}}},
        {"runmode 7 31 MR001=\"A1\" MR003=\"名称 甲\"",
         RunMode{7, 31, {{"MR001", "A1"}, {"MR003", "名称 甲"}}}},
        {"key F5", Key{{{platform::VK_F5, {}}}, ""}},
        {"key Ctrl+Shift+Tab gdHead", Key{{{platform::VK_TAB, {ssCtrl, ssShift}}}, "gdHead"}},
        {"key Down,Down,Enter",
         Key{{{platform::VK_DOWN, {}}, {platform::VK_DOWN, {}}, {platform::VK_RETURN, {}}}, ""}},
        {"type edCode \"A \\\"1\\\"\\\\\"", Type{"edCode", "A \"1\"\\", std::nullopt}},
        {"type edNote \"\"", Type{"edNote", "", std::nullopt}},
        {"type sg1[1,2] \"DIR\"", Type{"sg1", "DIR", GridCell{1, "2"}}},
        {"select sg1[0,1] \"包含\"", Select{"sg1", GridCell{0, "1"}, "包含", false}},
        {"select lstCondition \"直销\" double", Select{"lstCondition", std::nullopt, "直销", true}},
        {"check ListBox2 \"MR002\"", Check{"ListBox2", "MR002"}},
        {"rename lstCondition \"old\" \"new name\"", Rename{"lstCondition", "old", "new name"}},
        {"drag ListBox2 \"MR003\" to \"MR001\"", Drag{"ListBox2", "MR003", "MR001"}},
        {"drag ListBox2 \"MR003\" TO end", Drag{"ListBox2", "MR003", std::nullopt}},
        {"hover ListBox1 \"MR001\"", Hover{"ListBox1", "MR001"}},
        {"hover TabSheet2", Hover{"TabSheet2", std::nullopt}},
        {"click miAdd", Click{"miAdd", std::nullopt, {}}},
        {"click frmPtci08.btnSave", Click{"frmPtci08.btnSave", std::nullopt, {}}},
        {"click gdHead[2,MR001]", Click{"gdHead", GridCell{2, "MR001"}, {}}},
        {"click sgConditions[0,1]", Click{"sgConditions", GridCell{0, "1"}, {}}},
        {"click gdHead[Title,MR003]", Click{"gdHead", GridCell{GridCell::kTitleRow, "MR003"}, {}}},
        {"click Ctrl+gdHead[3,MR001]", Click{"gdHead", GridCell{3, "MR001"}, {ssCtrl}}},
        {"click shift+ALT+gdHead[0,1]", Click{"gdHead", GridCell{0, "1"}, {ssShift, ssAlt}}},
        {"answer YesToAll", Answer{platform::mrYesToAll}},
        {"answer cancel", Answer{platform::mrCancel}},
        {"expect message E 000008", ExpectMessage{'E', "000008", std::nullopt}},
        {"expect message Q 000032 \"确定?\\r\\n\"", ExpectMessage{'Q', "000032", "确定?\r\n"}},
        {"expect dialog Error \"HelmWorkCenter version too old,please update!\"",
         ExpectDialog{platform::mtError, "HelmWorkCenter version too old,please update!"}},
        {"expect prop Status.Panels.Items_0.Text \"1/42\"", ExpectProp{"Status.Panels.Items_0.Text", "1/42"}},
        {"expect cell sg1[title,0] \"查询字段\"",
         ExpectCell{"sg1", GridCell{GridCell::kTitleRow, "0"}, "查询字段"}},
        {"expect items ListBox2 \"[x] a\" \"[ ] b\"", ExpectItems{"ListBox2", {"[x] a", "[ ] b"}}},
        {"expect items lstCondition", ExpectItems{"lstCondition", {}}},
        {"expect field cdsMain.MR002 \"直销\"", ExpectField{"cdsMain", "MR002", "直销"}},
        {"expect field frmX.cdsMain.MR002 \"\"", ExpectField{"frmX.cdsMain", "MR002", ""}},
        {"expect value cdsMain.MR003 \"王堃\"", ExpectField{"cdsMain", "MR003", "王堃", true}},
        {"expect state Insert", ExpectState{DataSetState::Insert, ""}},
        {"expect state browse cdsDetail", ExpectState{DataSetState::Browse, "cdsDetail"}},
        {"expect records 42", ExpectRecords{42, ""}},
        {"expect notify 0x130", ExpectNotify{0x130}},
        {"expect notify 304", ExpectNotify{0x130}},
        {"expect result -6", ExpectResult{-6}},
        {"expect file \"c_data/QV/PTCI08_*.xlsx\" XLSX",
         ExpectFile{"c_data/QV/PTCI08_*.xlsx", FileKind::Xlsx}},
        {"expect file \"c_data/QV/*.pdf\" pdf", ExpectFile{"c_data/QV/*.pdf", FileKind::Pdf}},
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

// ParseLine answers an empty result for blank, whitespace-only and comment lines. A double quote
// inside a comment is not taken as an unclosed text.
TEST(ScriptParserTest, BlankAndCommentLinesAreNoCommands) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented \"comment\""})
        EXPECT_FALSE(ParseLine(line, 1)) << line;
}

// Every line here must throw ScriptError. The error carries the line number passed in, and its
// message starts with "line N: " and contains the listed fragment. Only the fragment is matched,
// not the whole message.
TEST(ScriptParserTest, LinesThatAreNoCommandsAreRefusedSayingWhy) {
    // The cases cover wrong argument counts and stray words, unquoted or badly escaped texts, and
    // text glued to a closing quote. Grid cells with a non-numeric or negative row, no comma or a
    // blank in the column are refused. Modifiers are refused unless a grid cell is clicked.
    // "expect file" paths may not be absolute or climb out with "..". Screenshot names are refused
    // when they contain ".." or start with a dot.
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
        {"click Ctrl+miAdd", "only while clicking a grid cell"},
        {"parameter path \"a.xml\"", "or file \"PATH\""},
        {"parameter file a.xml", "must be in double quotes"},
        {"click Win+gdHead[0,MR001]", "unknown key held"},
        {"type sg1[title,0] \"x\"", "a title takes no typing"},
        {"select lstCondition \"a\" twice", "expected \"double\""},
        {"check ListBox2 MR002", "must be in double quotes"},
        {"rename lstCondition \"old\"", "missing new caption"},
        {"drag ListBox2 \"a\" onto \"b\"", "expected \"to\""},
        {"drag ListBox2 \"a\" to", "missing the target item"},
        {"drag ListBox2 \"a\" to start", "expected a target item or \"end\""},
        {"expect cell sg1 \"x\"", "grid[row,column]"},
        {"expect items ListBox2 plain", "must be in double quotes"},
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
        {"expect file \"/etc/passwd\" text", "below the client installation folder"},
        {"expect file \"../registry.ini\" text", "below the client installation folder"},
        {"expect file \"UserDef.ini\" ini", "one of xlsx, xls, pdf, text"},
        {"screenshot ../escape", "letters, digits"},
        {"screenshot .hidden", "letters, digits"},
        {"close now", "unexpected \"now\""},
    };
    // ADD_FAILURE is reached only when nothing is thrown. An exception of another type leaves the
    // test and fails it.
    for (const auto& [line, reason] : cases) {
        try {
            ParseLine(line, 12);
            ADD_FAILURE() << line << ": accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.Line(), 12) << line;
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos)
                << line << ": " << error.what();
            // std::string::starts_with needs C++20.
            EXPECT_TRUE(std::string(error.what()).starts_with("line 12: ")) << error.what();
        }
    }
}

// Both "\r\n" and "\n" end a line. Blank and comment lines give no command but still count, so
// numbers are 1-based physical lines: "# start" is 1, login is 2, the blank line is 3, open is 4
// and close is 5. The last line needs no newline.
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

// The UTF-8 check runs over the whole script, comment lines included, and refuses the first bad
// line before any command is returned. Columns are 1-based byte offsets.
TEST(ScriptParserTest, ALineThatIsNotUtf8IsRefusedWithItsNumberBeforeAnythingRuns) {
    const struct {
        const char* script;
        int line;
        const char* reason;
    } cases[] = {
        // GB bytes of 销售 in a text, in a comment (the whole file is read as UTF-8), a cut sequence
        {"login QV C D\ntype edMR003 \"\xCF\xFA\xCA\xDB\"\n", 2, "byte 0xCF at column 15"},
        {"# \xCF\xFA\nlogin QV C D\n", 1, "byte 0xCF at column 3"},
        {"login QV C D\nopen PTCI08\ntype edMR003 \"\xE7\x9B\"\n", 3, "byte 0xE7 at column 15"},
    };
    // `type edMR003 "` is 14 bytes long, so the first bad byte sits at column 15. After "# " it
    // sits at column 3. For a lead byte followed by too few continuation bytes, the column given
    // is that of the lead byte.
    for (const auto& c : cases) {
        try {
            ParseScript(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.script;
            EXPECT_NE(std::string(error.what()).find("not UTF-8"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // Three-byte Chinese and Korean characters and a four-byte emoji pass, and the line parses as
    // one command.
    EXPECT_EQ(ParseScript("type edMR003 \"直销 한국어 😀\"").size(), 1u);
}

}  // namespace
