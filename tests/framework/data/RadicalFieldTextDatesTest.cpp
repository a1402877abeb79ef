// Dates in the five date styles: typed texts of every shape into compact string fields and date
// fields, what each stored form shows, and the check of written values.
#include "tests/framework/data/RadicalFieldTextTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/Field.h"

namespace framework::test {
namespace {

using platform::EncodeDate;

struct DateEntry {
    int style;
    const char* separator;
    std::string typed;
    std::string stored;  ///< YYYYMMDD, "" for the neutral value, "E:" + code for a refused entry
};

// Styles 4 and 5 add 1911 to the typed year: 93 gives 2004 and 113 gives 2024. Separator "" takes
// the compact eight digits, and blanks around the parts are allowed.
const DateEntry kDateEntries[] = {
    {1, "/", "2004/03/07", "20040307"},
    {1, "/", " 2004 / 3 / 7 ", "20040307"},
    {2, "/", "03/07/2004", "20040307"},
    {3, "/", "07/03/2004", "20040307"},
    {4, "/", "93/3/7", "20040307"},
    {4, "/", "113/01/02", "20240102"},
    {5, "/", "093/03/07", "20040307"},
    {5, "/", "093/02/29", "20040229"},
    {1, "-", "2004-03-07", "20040307"},
    {1, "", "20040307", "20040307"},
    // Complete texts that name no date the system keeps.
    {1, "/", "2004/02/30", "E:000005"},
    {3, "/", "29/02/2005", "E:000005"},
    {1, "/", "2004/13/01", "E:000005"},
    {2, "/", "13/01/2004", "E:000005"},
    {1, "/", "1700/01/01", "E:000005"},
    {1, "/", "04/03/07", "E:000005"},
    {1, "/", "20041/03/07", "E:000005"},
    {1, "/", "2004/03/100", "E:000005"},
    {4, "/", "8100/01/01", "E:000005"},
    // Nothing usable typed: the field is emptied.
    {1, "/", "", ""},
    {1, "/", "    /  /  ", ""},
    {2, "/", "  /  /    ", ""},
    {1, "/", "abc", ""},
    {1, "/", "2004/03", ""},
    {1, "/", "2004/ab/07", ""},
    {1, "/", "-2004/03/07", ""},
    {1, "/", "2004/0/07", ""},
    {1, "-", "2004/03/07", ""},
};

// Each handler is bound to a string field D and a date field DDATE, so every entry is checked in
// both storage forms.
class DateFieldTest : public FieldTextTest {
  protected:
    DateFieldTest() {
        Bind("D", "DateFieldSetText");
        Bind("D", "DateFieldGetText");
        Bind("DDATE", "DateFieldSetText");
        Bind("DDATE", "DateFieldGetText");
    }
};

TEST_F(DateFieldTest, TypedTextsInEveryStyle) {
    for (const DateEntry& entry : kDateEntries) {
        SCOPED_TRACE("style " + std::to_string(entry.style) + " '" + entry.typed + "'");
        // The style and separator are read from the host at each entry, so changing them between
        // entries takes effect at once.
        host_.style = entry.style;
        host_.separator = entry.separator;
        // A value a refused entry must keep.
        Field("D").SetAsString("20000101");
        Field("DDATE").SetAsDateTime(EncodeDate(2000, 1, 1));
        // A refused entry yields "E:" plus its code while the old value stays. An entry with
        // nothing usable empties the field.
        EXPECT_EQ(Enter("D", entry.typed), entry.stored);
        EXPECT_EQ(Enter("DDATE", entry.typed), entry.stored);
    }
}

TEST_F(DateFieldTest, ShownInEveryStyle) {
    // The same date is shown in each style's order, with style 4 counting 2004 as 93.
    const std::pair<int, const char*> styles[] = {
        {1, "2004/03/07"}, {2, "03/07/2004"}, {3, "07/03/2004"}, {4, "93/03/07"}, {5, "093/03/07"}};
    Field("D").SetAsString("20040307");
    Field("DDATE").SetAsDateTime(EncodeDate(2004, 3, 7));
    for (const auto& [style, shown] : styles) {
        host_.style = style;
        EXPECT_EQ(Shown("D"), shown) << style;
        EXPECT_EQ(Shown("DDATE"), shown) << style;
        EXPECT_EQ(Field("D").Text(), shown) << "the edit text is the same";
    }
    host_.style = 1;
    // With a separator of "-/", only its first character goes between the parts.
    host_.separator = "-/";
    EXPECT_EQ(Shown("D"), "2004-03-07") << "only the first separator character is shown";
}

TEST_F(DateFieldTest, WhatShowsEmpty) {
    EXPECT_EQ(Shown("D"), "");
    EXPECT_EQ(Shown("DDATE"), "");
    // An empty value, an impossible day, seven digits and letters all show empty, as does a good
    // date under the unknown style 6.
    for (const char* stored : {"", "20040230", "2004037", "abcdefgh"}) {
        Field("D").SetAsString(stored);
        EXPECT_EQ(Shown("D"), "") << stored;
    }
    host_.style = 6;
    Field("D").SetAsString("20040307");
    EXPECT_EQ(Shown("D"), "");
}

TEST_F(DateFieldTest, EnteredDatesShowAsTyped) {
    host_.style = 4;
    // The parts are typed unpadded, yet stored as 20040307 and shown zero-padded as 93/03/07.
    Field("D").SetText("93/3/7");
    EXPECT_EQ(Field("D").AsString(), "20040307");
    EXPECT_EQ(Shown("D"), "93/03/07");
    Field("DDATE").SetText("93/3/7");
    EXPECT_EQ(Field("DDATE").AsDateTime(), EncodeDate(2004, 3, 7));
}

TEST_F(FieldTextTest, DateTimeShowsDateAndTime) {
    Bind("DT", "DateTimeFieldGetText");
    Bind("DTIME", "DateTimeFieldGetText");
    // The seventeen digits are date, hours, minutes, seconds and milliseconds, shown as
    // "13:05:09:123".
    Field("DT").SetAsString("20040307130509123");
    Field("DTIME").SetAsDateTime(EncodeDate(2004, 3, 7) + platform::EncodeTime(13, 5, 9, 123));
    host_.style = 3;
    EXPECT_EQ(Shown("DT"), "07/03/2004 13:05:09:123");
    EXPECT_EQ(Shown("DTIME"), "07/03/2004 13:05:09:123");

    Field("DT").SetAsString("20040307");
    EXPECT_EQ(Shown("DT"), "07/03/2004") << "an audit date written without its time";
    // Hour 25, a letter, or twelve digits instead of eight or seventeen all show empty.
    for (const char* stored : {"", "20040307250000000", "2004030713050912x", "200403071305"}) {
        Field("DT").SetAsString(stored);
        EXPECT_EQ(Shown("DT"), "") << stored;
    }
}

TEST_F(FieldTextTest, DateValidationChecksWrittenValues) {
    Bind("D", "DateFieldValidate");
    // 17530101 is the earliest accepted date and 17521231 is refused, while an empty value passes.
    // Each refusal reports 000005.
    const std::pair<const char*, const char*> cases[] = {
        {"20040229", "20040229"}, {"", ""},
        {"17530101", "17530101"}, {"20040230", "E:000005"},
        {"17521231", "E:000005"}, {"2004037", "E:000005"},
        {"0", "E:000005"},        {"abcdefgh", "E:000005"},
    };
    for (const auto& [value, outcome] : cases) EXPECT_EQ(Assign("D", value), outcome) << value;

    Bind("DDATE", "DateFieldValidate");
    host_.errors.clear();
    // On a date field the refusal throws EAbort and records the code in host_.errors.
    EXPECT_THROW(Field("DDATE").SetAsDateTime(EncodeDate(1700, 1, 1)), platform::EAbort);
    EXPECT_EQ(host_.errors, std::vector<std::string>{"000005"});
    EXPECT_NO_THROW(Field("DDATE").SetAsDateTime(EncodeDate(2004, 2, 29)));
}

TEST_F(FieldTextTest, DateValidationOnlyWhileEditing) {
    // Post ends editing, so the validator called directly on an impossible date reports nothing.
    Field("D").SetAsString("20040230");
    dataSet_->Post();
    handlers_.DateFieldValidate(&Field("D"));
    EXPECT_TRUE(host_.errors.empty());
}

}  // namespace
}  // namespace framework::test
