// Characters a code page lacks, carried by linked pairs of its user-defined area. The links live as long
// as the process, so every case uses characters of its own.
#include "platform/core/UserDefinedCharacters.h"

#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedArea.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

bool IsUserDefinedPair(unsigned codePage, std::string_view bytes) {
    return bytes.size() == 2 && UserDefinedPairToWide(codePage, static_cast<unsigned char>(bytes[0]),
                                                      static_cast<unsigned char>(bytes[1])) != 0;
}

TEST(UserDefinedCharactersTest, TypedCharactersTheCodePageLacksComeBackOnTheScreen) {
    const struct {
        unsigned codePage;
        std::u16string typed;
        size_t lackingAt;  ///< byte position of the one character the code page lacks
    } cases[] = {
        {950, u"王堃X", 2},            // 堃 is GB only
        {936, u"a\U0001F600b", 1},     // no code page holds 😀
        {936, u"\u00DF", 0},           // ß
        {950, u"\U00020000\u4E2D", 0}  // 𠀀 beyond the basic plane
    };
    for (const auto& c : cases) {
        const std::string typed = TypedText(c.codePage, c.typed);
        EXPECT_TRUE(IsUserDefinedPair(c.codePage, std::string_view(typed).substr(c.lackingAt, 2)))
            << WideToUtf8(c.typed);
        EXPECT_EQ(ShownText(c.codePage, typed), c.typed);
        // the same character keeps its pair
        EXPECT_EQ(TypedText(c.codePage, c.typed), typed);
    }
}

TEST(UserDefinedCharactersTest, CharactersTheCodePageHoldsKeepTheirCodes) {
    EXPECT_EQ(TypedText(936, u"中文?"), "\xD6\xD0\xCE\xC4?");
    EXPECT_EQ(TypedText(950, u"中\u20AC"), "\xA4\xA4\xA3\xE1");
    // an unpaired surrogate is no character: it stays '?'
    EXPECT_EQ(TypedText(936, std::u16string{u'x', char16_t{0xD800}}), "x?");
    // an unlinked private-use value shows as itself
    EXPECT_EQ(ShownText(950, "\xFE\xFE"), u"\uE310");
}

TEST(UserDefinedCharactersTest, ALinkServesEveryCodePageWhoseAreaHoldsIt) {
    // Linked for BIG5 first, at the top of BIG5's area, which GB's area does not reach.
    const std::optional<char16_t> forBig5 = LinkUserDefinedCharacter(950, U'\u5803');
    ASSERT_TRUE(forBig5);
    EXPECT_EQ(WideToUserDefinedPair(936, *forBig5), 0);
    const std::optional<char16_t> forGb = LinkUserDefinedCharacter(936, U'\u5803');
    ASSERT_TRUE(forGb);
    EXPECT_NE(WideToUserDefinedPair(936, *forGb), 0);
    EXPECT_EQ(LinkUserDefinedCharacter(950, U'\u5803'), forBig5);
    EXPECT_EQ(LinkedCharacter(*forBig5), U'\u5803');
    EXPECT_EQ(LinkedCharacter(*forGb), U'\u5803');
    EXPECT_EQ(LinkUserDefinedCharacter(437, U'\u5803'), std::nullopt);
}

TEST(UserDefinedCharactersTest, TheScreenIgnoresTheExtensionInForce) {
    // As the code-page fix does with the euro sign: A3 E1 becomes U+C122 for the programs.
    static constexpr CodePageExtension kFix{
        950,
        [](unsigned char lead, unsigned char trail) -> char16_t {
            return lead == 0xA3 && trail == 0xE1 ? 0xC122 : 0;
        },
        [](char16_t wide) -> uint16_t { return wide == 0xC122 ? 0xA3E1 : 0; }};
    SetCodePageExtension(&kFix);
    EXPECT_EQ(MultiByteToWide(950, "\xA3\xE1"), u"\uC122");
    EXPECT_EQ(ShownText(950, "\xA3\xE1"), u"\u20AC");
    EXPECT_EQ(TypedText(950, u"\u20AC"), "\xA3\xE1");
    SetCodePageExtension(nullptr);
}

TEST(UserDefinedCharactersTest, TextLeavingTheProcessTakesTheLinkedCharactersAlong) {
    const struct {
        unsigned codePage;
        std::u16string wide;
    } cases[] = {
        {936, u"\uD55C\uAD6D\uC5B4"},  // 한국어 written by another program
        {936, u"Stra\u00DFe?"},        // a question mark of its own stays one
        {950, u"\u582Ax\U0001F601"},   // 堃 and 😁 on BIG5
    };
    for (const auto& c : cases) {
        const std::string carried = WideToCarried(c.codePage, c.wide);
        EXPECT_EQ(std::count(carried.begin(), carried.end(), '?'),
                  std::count(c.wide.begin(), c.wide.end(), u'?'))
            << WideToUtf8(c.wide);
        EXPECT_EQ(CarriedToWide(c.codePage, carried), c.wide);
        // Seen on the screen alike, and typed back into the same pairs.
        EXPECT_EQ(ShownText(c.codePage, carried), c.wide);
        EXPECT_EQ(TypedText(c.codePage, c.wide), carried);
    }
}

TEST(UserDefinedCharactersTest, AGbFileHoldsALinkedCharacterInGb18030AndEveryOtherByteAsItWas) {
    const std::string linked = WideToCarried(936, u"\uD7A3");  // 힣, the last syllable
    ASSERT_EQ(linked.size(), 2u);
    // 中, the linked pair, x, a pair of the area nothing is linked to
    const std::string gb = "\xD6\xD0" + linked + "x\xFE\xFE";
    const std::string file = GbTextForFile(gb);
    const std::string code = WideToMultiByte(kCodePageGb18030, u"\uD7A3").value_or("");
    EXPECT_EQ(code.size(), 4u);
    EXPECT_EQ(file, "\xD6\xD0" + code + "x\xFE\xFE");
    EXPECT_EQ(MultiByteToWide(kCodePageGb18030, file.substr(0, 6)), u"\u4E2D\uD7A3");
    EXPECT_EQ(GbTextForFile("plain \xD6\xD0"), "plain \xD6\xD0");
}

TEST(UserDefinedCharactersTest, CharactersAndWideTextConvertBothWays) {
    const std::u16string wide = u"a\U0001F600\u4E2D";
    EXPECT_EQ(CharactersOf(wide), U"a\U0001F600\u4E2D");
    std::u16string back;
    for (char32_t character : CharactersOf(wide)) back += WideOf(character);
    EXPECT_EQ(back, wide);
}

}  // namespace
}  // namespace platform
