/*
 * Tests the edit mask on its own, without a control: parsing a mask string, laying text into its
 * input positions, and the typing and erasing steps that move a caret and selection passed by
 * reference. Each mask string has three ";"-separated parts, the character pattern, a middle field
 * ("1" in every mask here) and the blank shown in empty positions.
 */
#include <gtest/gtest.h>

#include "platform/vcl/EditMask.h"

using namespace platform;

TEST(EditMask, FormatLaysTextIntoTheInputPositions) {
    const EditMask date("9999/99/99;1; ");
    EXPECT_EQ(date.EmptyText(), "    /  /  ");
    EXPECT_EQ(date.Format("2004/12/31"), "2004/12/31");
    EXPECT_EQ(date.Format("20041231"), "2004/12/31");
    // Text fills input positions in order while a "/" in the text matches the literal, so "2004/1"
    // fills six positions and leaves the rest blank.
    EXPECT_EQ(date.Format("2004/1"), "2004/1 /  ");
    // A letter cannot go in a "9" position, so "a" leaves a blank and the next digit fills the
    // following position: "20a4" gives "20 4".
    EXPECT_EQ(date.Format("20a4"), "20 4/  /  ");
    EXPECT_TRUE(date.IsEmptyText("    /  /  "));
    EXPECT_TRUE(date.IsEmptyText(""));
    EXPECT_FALSE(date.IsEmptyText("   1/  /  "));

    // The blank here is "_", and the leading "!" adds no position, giving "__:__".
    const EditMask time("!99:99;1;_");
    EXPECT_EQ(time.EmptyText(), "__:__");
    EXPECT_EQ(EditMask("\\A99;1;_").Format("A12"), "A12") << "an escaped literal";
    EXPECT_TRUE(EditMask("").Empty());
}

TEST(EditMask, TypingOverwritesInputPositionsAndSkipsLiterals) {
    const EditMask mask("99/99;1; ");
    std::string text = mask.EmptyText();
    // start and length are the caret and the selection length, and each Type call updates them.
    int32_t start = 0, length = static_cast<int32_t>(text.size());
    EXPECT_TRUE(mask.Type(text, start, length, '1'));
    EXPECT_EQ(text, "1 /  ") << "the selection was blanked first";
    EXPECT_TRUE(mask.Type(text, start, length, '2'));
    EXPECT_EQ(start, 3) << "the caret passed the literal";
    // The letter is refused in a digit position, leaving the text and the caret unchanged.
    EXPECT_FALSE(mask.Type(text, start, length, 'x'));
    EXPECT_TRUE(mask.Type(text, start, length, '3'));
    EXPECT_TRUE(mask.Type(text, start, length, '4'));
    EXPECT_FALSE(mask.Type(text, start, length, '5')) << "full";
    EXPECT_EQ(text, "12/34");

    start = 2;
    EXPECT_FALSE(mask.Type(text, start, length, '/'));
    EXPECT_EQ(start, 3) << "typing the literal steps over it";

    const EditMask any("CCC;1;_");
    std::string name = "___";
    start = 0;
    // An empty selection at position 0; even in an any-character position, a lone high byte is
    // refused.
    length = 0;
    EXPECT_TRUE(any.Type(name, start, length, 'a'));
    EXPECT_FALSE(any.Type(name, start, length, '\xB0')) << "a position holds one byte";
}

TEST(EditMask, ErasingBlanksPositions) {
    const EditMask mask("99/99;1; ");
    std::string text = "12/34";
    // Caret 3 sits right after "/", so backspace blanks the "2" at index 1 and sets start to 1.
    int32_t start = 3, length = 0;
    mask.Erase(text, start, length, false);
    EXPECT_EQ(text, "1 /34") << "backspace passes the literal";
    EXPECT_EQ(start, 1);
    start = 2;
    // Caret 2 sits on the literal, so delete blanks the "3" at index 3 and keeps start at 2.
    mask.Erase(text, start, length, true);
    EXPECT_EQ(text, "1 / 4") << "delete passes the literal";
    EXPECT_EQ(start, 2) << "and leaves the caret";
    start = 0;
    // A selection over all five characters blanks each input position and keeps the literal.
    length = 5;
    mask.Erase(text, start, length, true);
    EXPECT_EQ(text, "  /  ");
}
