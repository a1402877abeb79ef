// The form-layout document on a small window: each special tag, plain properties by kind, the
// grid section with its text-ordered positions, default texts, the lookups and the default text.
#include "framework/language/MTDoc.h"

#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/platform/db/DbTestSupport.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace framework {
namespace {

using namespace platform::literals;

// A window as the maintenance forms lay it out: header and footer panels around two pages, an edit
// and a user-defined list on the first page, a grid over a local dataset.
class LayoutForm {
  public:
    // Builds the window that the layout tests shape. The panels start hidden with height 0, so
    // placing a control on the footer visibly changes both.
    LayoutForm() : form(platform::Create<platform::TForm>(nullptr)), data(dbtest::MakeLocalDataSet()) {
        // The dataset outlives the form's data source, which lets go of it when the form is freed.
        form->SetName("frmLayout");
        // This designed caption is what the form's own Component entry replaces in the first tag
        // case.
        form->SetCaption("designed");
        const auto panel = [this](const char* name) {
            auto* created = new platform::TPanel(form);
            created->SetName(name);
            created->SetParent(form);
            created->SetHeight(0);
            created->SetVisible(false);
            return created;
        };
        pnlHead = panel("pnlHead");
        pnlFoot = panel("pnlFoot");
        pgHead = new platform::TPageControl(form);
        pgHead->SetName("pgHead");
        pgHead->SetParent(form);
        // Each page is owned by the form but shown on pgHead through SetPageControl, with the
        // given caption.
        const auto page = [this](const char* name, const std::string& caption) {
            auto* sheet = new platform::TTabSheet(form);
            sheet->SetName(name);
            sheet->SetPageControl(pgHead);
            sheet->SetCaption(caption);
            return sheet;
        };
        tbsHead1 = page("tbsHead1", "详细字段"_gb);
        tbsHead2 = page("tbsHead2", "其他"_gb);
        // Its caption equals tbsHead2's name, so a Parent of tbsHead2 matches two pages; the tag
        // cases show that the later page wins.
        tbsHead3 = page("tbsHead3", "tbsHead2");

        // The dataset is created before the data source and the bound controls reach its fields.
        data->CreateDataSet();
        source = new platform::TDataSource(form);
        source->SetName("dsLayout");
        source->SetDataSet(data.get());
        edCODE = new platform::TDBEdit(form);
        edCODE->SetName("edCODE");
        edCODE->SetParent(tbsHead1);
        // Top 100 is the value kept when a Top setting fails, and height 21 sizes the footer in
        // the Tail case.
        edCODE->SetBounds(60, 100, 80, 21);
        cboUDF01 = new platform::TwwDBComboBox(form);
        cboUDF01->SetName("cboUDF01");
        cboUDF01->SetParent(tbsHead1);
        cboUDF01->SetBounds(60, 40, 80, 21);
        // Bound to NAME, so a default text for this list is written to that field.
        cboUDF01->SetDataSource(source);
        cboUDF01->SetDataField("NAME");
        gdHead = new platform::TDBGrid(form);
        gdHead->SetName("gdHead");
        gdHead->SetParent(tbsHead2);
        // The grid shares the form's dataset, so a grid section's settings land on that dataset's
        // fields.
        gdHead->SetDataSource(source);
    }

    // The body frees the form while `data` is still alive; the member is destroyed only after the
    // body ends.
    ~LayoutForm() { platform::Free(form); }

    platform::TForm* form;
    std::unique_ptr<platform::TClientDataSet> data;
    platform::TPanel* pnlHead;
    platform::TPanel* pnlFoot;
    platform::TPageControl* pgHead;
    platform::TTabSheet* tbsHead1;
    platform::TTabSheet* tbsHead2;
    platform::TTabSheet* tbsHead3;
    platform::TDataSource* source;
    platform::TDBEdit* edCODE;
    platform::TwwDBComboBox* cboUDF01;
    platform::TDBGrid* gdHead;
};

// Wraps the given elements in the layout document's root element, behind a GB2312 declaration.
std::string Layout(const std::string& inside) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?><MT_User CompanyID=\"ZEDuvo65\" ProgID=\"PTCI08\">" +
           inside + "</MT_User>";
}

// A Components list holding one entry for the component `id`.
std::string Component(const std::string& id, const std::string& settings) {
    return "<Components><Component ID=\"" + id + "\">" + settings + "</Component></Components>";
}

class MTDocTest : public HeadlessTest {
  protected:
    // Keeps the document in doc_, so a test can go on to apply its grid layout or default texts.
    void Apply(const std::string& text) {
        doc_ = std::make_unique<TMT_Doc>(text);
        doc_->ApplyToForm(*view_.form);
    }

    LayoutForm view_;
    std::unique_ptr<TMT_Doc> doc_;
};

struct TagCase {
    const char* label;
    std::string id;
    std::string settings;
    // Run against the window after the document is applied; true means the setting took effect.
    std::function<bool(const LayoutForm&)> holds;
};

class MTDocTagTest : public MTDocTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(MTDocTagTest, TheSettingShapesTheForm) {
    Apply(Layout(Component(GetParam().id, GetParam().settings)));
    EXPECT_TRUE(GetParam().holds(view_));
}

INSTANTIATE_TEST_SUITE_P(
    Tags, MTDocTagTest,
    ::testing::Values(
        TagCase{"TheFormsOwnEntry", "frmLayout", "<Caption>customised</Caption>",
                [](const LayoutForm& v) { return v.form->Caption() == "customised"; }},
        TagCase{"VisibleNHides", "edCODE", "<Visible>N</Visible>",
                [](const LayoutForm& v) { return !v.edCODE->Visible(); }},
        TagCase{"VisibleEmptyShows", "edCODE", "<Visible>N</Visible><Visible></Visible>",
                [](const LayoutForm& v) { return v.edCODE->Visible(); }},
        TagCase{"VisibleFalseWordHides", "edCODE", "<Visible>false</Visible>",
                [](const LayoutForm& v) { return !v.edCODE->Visible(); }},
        TagCase{"IntegerProperty", "edCODE", "<Width>150</Width>",
                [](const LayoutForm& v) { return v.edCODE->Width() == 150; }},
        TagCase{"DCVisibleHidesATabNotItsControls", "tbsHead1", "<DCVisible>0</DCVisible>",
                [](const LayoutForm& v) { return !v.tbsHead1->TabVisible() && v.edCODE->Visible(); }},
        TagCase{"DCVisibleOnAControl", "edCODE", "<DCVisible>F</DCVisible>",
                [](const LayoutForm& v) { return !v.edCODE->Visible(); }},
        TagCase{"ParentTailShowsTheFooterAroundTheControl", "edCODE", "<Parent>Tail</Parent><Top>4</Top>",
                [](const LayoutForm& v) {
                    // The footer's height is top 4 plus the control's 21 plus 4 again, which is
                    // 29.
                    return v.edCODE->Parent() == v.pnlFoot && v.pnlFoot->Visible() &&
                           v.pnlFoot->Height() == 4 + 21 + 4;
                }},
        TagCase{"ParentInChineseIsTheHeader", "edCODE", "<Parent>单头</Parent>"_gb,
                [](const LayoutForm& v) { return v.edCODE->Parent() == v.pnlHead && v.pnlHead->Visible(); }},
        TagCase{"ParentByPageCaption", "edCODE", "<Parent>其他</Parent>"_gb,
                [](const LayoutForm& v) { return v.edCODE->Parent() == v.tbsHead2; }},
        TagCase{"TheLaterPageWinsNameAgainstCaption", "edCODE", "<Parent>tbsHead2</Parent>",
                [](const LayoutForm& v) { return v.edCODE->Parent() == v.tbsHead3; }},
        TagCase{"ParentNamingNothingStays", "edCODE", "<Parent>nowhere</Parent>",
                [](const LayoutForm& v) { return v.edCODE->Parent() == v.tbsHead1; }},
        TagCase{"ItemsOfAUserDefinedList", "cboUDF01", "<Items>A&#9;Alpha\nB&#9;Beta</Items>",
                [](const LayoutForm& v) {
                    // &#9; becomes a tab and each line an item, so the second item reads B, a tab,
                    // then Beta.
                    return v.cboUDF01->Items()->Count() == 2 && v.cboUDF01->Items()->Strings(1) == "B\tBeta";
                }},
        TagCase{"AnUnknownPropertyIsIgnored", "edCODE", "<NoSuchThing>1</NoSuchThing>",
                [](const LayoutForm& v) { return v.edCODE->Visible(); }},
        TagCase{"AnUnknownComponentIsSkipped", "edNothing", "<Visible>N</Visible>",
                [](const LayoutForm& v) { return v.edCODE->Visible(); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MTDocTest, DisplayLabelAlsoSetsTheCaption) {
    // A panel added for this case alone, carrying the caption that DisplayLabel sets.
    auto* label = new platform::TPanel(view_.form);
    label->SetName("pnlNote");
    Apply(Layout(Component("pnlNote", "<DisplayLabel>备注</DisplayLabel>"_gb)));
    EXPECT_EQ(label->Caption(), "备注"_gb);
}

TEST_F(MTDocTest, AnIntegerThatIsNoNumberReachesTheCaller) {
    doc_ = std::make_unique<TMT_Doc>(Layout(Component("edCODE", "<Width>wide</Width>")));
    // Without a handler, the conversion error for the Width value wide is thrown to the caller.
    EXPECT_THROW(doc_->ApplyToForm(*view_.form), platform::EConvertError);
}

TEST_F(MTDocTest, WithAHandlerEveryFailingSettingIsSkippedAndTheOthersApply) {
    doc_ = std::make_unique<TMT_Doc>(
        Layout("<Components>"
               "<Component ID=\"edCODE\"><Top>abc</Top><Width>150</Width></Component>"
               "<Component ID=\"pnlHead\"><Parent>Header</Parent><Caption>head</Caption></Component>"
               "<Component ID=\"cboUDF01\"><Name>edCODE</Name><Parent>Tail</Parent></Component>"
               "</Components>"));
    std::vector<LayoutProblem> skipped;
    // With a handler, each failing setting is reported and skipped, and the rest of its component
    // still applies.
    doc_->ApplyToForm(*view_.form, [&skipped](const LayoutProblem& problem) { skipped.push_back(problem); });

    EXPECT_EQ(view_.edCODE->Top(), 100) << "the top it was designed with";
    EXPECT_EQ(view_.edCODE->Width(), 150);
    // Parent Header would put the header panel inside itself, so the panel stays on the form.
    EXPECT_EQ(view_.pnlHead->Parent(), view_.form);
    EXPECT_EQ(view_.pnlHead->Caption(), "head");
    // The rename onto edCODE's name is refused, but the Parent Tail setting after it still moves
    // the list.
    EXPECT_EQ(view_.cboUDF01->Name(), "cboUDF01");
    EXPECT_EQ(view_.cboUDF01->Parent(), view_.pnlFoot);
    // Problems arrive in document order, each naming its component and tag.
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].where, "Component \"edCODE\" <Top>");
    EXPECT_EQ(skipped[1].where, "Component \"pnlHead\" <Parent>");
    EXPECT_EQ(skipped[2].where, "Component \"cboUDF01\" <Name>");
}

// Each document refused with the one step the window would skip: the element and why.
struct RefusedCase {
    const char* label;
    std::string inside;
    std::string where;
    std::string why;
};

// Lets the test framework print a case by its label.
std::ostream& operator<<(std::ostream& out, const RefusedCase& refused) {
    return out << refused.label;
}

class MTDocRefusedTest : public MTDocTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(MTDocRefusedTest, CheckingNamesTheStepAndWhy) {
    TMT_Doc doc(Layout(GetParam().inside));
    // CheckOn collects problems instead of throwing. Each document here yields exactly one, and
    // only part of its reason text is compared.
    const std::vector<LayoutProblem> problems = doc.CheckOn(*view_.form);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].where, GetParam().where);
    EXPECT_NE(problems[0].why.find(GetParam().why), std::string::npos) << problems[0].why;
}

// The rename cases show that names compare without regard to case, since FRMLAYOUT clashes with
// frmLayout, and that a text such as 2nd is refused as a name. pgHead cannot go onto tbsHead1,
// which sits on pgHead itself.
INSTANTIATE_TEST_SUITE_P(
    Steps, MTDocRefusedTest,
    ::testing::Values(RefusedCase{"TextForAnInteger", Component("edCODE", "<Top>abc</Top>"),
                                  "Component \"edCODE\" <Top>", "\"abc\" is not an integer"},
                      RefusedCase{"FractionForAnInteger", Component("edCODE", "<Width>1.5</Width>"),
                                  "Component \"edCODE\" <Width>", "is not an integer"},
                      RefusedCase{"APanelInsideItself", Component("pnlHead", "<Parent>Header</Parent>"),
                                  "Component \"pnlHead\" <Parent>", "inside itself"},
                      RefusedCase{"PagesOntoTheirOwnPage", Component("pgHead", "<Parent>tbsHead1</Parent>"),
                                  "Component \"pgHead\" <Parent>", "inside itself"},
                      RefusedCase{"TheFormOntoItsFooter", Component("frmLayout", "<Parent>Tail</Parent>"),
                                  "Component \"frmLayout\" <Parent>", "inside itself"},
                      RefusedCase{"APlaceThatIsNone", Component("edCODE", "<Parent>nowhere</Parent>"),
                                  "Component \"edCODE\" <Parent>", "names neither Header, Tail nor a page"},
                      RefusedCase{"PlacingWhatIsNoControl", Component("dsLayout", "<Parent>Tail</Parent>"),
                                  "Component \"dsLayout\" <Parent>", "is no control"},
                      RefusedCase{"ARenameOntoAComponent", Component("edCODE", "<Name>cboUDF01</Name>"),
                                  "Component \"edCODE\" <Name>", "named \"cboUDF01\" already"},
                      RefusedCase{"ARenameOntoTheForm", Component("edCODE", "<Name>FRMLAYOUT</Name>"),
                                  "Component \"edCODE\" <Name>", "already"},
                      RefusedCase{"ARenameToNoName", Component("edCODE", "<Name>2nd</Name>"),
                                  "Component \"edCODE\" <Name>", "\"2nd\" is no component name"},
                      RefusedCase{"AnEmptyName", Component("edCODE", "<Name></Name>"),
                                  "Component \"edCODE\" <Name>", "is no component name"},
                      RefusedCase{"AComponentTheFormLacks", Component("edNothing", "<Visible>N</Visible>"),
                                  "Component \"edNothing\"", "no component of that name"},
                      RefusedCase{"AFieldPositionThatIsNoNumber",
                                  "<gdHead><Field ID=\"CODE\"><Index>first</Index></Field></gdHead>",
                                  "gdHead Field \"CODE\" <Index>", "\"first\" is not an integer"},
                      RefusedCase{"AFieldTheGridLacks",
                                  "<gdHead><Field ID=\"NOSUCH\"><Visible>N</Visible></Field></gdHead>",
                                  "gdHead Field \"NOSUCH\"", "no field of that name"},
                      RefusedCase{"ASectionOfNoGrid",
                                  "<gdHaed><Field ID=\"CODE\"><Visible>N</Visible></Field></gdHaed>",
                                  "gdHaed", "no grid of that name"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each kind of setting appears once, every one valid for this window.
TEST_F(MTDocTest, AGoodDocumentChecksWithoutAProblem) {
    TMT_Doc doc(Layout(
        "<Components>"
        "<Component ID=\"frmLayout\"><Caption>customised</Caption></Component>"
        "<Component "
        "ID=\"edCODE\"><Top>4</Top><Visible>N</Visible><Parent>Tail</Parent><NoSuchThing>1</NoSuchThing>"
        "<Required>-1</Required><DataSource>INVMB</DataSource><Name>edKind</Name></Component>"
        "<Component ID=\"edKind\"><Width>99</Width><Parent>其他</Parent></Component>"
        "<Component ID=\"tbsHead1\"><DCVisible>0</DCVisible></Component>"
        "<Component "
        "ID=\"cboUDF01\"><Items>A&#9;Alpha</Items><DEFAULTTEXT>A</DEFAULTTEXT><Parent>Header</Parent>"
        "</Component>"
        "</Components>"
        "<gdHead><Field ID=\"NAME\"><DisplayLabel>名称</DisplayLabel><Index>0</Index></Field></gdHead>"
        "<Lookups><Setting>kept for the lookups</Setting></Lookups>"_gb));
    // Checking applies the changes as it goes. Unknown tags, Required, DataSource, DEFAULTTEXT and
    // the Lookups section raise no problem.
    EXPECT_EQ(doc.CheckOn(*view_.form), std::vector<LayoutProblem>{});
    EXPECT_EQ(view_.edCODE->Name(), "edKind") << "a rename to a free name applies, and later entries use it";
    // The later entry found the control under its new name edKind and set its width.
    EXPECT_EQ(view_.edCODE->Width(), 99);
}

TEST_F(MTDocTest, GridSectionsRelabelAndReorderInTextOrder) {
    Apply(
        Layout("<gdHead>"
               "<Field ID=\"CODE\"><Index>2</Index></Field>"
               "<Field ID=\"NAME\"><DisplayLabel>名称</DisplayLabel><Index>10</Index></Field>"
               "<Field ID=\"QTY\"><Visible>N</Visible></Field>"
               "</gdHead>"_gb));
    // The grid layout is applied by its own call, separate from ApplyToForm, for the grid it
    // names.
    doc_->ApplyGridLayout(*view_.gdHead);
    platform::TClientDataSet& data = *view_.data;
    // "10" sorts before "2": NAME goes to 10 (clamped to the last place) first, then CODE to 2.
    EXPECT_EQ(data.FieldByName("NAME")->DisplayLabel(), "名称"_gb);
    EXPECT_FALSE(data.FieldByName("QTY")->Visible());
    EXPECT_EQ(data.FieldByName("CODE")->Index(), 2);
    EXPECT_EQ(data.FieldByName("NAME")->Index(), 3);
}

TEST_F(MTDocTest, AGridWithoutASectionKeepsItsColumns) {
    // Only a section named after the grid applies, so gdOther leaves gdHead's field order alone.
    Apply(Layout("<gdOther><Field ID=\"CODE\"><Index>3</Index></Field></gdOther>"));
    doc_->ApplyGridLayout(*view_.gdHead);
    EXPECT_EQ(view_.data->FieldByName("CODE")->Index(), 0);
}

TEST_F(MTDocTest, DefaultTextsGoToTheFieldsOfShownLists) {
    // Only the upper-case DEFAULTTEXT with a value produces a write; the second, lower-case and
    // empty entry adds none.
    Apply(Layout(Component("cboUDF01", "<DEFAULTTEXT>North</DEFAULTTEXT><defaulttext></defaulttext>")));
    std::vector<std::string> written;
    const FieldTextWriter write = [&written](platform::TField& field, const std::string& text) {
        written.push_back(field.FieldName() + "=" + text);
    };
    // The writer receives the field bound to each shown list, together with its text.
    doc_->ApplyDefaultTexts(*view_.form, write);
    EXPECT_EQ(written, std::vector<std::string>{"NAME=North"});

    written.clear();
    // Moving the list to left -1000 takes it out of view.
    view_.cboUDF01->SetLeft(-1000);
    doc_->ApplyDefaultTexts(*view_.form, write);
    EXPECT_TRUE(written.empty()) << "a list moved out of sight takes no default";
}

// None of these components is on the window; the lookups read only the document.
TEST_F(MTDocTest, LookupsAnswerSettingsAndRequiredNames) {
    doc_ = std::make_unique<TMT_Doc>(
        Layout("<Components>"
               "<Component ID=\"edMR002\"><Required>-1</Required><DataSource>INVMB</DataSource></Component>"
               "<Component ID=\"edMR003\"><Required>-1</Required></Component>"
               "<Component ID=\"edMR004\"><Required>0</Required></Component>"
               "<Component ID=\"it's\"><RefFileID>A-B</RefFileID></Component>"
               "</Components>"
               "<gdHead><Field ID=\"MR003\"><F2Field>MB002</F2Field></Field></gdHead>"));
    // The query selects components whose Required is -1. Their IDs come back joined by commas in
    // document order, with edMR002 given as MR002.
    EXPECT_EQ(doc_->GetIdList("Components/*[Required='-1']"), "MR002,MR003");
    EXPECT_EQ(doc_->GetComponentSetting("edMR002", "DataSource"), "INVMB");
    // An ID holding an apostrophe is still found.
    EXPECT_EQ(doc_->GetComponentSetting("it's", "RefFileID"), "A-B");
    // A missing tag or component gives an empty string, and so does a field asked of another grid.
    EXPECT_EQ(doc_->GetComponentSetting("edMR003", "DataSource"), "");
    EXPECT_EQ(doc_->GetComponentSetting("edNone", "DataSource"), "");
    EXPECT_EQ(doc_->GetFieldSetting("gdHead", "MR003", "F2Field"), "MB002");
    EXPECT_EQ(doc_->GetFieldSetting("gdBody", "MR003", "F2Field"), "");
}

TEST_F(MTDocTest, TheDefaultDocumentHoldsAnEmptyComponentsList) {
    TMT_Doc empty;
    // A document made without text still has a root element and an empty Components list.
    ASSERT_TRUE(empty.Root());
    EXPECT_EQ(empty.Root().NodeName(), "MT_User");
    EXPECT_EQ(empty.Root().GetAttribute("CompanyID"), "");
    EXPECT_TRUE(empty.Components());
    EXPECT_TRUE(empty.Components().ChildNodes().empty());
    // The default text carries a marker string that the test looks for.
    EXPECT_NE(empty.Document().Xml().find("VarnelERP"), std::string::npos);
}

TEST_F(MTDocTest, AMissingComponentsListIsAdded) {
    // This text has a root but no Components element, so construction adds one under the root.
    TMT_Doc doc(Layout(""));
    EXPECT_EQ(doc.Components().NodeName(), "Components");
    EXPECT_EQ(doc.Components().ParentNode(), doc.Root());
}

TEST_F(MTDocTest, AnUnparsableTextFailsTheCreation) {
    // An unclosed element and an empty text both fail to parse and throw.
    EXPECT_THROW(TMT_Doc("<MT_User><Components>"), ELayoutDocError);
    EXPECT_THROW(TMT_Doc(""), ELayoutDocError);
}

TEST_F(MTDocTest, TheDeclaredEncodingIsIgnoredForTheTextArrivesAsGb) {
    // The declaration names UTF-8, yet the caption is taken as the GB bytes it was given.
    Apply("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MT_User>" +
          Component("frmLayout", "<Caption>颜色</Caption>"_gb) + "</MT_User>");
    EXPECT_EQ(view_.form->Caption(), "颜色"_gb);
}

struct FalseTextCase {
    const char* text;
    bool isFalse;
};

// Upper- and lower-case letters both count. ALS counts as false, while the empty text, Y, -1 and
// NO do not.
TEST(LayoutBooleanTest, FalseTextsAreThoseInsideTheFalseList) {
    for (const FalseTextCase& c :
         {FalseTextCase{"N", true}, FalseTextCase{"n", true}, FalseTextCase{"FALSE", true},
          FalseTextCase{"f", true}, FalseTextCase{"0", true}, FalseTextCase{"ALS", true},
          FalseTextCase{"", false}, FalseTextCase{"Y", false}, FalseTextCase{"-1", false},
          FalseTextCase{"NO", false}})
        EXPECT_EQ(IsFalseLayoutText(c.text), c.isFalse) << "\"" << c.text << "\"";
}

}  // namespace
}  // namespace framework
