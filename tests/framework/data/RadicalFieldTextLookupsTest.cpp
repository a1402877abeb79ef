// Codes typed into lookup fields: stored as typed or chosen in the lookup window as the system
// parameters say, with the window, table and conditions each handler passes.
#include "tests/framework/data/RadicalFieldTextTestSupport.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace framework::test {
namespace {

using platform::Variant;

/// Remembers the field whose control was asked to take the focus.
class FocusLink : public platform::TDataLink {
  public:
    // Set when a handler asks the data link to focus a field's control, which shows the code field
    // regains focus after a choice.
    platform::TField* focused = nullptr;

  protected:
    void FocusControl(platform::TField* field) override { focused = field; }
};

class LookupFieldTest : public FieldTextTest {
  protected:
    LookupFieldTest() : source_(nullptr) {
        // toDesign prefixes "d:", so a converted typed text is told apart from a value chosen in
        // the window, which is stored as is.
        host_.toDesign = [](const std::string& s) { return "d:" + s; };
        source_.SetDataSet(dataSet_.get());
        link_.SetDataSource(&source_);
    }

    static Variant Choice(const char* code) {
        // Builds a one-row answer: an array holding one array of a code and a name.
        return Variant::ArrayOf({Variant::ArrayOf({Variant(code), Variant("name")})});
    }
    /// The elements of a one-dimensional array as texts.
    static std::vector<std::string> Texts(const Variant& array) {
        std::vector<std::string> texts;
        for (int i = array.LowBound(1); i <= array.HighBound(1); ++i) texts.push_back(array[i].AsString());
        return texts;
    }

    platform::TField& code_ = Field("CODE");
    platform::TDataSource source_;
    FocusLink link_;
};

TEST_F(LookupFieldTest, ParameterOneStoresTheTypedCode) {
    // With every parameter at "1", each handler stores the typed code through toDesign and opens
    // no lookup.
    host_.sysParams = {{"SYS053", "1"}, {"SYS054", "1"}, {"SYS055", "1"}, {"SYS056", "1"}};
    handlers_.BarCodeFieldSetText(&code_, "I01");
    EXPECT_EQ(code_.AsString(), "d:I01");
    handlers_.CostFieldSetText(&code_, "A01");
    EXPECT_EQ(code_.AsString(), "d:A01");
    handlers_.CustomerFieldSetText(&code_, "C01");
    EXPECT_EQ(code_.AsString(), "d:C01");
    handlers_.ProviderFieldSetText(&code_, "P01", 70);
    EXPECT_EQ(code_.AsString(), "d:P01");
    EXPECT_TRUE(host_.lookups.empty());
}

TEST_F(LookupFieldTest, WindowsAndTablesByParameter) {
    struct Case {
        const char* param;
        const char* value;
        std::function<void(TFieldTextHandlers&, platform::TField*)> enter;
        std::string table;
        int32_t windowNo;
    };
    // Each parameter value picks the table and window number; ProviderFieldSetText's 70 becomes 71
    // under "2". Passing 80 and "INVMD" overrides the defaults.
    const Case cases[] = {
        {"SYS054", "2", [](auto& h, auto* f) { h.CustomerFieldSetText(f, "C01"); }, "COPMA", 62},
        {"SYS054", "", [](auto& h, auto* f) { h.CustomerFieldSetText(f, "C01"); }, "COPMA", 61},
        {"SYS055", "2", [](auto& h, auto* f) { h.ProviderFieldSetText(f, "P01", 70); }, "PURMA", 71},
        {"SYS055", "0", [](auto& h, auto* f) { h.ProviderFieldSetText(f, "P01", 70); }, "PURMA", 70},
        {"SYS053", "3", [](auto& h, auto* f) { h.BarCodeFieldSetText(f, "I01"); }, "INVMB", 63},
        {"SYS053", "2", [](auto& h, auto* f) { h.BarCodeFieldSetText(f, "I01"); }, "INVMB", 64},
        {"SYS053", "3", [](auto& h, auto* f) { h.BarCodeFieldSetText(f, "I01", {}, 80, "INVMD"); }, "INVMD",
         80},
        {"SYS056", "", [](auto& h, auto* f) { h.CostFieldSetText(f, "A01"); }, "ACTMA", 66},
        {"SYS056", "2", [](auto& h, auto* f) { h.CostFieldSetText(f, "A01"); }, "ACTMA", 67},
    };
    host_.lookupAnswer = Choice("X99");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + "=" + c.value);
        host_.sysParams = {{c.param, c.value}};
        host_.lookups.clear();
        code_.SetAsString("");
        link_.focused = nullptr;
        c.enter(handlers_, &code_);
        // Each case opens one lookup with flagA set and flagB clear. The chosen "X99" is stored
        // unconverted, and focus returns to the code field.
        ASSERT_EQ(host_.lookups.size(), 1u);
        EXPECT_EQ(host_.lookups[0].table, c.table);
        EXPECT_EQ(host_.lookups[0].windowNo, c.windowNo);
        EXPECT_TRUE(host_.lookups[0].flagA);
        EXPECT_FALSE(host_.lookups[0].flagB);
        EXPECT_EQ(code_.AsString(), "X99");
        EXPECT_EQ(link_.focused, &code_);
    }
}

TEST_F(LookupFieldTest, ItemCodesLookUpOnlyWhenTheParameterSaysSo) {
    // Under "0" no lookup opens and, unlike under "1", the field keeps its old value.
    host_.sysParams = {{"SYS053", "0"}};
    code_.SetAsString("OLD");
    handlers_.BarCodeFieldSetText(&code_, "I01");
    EXPECT_TRUE(host_.lookups.empty());
    EXPECT_EQ(code_.AsString(), "OLD");
}

// The typed text becomes the condition. A given array has its strings converted and its numbers
// passed as is, and a single string is converted.
TEST_F(LookupFieldTest, ConditionsCarryTheTypedText) {
    host_.sysParams = {{"SYS053", "3"}, {"SYS054", "2"}, {"SYS056", "3"}};
    handlers_.CustomerFieldSetText(&code_, "C01");
    handlers_.BarCodeFieldSetText(&code_, "I01");
    handlers_.CostFieldSetText(&code_, "A01", Variant::ArrayOf({Variant("x"), Variant(5), Variant(u"y")}));
    handlers_.CostFieldSetText(&code_, "A01", Variant("z"));
    ASSERT_EQ(host_.lookups.size(), 4u);
    EXPECT_EQ(Texts(host_.lookups[0].conditions), std::vector<std::string>{"d:C01"});
    EXPECT_EQ(Texts(host_.lookups[1].conditions), std::vector<std::string>{"d:I01"});
    EXPECT_EQ(Texts(host_.lookups[2].conditions), (std::vector<std::string>{"d:x", "5", "d:y"}));
    EXPECT_EQ(host_.lookups[3].conditions.AsString(), "d:z");
}

TEST_F(LookupFieldTest, NoChoiceKeepsTheTypedCode) {
    host_.sysParams = {{"SYS054", "2"}};
    // A null, a non-array, an empty array, a flat array and an array of an empty array all count
    // as no choice.
    const Variant answers[] = {
        Variant(),
        Variant(true),
        Variant::ArrayOf({}),
        Variant::ArrayOf({Variant("flat")}),
        Variant::ArrayOf({Variant::ArrayOf({})}),
    };
    for (const Variant& answer : answers) {
        host_.lookupAnswer = answer;
        code_.SetAsString("");
        handlers_.CustomerFieldSetText(&code_, "C01");
        EXPECT_EQ(code_.AsString(), "d:C01");
    }
}

TEST_F(LookupFieldTest, TwoDimensionalAnswerGivesItsFirstCell) {
    host_.sysParams = {{"SYS054", "2"}};
    // A 2 by 2 answer gives its element at [0,0].
    Variant answer = Variant::ArrayCreate({{0, 1}, {0, 1}});
    answer.PutElement({0, 0}, Variant("C07"));
    host_.lookupAnswer = answer;
    handlers_.CustomerFieldSetText(&code_, "C01");
    EXPECT_EQ(code_.AsString(), "C07");
}

// Empty text empties the field without opening a lookup.
TEST_F(LookupFieldTest, EmptyTextEmptiesTheField) {
    host_.sysParams = {{"SYS054", "2"}};
    code_.SetAsString("OLD");
    handlers_.CustomerFieldSetText(&code_, "");
    EXPECT_EQ(code_.AsString(), "");
    EXPECT_TRUE(host_.lookups.empty());
}

}  // namespace
}  // namespace framework::test
