// Handlers bound to fields by their published names, and the edit masks and number formats.
#include "tests/framework/data/RadicalFieldTextTestSupport.h"

#include "framework/data/RadicalEditMasks.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace framework::test {
namespace {

TEST_F(FieldTextTest, EveryPublishedNameBindsToOneEventOfTheField) {
    // The events are cleared each round, so a binding left from the previous name is never
    // counted.
    for (std::string_view name : TFieldTextHandlers::HandlerNames()) {
        SCOPED_TRACE(name);
        platform::TField& field = Field("NAME");
        field.OnGetText = platform::TMethod();
        field.OnSetText = platform::TMethod();
        field.OnValidate = platform::TMethod();
        // Each published name must bind exactly one of the three events, and the bound method must
        // equal FieldHandler(name).
        ASSERT_TRUE(handlers_.BindFieldHandler(field, name));
        const platform::TMethod bound[] = {field.OnGetText, field.OnSetText, field.OnValidate};
        const auto assigned =
            std::count_if(std::begin(bound), std::end(bound), [](auto& m) { return bool(m); });
        EXPECT_EQ(assigned, 1);
        for (const platform::TMethod& method : bound) {
            if (method) {
                EXPECT_EQ(method, handlers_.FieldHandler(name));
            }
        }
    }
}

TEST_F(FieldTextTest, BoundHandlersBelongToTheirOwner) {
    int dataModule = 0;
    // A handler set built with &dataModule binds methods whose Data is that pointer and whose Code
    // is the handler name. They therefore differ from the fixture handler set's method of the same
    // name.
    TFieldTextHandlers owned(host_, &dataModule);
    owned.BindFieldHandler(Field("D"), "DateFieldGetText");
    EXPECT_EQ(Field("D").OnGetText.Data(), &dataModule);
    EXPECT_EQ(Field("D").OnGetText.Code(), "DateFieldGetText");
    EXPECT_NE(Field("D").OnGetText, handlers_.FieldHandler("DateFieldGetText"));
}

TEST_F(FieldTextTest, UnknownNamesBindNothing) {
    // A misspelled name, a real handler that needs extra arguments, and a lowercased name all bind
    // nothing, so these names match case-sensitively.
    EXPECT_FALSE(handlers_.BindFieldHandler(Field("D"), "DateFieldGetTxt"));
    EXPECT_FALSE(handlers_.BindFieldHandler(Field("D"), "BarCodeFieldSetText")) << "needs its own arguments";
    EXPECT_FALSE(handlers_.FieldHandler("datefieldgettext"));
    EXPECT_FALSE(Field("D").OnGetText);
}

TEST(RadicalEditMasksTest, DateMasksFollowTheStyle) {
    struct Case {
        int style;
        const char* date;
        const char* yearMonth;
        const char* year;
    };
    // The ";1; " suffix keeps the literals in the text and blanks empty positions, as in VCL edit
    // masks. Styles 2 and 3 share masks, style 4 uses a two-digit year, and style 5 uses a
    // three-digit year.
    const Case cases[] = {
        {1, "9999/99/99;1; ", "9999/99;1; ", "9999;1; "}, {2, "99/99/9999;1; ", "99/9999;1; ", "9999;1; "},
        {3, "99/99/9999;1; ", "99/9999;1; ", "9999;1; "}, {4, "99/99/99;1; ", "99/99;1; ", "99;1; "},
        {5, "999/99/99;1; ", "999/99;1; ", "999;1; "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateFieldEditMask(c.style, "/"), c.date) << c.style;
        EXPECT_EQ(YMFieldEditMask(c.style, "/"), c.yearMonth) << c.style;
        EXPECT_EQ(YearFieldEditMask(c.style), c.year) << c.style;
    }
    EXPECT_EQ(MDFieldEditMask("-"), "99-99;1; ");
}

TEST(RadicalEditMasksTest, NumberDisplayFormats) {
    // 0 allows up to seven optional decimals, n gives n fixed zeros, 15 yields eleven, and -1
    // gives an empty format.
    EXPECT_EQ(NumberFieldDisplayFormat(0), "#,##0.#######");
    EXPECT_EQ(NumberFieldDisplayFormat(2), "#,##0.00");
    EXPECT_EQ(NumberFieldDisplayFormat(15), "#,##0.00000000000");
    EXPECT_EQ(NumberFieldDisplayFormat(-1), "");
}

/// The text an empty edit mask hands the entry handler: its literals, blanks elsewhere.
std::string EmptyMaskText(const std::string& mask) {
    // For example "9999/99/99;1; " becomes "    /  /  ".
    std::string text = mask.substr(0, mask.find(';'));
    for (char& c : text)
        if (c == '9' || c == '#') c = ' ';
    return text;
}

TEST_F(FieldTextTest, AnEmptyMaskStoresTheNeutralValue) {
    // In every style the blank mask text stores "" in the date and time fields, and "0" in the
    // seconds and percent fields.
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE(style);
        host_.style = style;
        const std::tuple<const char*, const char*, std::string, std::string> cases[] = {
            {"D", "DateFieldSetText", handlers_.DateFieldEditMask(), ""},
            {"DDATE", "DateFieldSetText", handlers_.DateFieldEditMask(), ""},
            {"YM", "YMFieldSetText", handlers_.YMFieldEditMask(), ""},
            {"MD", "MDFieldSetText", handlers_.MDFieldEditMask(), ""},
            {"TM", "TimeFieldSetText", TimeFieldEditMask(), ""},
            {"DAY", "DayFieldSetText", DayFieldEditMask(), ""},
            {"MON", "MonthFieldSetText", MonthFieldEditMask(), ""},
            {"SECS", "SecondFldSetText", SecondFieldEditMask(), "0"},
            {"PCT", "PercentFieldSetText", PercentFieldEditMask(), "0"},
        };
        for (const auto& [field, handler, mask, stored] : cases) {
            Bind(field, handler);
            EXPECT_EQ(Enter(field, EmptyMaskText(mask)), stored) << handler;
        }
    }
}

}  // namespace
}  // namespace framework::test
