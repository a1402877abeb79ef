// Colour rules on the client: reading attribute texts and colour values, the contrast colour, the
// colour filter's where clause and which components a colour document yields.
#include "framework/display/libColormanage.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Panel.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

namespace framework::testing {
namespace {

using platform::TColor;

// Each case pairs an attribute text with a name; the expected values show the lookup reading from
// just after "name=" up to the next ";" or the end of the text, as with "msg" at the end giving
// "overdue", and a missing name or an empty text giving an empty string.
TEST(ColorAttributeTest, ReadsTheValueAfterTheFirstNameUpToTheNextSemicolon) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"bkcolor=65535;colorx=255;bold=Y;italic=N;msg=overdue", "bkcolor", "65535"},
        {"bkcolor=65535;colorx=255;bold=Y;italic=N;msg=overdue", "msg", "overdue"},
        {"bkcolor=65535;colorx=255;bold=Y;italic=N;msg=overdue", "italic", "N"},
        {"bkcolor=';colorx=255", "bkcolor", ""},  // a lone quote counts as empty
        {"bkcolor=';colorx=255", "colorx", "255"},
        {"colorx=255", "bold", ""},
        {"", "colorx", ""},
    };
    // All cases share one assertion, so the text and the name are streamed to show which case
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(ColorAttribute(c.text, c.name), c.value) << c.text << " / " << c.name;
}

TEST(ColorValueTest, ContrastAndNotationOfColours) {
    // Each expected contrast is the colour with all 24 bits inverted: 0x123456 XOR 0xFFFFFF gives
    // 0xEDCBA9, and 0x0000FF gives 0xFFFF00.
    const std::pair<TColor, TColor> contrasts[] = {
        {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x0000FF, 0xFFFF00}, {0x123456, 0xEDCBA9}};
    for (const auto& [color, contrast] : contrasts) EXPECT_EQ(ContrastColor(color), contrast) << color;

    // Decimal and "$"-prefixed hexadecimal texts are read, with surrounding blanks allowed:
    // "$FF00" gives 0xFF00 and " 65535 " gives 0xFFFF. A colour name or an empty text is refused.
    const std::tuple<const char*, bool, TColor> values[] = {{"255", true, 0xFF},
                                                            {"$FF00", true, 0xFF00},
                                                            {" 65535 ", true, 0xFFFF},
                                                            {"red", false, 7},
                                                            {"", false, 7}};
    for (const auto& [text, readable, expected] : values) {
        // Seeded with 7 so that the refused cases show ReadColorValue leaving its output untouched
        // when it returns false.
        TColor color = 7;
        EXPECT_EQ(ReadColorValue(text, color), readable) << text;
        EXPECT_EQ(color, expected) << text;
    }
}

TEST(ColorFilterWhereTest, CombinesTheTickedConditionsWithTheCurrentWhereClause) {
    // Only the last member, the tick, differs between the two calls; the first member is the text
    // that appears in the filter.
    const auto conditions = [](bool first, bool second) {
        return std::vector<TColorCondition>{{"MR003>0", "255", "", "positive", first},
                                            {"MR004='A'", "0", "65535", "kind A", second}};
    };
    struct Case {
        std::vector<TColorCondition> conditions;
        std::string where;
        std::string expected;
    };
    // From the expectations, each ticked condition is wrapped as " ( cond ) " and the wrapped
    // conditions are joined with "or". The set is then enclosed in "( )" and and-ed after the
    // current clause in parentheses. With none ticked, the clause comes back unchanged. A blank
    // clause gives the wrapped filter alone, without the outer "( )".
    const Case cases[] = {
        {conditions(true, true), "CMSMR.MR001='1'",
         "(CMSMR.MR001='1') and ( ( MR003>0 ) or  ( MR004='A' ) )"},
        {conditions(false, true), "CMSMR.MR001='1'", "(CMSMR.MR001='1') and ( ( MR004='A' ) )"},
        {conditions(false, false), "CMSMR.MR001='1'", "CMSMR.MR001='1'"},
        {conditions(true, false), "  ", " ( MR003>0 ) "},
        // A where clause that holds the filter already is not restricted twice.
        {conditions(true, false), "(X=1) and ( ( MR003>0 ) )", " ( MR003>0 ) "},
    };
    // "DEMO" is the company prefix; none of these conditions contains "$$", so the prefix has no
    // effect here.
    for (const Case& c : cases)
        EXPECT_EQ(ColorFilterWhere(c.conditions, c.where, "DEMO"), c.expected) << c.where;
}

TEST(ColorFilterWhereTest, TheCompanyPrefixReplacesEveryDollarPairInAnyCase) {
    // The expected output shows "$$ADMNH" becoming "DEMO..ADMNH": the prefix is followed by two
    // dots.
    const std::vector<TColorCondition> conditions = {
        {"MR001 IN (SELECT NH001 FROM $$ADMNH)", "", "", "", true}};
    EXPECT_EQ(ColorFilterWhere(conditions, "", "DEMO"), " ( MR001 IN (SELECT NH001 FROM DEMO..ADMNH) ) ");
}

TEST(ColorComponentsTest, OnlyEnabledComponentsOfTheSectionCount) {
    // The edit is created with the form as its owner and is named so that the document's edMR003
    // can be found on the form.
    platform::TForm form(nullptr);
    auto* edit = new platform::TEdit(&form);
    edit->SetName("edMR003");
    // Only edMR003 has a control on the form. The other head components differ in their enable
    // text ("y", "N", "Y") and in their name, and the count of two below pins down which of them
    // the constructor keeps.
    const std::string document =
        "<colormanager><head>"
        "<component name=\"edMR003\" enable=\"Y\"><condition value=\"MR003>0\" colorx=\"255\" bkcolor=\"\"/>"
        "<condition value=\"MR003&lt;0\" colorx=\"1\" bkcolor=\"2\" msg=\"minus\"/></component>"
        "<component name=\"edMR004\" enable=\"y\"/><component name=\"edMR005\" enable=\"N\"/>"
        "<component name=\"gdMissing\" enable=\"Y\"/>"
        "</head><body><component name=\"MR003\" enable=\"Y\"/></body></colormanager>";

    // The third argument chooses the section, so the body's MR003 is not read here.
    const TColorComponents head(form, document, "head");
    ASSERT_EQ(head.Items.size(), 2u);
    EXPECT_EQ(head.Items[0].Control, edit);
    ASSERT_EQ(head.Items[0].Conditions.size(), 2u);
    // The "&lt;" entity in the document must come back decoded as "<".
    EXPECT_EQ(head.Items[0].Conditions[1].Value, "MR003<0");
    EXPECT_EQ(head.Items[0].Conditions[1].Msg, "minus");
    // A condition without a msg attribute gives an empty message.
    EXPECT_EQ(head.Items[0].Conditions[0].Msg, "");
    EXPECT_EQ(head.Items[1].Control, nullptr) << "a control the form lacks is never coloured";

    const TColorComponents body(form, document, "body");
    ASSERT_EQ(body.Items.size(), 1u);
    // Body components are checked by their FieldName, not by a control.
    EXPECT_EQ(body.Items[0].FieldName, "MR003");

    // A truncated document must give no items; if the constructor threw instead, this check would
    // fail.
    EXPECT_TRUE(TColorComponents(form, "<colormanager><head>", "head").Items.empty());
}

// An edit on a white ground and a panel in the button face, coloured by one colour row.
class ApplyToControlsTest : public ::testing::Test {
  protected:
    // Sets the starting looks that SaveLooks captures and RestoreLooks must bring back. It also
    // gives the data set one string column per component, named after the control, so that one
    // colour row addresses each control by name.
    ApplyToControlsTest() {
        edit_->SetName("edMR003");
        edit_->SetColor(platform::clWhite);
        panel_->SetName("pnlMR004");
        panel_->SetColor(platform::clBtnFace);
        colors_->FieldDefs()->Add("edMR003", platform::ftString, 80);
        colors_->FieldDefs()->Add("pnlMR004", platform::ftString, 80);
        colors_->CreateDataSet();
        components_ = std::make_unique<TColorComponents>(
            form_,
            "<colormanager><head><component name=\"edMR003\" enable=\"Y\"/>"
            "<component name=\"pnlMR004\" enable=\"Y\"/></head></colormanager>",
            "head");
    }

    // SaveLooks runs before anything is applied so that RestoreLooks can undo the change. The row
    // is appended and posted so that it holds both attribute texts when ApplyToControls reads the
    // data set.
    void Apply(const std::string& editAttributes, const std::string& panelAttributes) {
        components_->SaveLooks();
        colors_->Append();
        colors_->FieldByName("edMR003")->SetAsString(editAttributes);
        colors_->FieldByName("pnlMR004")->SetAsString(panelAttributes);
        colors_->Post();
        components_->ApplyToControls(*colors_);
    }

    // Members are initialised in declaration order, so the form exists before the edit and panel
    // initialisers below take its address as owner.
    platform::TForm form_{nullptr};
    platform::TEdit* edit_ = new platform::TEdit(&form_);
    platform::TPanel* panel_ = new platform::TPanel(&form_);
    std::unique_ptr<platform::TClientDataSet> colors_ = std::make_unique<platform::TClientDataSet>(nullptr);
    std::unique_ptr<TColorComponents> components_;
};

// Edit: bkcolor 0 with colorx 0 is black on black, so the font takes the contrast, 0 XOR 0xFFFFFF,
// which is white, and bold still applies. Panel: its button-face ground is kept although bkcolor
// is 255, while font colour 65280 and italic are applied.
TEST_F(ApplyToControlsTest, BlackOnBlackTurnsToTheContrastAndAButtonFaceKeepsItsGround) {
    Apply("bkcolor=0;colorx=0;bold=Y", "bkcolor=255;colorx=65280;italic=Y");
    EXPECT_EQ(edit_->Color(), platform::clBlack);
    EXPECT_EQ(edit_->Font()->Color(), platform::clWhite);
    EXPECT_TRUE(edit_->Font()->Style().Contains(platform::fsBold));
    EXPECT_EQ(panel_->Color(), platform::clBtnFace);
    EXPECT_EQ(panel_->Font()->Color(), TColor{65280});
    EXPECT_TRUE(panel_->Font()->Style().Contains(platform::fsItalic));

    // RestoreLooks must bring back the white ground and the unbolded font that SaveLooks captured
    // in Apply.
    components_->RestoreLooks();
    EXPECT_EQ(edit_->Color(), platform::clWhite);
    EXPECT_FALSE(edit_->Font()->Style().Contains(platform::fsBold));
}

// The edit's "bkcolor='" counts as empty, so its white ground stays and only colorx 255 applies.
// The panel's "colorx=red" is not a number, and the expected values show both its ground and its
// font set to white.
TEST_F(ApplyToControlsTest, AnEmptyQuoteLeavesTheGroundAndAValueThatIsNoNumberBlanksTheControl) {
    Apply("bkcolor=';colorx=255", "colorx=red");
    EXPECT_EQ(edit_->Color(), platform::clWhite);
    EXPECT_EQ(edit_->Font()->Color(), TColor{255});
    EXPECT_EQ(panel_->Color(), platform::clWhite);
    EXPECT_EQ(panel_->Font()->Color(), platform::clWhite);
}

}  // namespace
}  // namespace framework::testing
