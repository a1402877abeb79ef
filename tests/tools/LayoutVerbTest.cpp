// "qvtool layout": a company's form layout checked, stored, shown and removed in the configured
// installation; a document the window could not read never reaches the server.
#include "tools/LayoutVerb.h"

#include "platform/core/FileIo.h"
#include "server/schema/StandardBackend.h"
#include "server/services/FormLayouts.h"
#include "server/storage/Backend.h"
#include "server/storage/ServerConfig.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/QvRun.h"
#include "tools/DemoInit.h"
#include "tools/QvTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using testsupport::Qv;

constexpr const char* kLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<MT_User CompanyID=\"ZEDuvo65\" ProgID=\"PTCI08\"><Components>"
    "<Component ID=\"edMR003\"><DisplayLabel>名称</DisplayLabel></Component>"
    "</Components><gdHead/></MT_User>\n";

// QVR_REGISTRY points into the demo folder for the whole test, because dir_ and registry_ are
// built before the constructor body runs InitDemo. Every Qv call and every Served read then use
// that one fresh installation.
class LayoutVerbTest : public testing::Test {
  protected:
    LayoutVerbTest() {
        std::ostringstream out, err;
        // A failed init is reported together with InitDemo's stderr, but the test body still runs.
        EXPECT_EQ(tools::InitDemo({dir_.file("demo"), false, {}}, out, err), tools::kOk) << err.str();
    }

    // Writes content under name in the temporary folder and returns the path. A failed write is
    // recorded as a test failure, yet the path is still returned.
    std::string File(const std::string& name, const std::string& content) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(platform::WriteFileAtomically(path, content));
        return path;
    }

    /// What the server answers the window for the demo company's PTCI08.
    static std::string Served() {
        // Loads the server configuration again on each call, so each read sees what the commands
        // run before it left in the system database.
        const auto backend = server::OpenConfiguredBackend(server::LoadServerConfig());
        return server::GetFormat(*backend->OpenSystem(), "ZEDuvo65", "PTCI08");
    }

    testsupport::TempDir dir_;
    testsupport::ScopedEnv registry_{"QVR_REGISTRY", dir_.file("demo/registry.ini")};
};

TEST_F(LayoutVerbTest, AStoredLayoutIsWhatTheServerServesAndShows) {
    const std::string file = File("layout.xml", kLayout);
    const auto check = Qv({"layout", "check", file});
    EXPECT_EQ(check.status, tools::kOk) << check.err;
    EXPECT_THAT(check.out, HasSubstr("1 component(s) and 1 grid section(s)"));

    // Company and program are given in lower case here, yet Served and show look them up by the
    // names in the document, so the tool must match them without regard to case.
    const auto store = Qv({"layout", "store", "zeduvo65", "ptci08", file});
    EXPECT_EQ(store.status, tools::kOk) << store.err;
    EXPECT_EQ(Served(), kLayout);
    // Show prints the stored document and then a newline; kLayout already ends in one, so the
    // expected output ends with two.
    EXPECT_EQ(Qv({"layout", "show", "ZEDuvo65", "PTCI08"}).out, std::string(kLayout) + "\n");

    EXPECT_EQ(Qv({"layout", "remove", "ZEDuvo65", "PTCI08"}).status, tools::kOk);
    // After remove the server answers with an empty text, and show fails instead of printing an
    // empty layout.
    EXPECT_EQ(Served(), "");
    EXPECT_EQ(Qv({"layout", "show", "ZEDuvo65", "PTCI08"}).status, tools::kFailed);
}

TEST_F(LayoutVerbTest, ADocumentTheWindowCannotReadIsRefusedBeforeItIsStored) {
    // A good layout is stored first, so that each refused store can be seen leaving it in place.
    ASSERT_EQ(Qv({"layout", "store", "ZEDuvo65", "PTCI08", File("good.xml", kLayout)}).status, tools::kOk);
    // The three unreadable documents are an unclosed element, an empty file, and a declared XML
    // document whose content holds raw high bytes.
    for (const std::string& content : {std::string("<MT_User><Components>"), std::string(""),
                                       std::string("<?xml version=\"1.0\"?><a>\xB5\xA5</a>")}) {
        const auto store = Qv({"layout", "store", "ZEDuvo65", "PTCI08", File("bad.xml", content)});
        EXPECT_EQ(store.status, tools::kFailed) << content;
        EXPECT_FALSE(store.err.empty());
        EXPECT_EQ(Served(), kLayout) << "the layout stored before stays";
    }
}

// A document that parses but sets what the window cannot take: refused by check and store with the
// element and why, and the layout stored before stays.
struct ImpossibleLayout {
    // Names the case both in the test name and in failure output.
    const char* label;
    // The text put between the MT_User tags of an otherwise valid document. Nothing wraps it, so
    // each case brings its own Components or gdHead element.
    std::string components;
    // A part of the error text that both check and store must write to stderr.
    std::string message;
};

// Lets gtest print a case by its label instead of as a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ImpossibleLayout& layout) {
    return out << layout.label;
}

class LayoutVerbImpossibleTest : public LayoutVerbTest,
                                 public testing::WithParamInterface<ImpossibleLayout> {};

TEST_P(LayoutVerbImpossibleTest, IsRefusedByCheckAndStore) {
    ASSERT_EQ(Qv({"layout", "store", "ZEDuvo65", "PTCI08", File("good.xml", kLayout)}).status, tools::kOk);
    // The document names ZEDuvo65 and PTCI08 itself, so check needs no program argument and store
    // sees a program that matches its own. Only the part between the MT_User tags differs from
    // case to case.
    const std::string file =
        File("bad.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MT_User CompanyID=\"ZEDuvo65\" ProgID=\"PTCI08\">" +
                 GetParam().components + "</MT_User>");
    // The same file goes through check first and then through store. Each must fail with the
    // case's message and print nothing to stdout.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"layout", "check", file},
          std::vector<std::string>{"layout", "store", "ZEDuvo65", "PTCI08", file}}) {
        const auto refused = Qv(command);
        EXPECT_EQ(refused.status, tools::kFailed) << command[1];
        EXPECT_THAT(refused.err, HasSubstr(GetParam().message)) << command[1];
        EXPECT_TRUE(refused.out.empty()) << refused.out;
    }
    EXPECT_EQ(Served(), kLayout) << "the layout stored before stays";
}

// The lambda turns each label into the test's name. Component, field and place names such as
// edMR003, MR003, Tail or tbsHead1 are checked against the PTCI08 window and its gdHead grid, as
// the messages show.
INSTANTIATE_TEST_SUITE_P(
    Documents, LayoutVerbImpossibleTest,
    testing::Values(
        ImpossibleLayout{"TextForAPosition",
                         "<Components><Component ID=\"edMR003\"><Top>abc</Top></Component></Components>",
                         "Component \"edMR003\" <Top>: \"abc\" is not an integer, which Top takes"},
        ImpossibleLayout{
            "APanelPlacedInsideItself",
            "<Components><Component ID=\"pnlFoot\"><Parent>Tail</Parent></Component></Components>",
            "Component \"pnlFoot\" <Parent>: \"Tail\" is \"pnlFoot\" or lies inside it"},
        ImpossibleLayout{
            "ThePagesOntoTheirOwnPage",
            "<Components><Component ID=\"pgHead\"><Parent>tbsHead1</Parent></Component></Components>",
            "Component \"pgHead\" <Parent>: \"tbsHead1\" is \"pgHead\" or lies inside it"},
        ImpossibleLayout{
            "ARenameOntoAnExistingComponent",
            "<Components><Component ID=\"edMR003\"><Name>edMR004</Name></Component></Components>",
            "Component \"edMR003\" <Name>: another component is named \"edMR004\" already"},
        ImpossibleLayout{
            "AComponentTheWindowLacks",
            "<Components><Component ID=\"edMR009\"><Visible>N</Visible></Component></Components>",
            "Component \"edMR009\": the window has no component of that name"},
        ImpossibleLayout{
            "APlaceThatIsNone",
            "<Components><Component ID=\"edMR003\"><Parent>单身</Parent></Component></Components>",
            "Component \"edMR003\" <Parent>: \"单身\" names neither Header, Tail nor a page"},
        ImpossibleLayout{"AColumnTheGridLacks",
                         "<gdHead><Field ID=\"MR009\"><DisplayLabel>名称</DisplayLabel></Field></gdHead>",
                         "gdHead Field \"MR009\": the grid has no field of that name"},
        ImpossibleLayout{"AColumnPositionThatIsNoNumber",
                         "<gdHead><Field ID=\"MR003\"><Index>2nd</Index></Field></gdHead>",
                         "gdHead Field \"MR003\" <Index>: \"2nd\" is not an integer"}),
    [](const auto& info) { return std::string(info.param.label); });

// Check reports every setting the window would skip, not only the first one. Top abc and Left x
// are both named and counted as 2, while Width 80 is an integer and is not counted. The document
// has a ProgID but no CompanyID, and the program is still taken from it.
TEST_F(LayoutVerbTest, EveryStepTheWindowWouldSkipIsToldAtOnce) {
    const auto check =
        Qv({"layout", "check",
            File("bad.xml",
                 "<MT_User ProgID=\"PTCI08\"><Components>"
                 "<Component ID=\"edMR003\"><Top>abc</Top><Left>x</Left><Width>80</Width></Component>"
                 "</Components></MT_User>")});
    EXPECT_EQ(check.status, tools::kFailed);
    EXPECT_THAT(check.err, HasSubstr("<Top>"));
    EXPECT_THAT(check.err, HasSubstr("<Left>"));
    EXPECT_THAT(check.err, HasSubstr("the window of PTCI08 would skip 2 setting(s)"));
}

TEST_F(LayoutVerbTest, TheProgramComesFromTheDocumentOrTheCommand) {
    const std::string anonymous =
        File("anonymous.xml",
             "<MT_User><Components><Component ID=\"edMR003\"><Top>4</Top></Component>"
             "</Components></MT_User>");
    // A document without a ProgID takes its program from the optional last argument of check, in
    // any letter case.
    EXPECT_EQ(Qv({"layout", "check", anonymous, "ptci08"}).status, tools::kOk);
    const auto unnamed = Qv({"layout", "check", anonymous});
    EXPECT_EQ(unnamed.status, tools::kFailed);
    EXPECT_THAT(unnamed.err, HasSubstr("names no program"));

    // Store compares the document's ProgID with the program on the command line and refuses the
    // file when they differ.
    const auto other = Qv({"layout", "store", "ZEDuvo65", "PTCI09", File("layout.xml", kLayout)});
    EXPECT_EQ(other.status, tools::kFailed);
    EXPECT_THAT(other.err, HasSubstr("is the layout of PTCI08, not of PTCI09"));
    // A program named on the command line must have a known window, even when the document names
    // none.
    const auto unknown = Qv({"layout", "check", anonymous, "PTCI09"});
    EXPECT_EQ(unknown.status, tools::kFailed);
    EXPECT_THAT(unknown.err, HasSubstr("no window of program \"PTCI09\""));
}

// The showcase demo's stored layout, as show prints it, is fed back into check. Whatever the
// showcase seeds must pass the same rules as a user's file.
TEST_F(LayoutVerbTest, TheShowcaseLayoutPassesItsOwnCheck) {
    std::ostringstream out, err;
    tools::DemoInitOptions options{dir_.file("showcase"), false, {}};
    options.showcase = true;
    ASSERT_EQ(tools::InitDemo(options, out, err), tools::kOk) << err.str();
    // From here on QVR_REGISTRY points at the showcase installation, so show reads that layout and
    // not the one in the plain demo.
    const testsupport::ScopedEnv showcase{"QVR_REGISTRY", dir_.file("showcase/registry.ini")};
    const auto shown = Qv({"layout", "show", "ZEDuvo65", "PTCI08"});
    ASSERT_EQ(shown.status, tools::kOk) << shown.err;
    const auto check = Qv({"layout", "check", File("showcase.xml", shown.out)});
    EXPECT_EQ(check.status, tools::kOk) << check.err;
}

// A file declared as GB2312 is stored by its characters: the served layout must hold the label as
// the UTF-8 text the assertion names, not as the file's bytes.
TEST_F(LayoutVerbTest, AGbFileIsStoredAsItsCharacters) {
    const std::string gb =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><MT_User><Components>"
        "<Component ID=\"edMR003\"><DisplayLabel>\xC3\xFB\xB3\xC6</DisplayLabel>"
        "</Component></Components></MT_User>";
    ASSERT_EQ(Qv({"layout", "store", "ZEDuvo65", "PTCI08", File("gb.xml", gb)}).status, tools::kOk);
    EXPECT_THAT(Served(), HasSubstr("<DisplayLabel>名称</DisplayLabel>"));
}

TEST_F(LayoutVerbTest, CompaniesAndProgramsAreChecked) {
    const std::string file = File("layout.xml", kLayout);
    // An unknown company fails the run. A program name with a quote, or a store with no file, is
    // refused as bad arguments instead.
    EXPECT_EQ(Qv({"layout", "store", "NOSUCH", "PTCI08", file}).status, tools::kFailed);
    EXPECT_EQ(Qv({"layout", "store", "ZEDuvo65", "PT'08", file}).status, tools::kBadArguments);
    EXPECT_EQ(Qv({"layout", "store", "ZEDuvo65", "PTCI08"}).status, tools::kBadArguments);
    // A missing file is a failed run, not an argument error.
    EXPECT_EQ(Qv({"layout", "check", dir_.file("missing.xml")}).status, tools::kFailed);
}

}  // namespace
