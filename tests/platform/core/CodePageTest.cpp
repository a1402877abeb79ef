/*
 * Checks conversion between multi-byte text in a numbered code page and UTF-16 through
 * MultiByteToWide and WideToMultiByte, whose optional result is empty for an unknown code page.
 * Parameterised suites pin down exact round trips, the rule that each undecodable byte sequence or
 * unmappable character becomes one '?', and the mapping of user-defined pairs to private-use
 * values. Long texts must convert exactly as their characters do one at a time, and every single
 * byte and pair of 936 and 950 must match iconv. Other tests cover the process code page read from
 * the QVR_ACP environment variable, UTF-8 decoding, two threads converting at once, and a
 * process-wide CodePageExtension that ScopedExtension installs and removes around a test.
 */
#include "platform/core/CodePage.h"

#include "platform/core/UserDefinedArea.h"
#include "platform/core/UserDefinedCharacters.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <thread>

namespace platform {
namespace {

using testsupport::ScopedEnv;
using namespace std::string_literals;

// One case for both directions: bytes is the multi-byte text in codePage and wide its UTF-16 form;
// being std::string and std::u16string, both can hold embedded NULs.
struct CodePageText {
    unsigned codePage;
    std::string bytes;
    std::u16string wide;
};

class LosslessConversion : public testing::TestWithParam<CodePageText> {};

// Each case must come back unchanged in both directions, so no case here may involve a '?'
// replacement; those live in the one-way suites below.
TEST_P(LosslessConversion, ConvertsBothWays) {
    const CodePageText& text = GetParam();
    EXPECT_EQ(MultiByteToWide(text.codePage, text.bytes), text.wide);
    EXPECT_EQ(WideToMultiByte(text.codePage, text.wide), text.bytes);
}

// 0x5C is also the ASCII backslash, so the two 0x5C cases check that such a trail byte stays
// inside its pair instead of decoding on its own. The "s" literals keep the embedded NUL, making
// "a\0b" three bytes, so conversion must not stop at the first zero byte.
INSTANTIATE_TEST_SUITE_P(CodePages, LosslessConversion,
                         testing::Values(CodePageText{936, "\xD6\xD0\xCE\xC4", u"中文"},
                                         CodePageText{950, "\xA4\xA4\xA4\xE5", u"中文"},
                                         // 0x5C as a trail byte
                                         CodePageText{950, "\xA5\x5C", u"功"},
                                         CodePageText{936, "\x81\x5C", u"乗"},
                                         CodePageText{437, "\x82", u"é"},
                                         CodePageText{65001, "\xE4\xB8\xAD", u"中"},
                                         CodePageText{936, "a\0b"s, u"a\0b"s}, CodePageText{936, "", u""}));

class InvalidMultiByte : public testing::TestWithParam<CodePageText> {};

// Only the byte-to-wide direction is checked, since a '?' produced here cannot convert back to the
// original bytes.
TEST_P(InvalidMultiByte, BecomesQuestionMarks) {
    EXPECT_EQ(MultiByteToWide(GetParam().codePage, GetParam().bytes), GetParam().wide);
}

// A lead byte joins the next byte only if that byte is a trail byte; otherwise the lead becomes
// one '?' and the next byte decodes by itself, so B0 followed by a blank gives "? ". A lead and
// trail with no character count as one '?', so 81 80 then 'x' gives "?x". Cut UTF-8 gives one '?'
// per leftover byte.
INSTANTIATE_TEST_SUITE_P(Sequences, InvalidMultiByte,
                         testing::Values(CodePageText{936, "\xFF", u"?"},
                                         // lone lead byte at the end
                                         CodePageText{936, "A\xB0", u"A?"},
                                         // a lead byte followed by no trail byte leaves the next byte alone
                                         CodePageText{936, "\xB0 B", u"? B"},
                                         CodePageText{936, "\xB0\0"s, u"?\0"s},
                                         CodePageText{936, "\xB0'", u"?'"},
                                         // a pair the code page does not define is one character
                                         CodePageText{950, "\x81\x80x", u"?x"},
                                         CodePageText{950, "\xA4\x40\x81", u"一?"},
                                         // cut UTF-8
                                         CodePageText{65001, "\xE4\xB8", u"??"}));

class UnmappableWide : public testing::TestWithParam<CodePageText> {};

// Each character the code page lacks becomes one '?' byte. A surrogate pair counts as one
// character, and each unpaired half, high or low, is its own '?', even in 65001.
TEST_P(UnmappableWide, BecomesQuestionMarks) {
    EXPECT_EQ(WideToMultiByte(GetParam().codePage, GetParam().wide), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Characters, UnmappableWide,
                         testing::Values(CodePageText{936, "a?b", u"a\u0E01b"}, CodePageText{437, "?", u"中"},
                                         // a surrogate pair is one character
                                         CodePageText{936, "?", u"\U0001F600"},
                                         CodePageText{936, "?x", std::u16string{char16_t{0xD800}, u'x'}},
                                         CodePageText{65001, "x?", std::u16string{u'x', char16_t{0xDC00}}},
                                         CodePageText{936, "?", std::u16string{char16_t{0xD800}}}));

// Wide text goes to iconv in long runs and only a refused character is handled on its own; the result
// must be what converting each character by itself gives.
struct RunText {
    // Returned by the name generator at the end of INSTANTIATE_TEST_SUITE_P, so each name must be
    // unique and made of letters, digits or underscores, as gtest requires.
    std::string name;
    unsigned codePage;
    std::u16string text;
};

// Concatenates times copies of piece, e.g. Repeated(u"ab", 3) is u"ababab", to make texts long
// enough to span many runs.
std::u16string Repeated(std::u16string_view piece, size_t times) {
    std::u16string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Reference result: CharactersOf splits the text into code points and WideOf turns each back into
// UTF-16, so every character, a surrogate pair included, is converted in its own call. value()
// throws std::bad_optional_access on an empty result, which fails the test.
std::string OneCharacterAtATime(unsigned codePage, std::u16string_view text) {
    std::string converted;
    for (char32_t character : CharactersOf(text))
        converted += WideToMultiByte(codePage, WideOf(character)).value();
    return converted;
}

class RunConversion : public testing::TestWithParam<RunText> {};

// A difference here shows that a run misjudged where a refused character starts or ends.
TEST_P(RunConversion, EqualsCharacterByCharacter) {
    EXPECT_EQ(WideToMultiByte(GetParam().codePage, GetParam().text),
              OneCharacterAtATime(GetParam().codePage, GetParam().text));
}

// None of these halves is paired: D800 is followed by 'b', DC00 follows 'b' rather than a high
// half, and DBFF is followed by '中' or by the end of the text.
const std::u16string kLoneSurrogates{u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}, char16_t{0xDBFF}};

// 堃 and 贸 are GB only, ß and 😀 in neither; U+E000 and U+F6B0 lie in the user-defined areas (the
// second only in BIG5's), U+F8FF in neither.
INSTANTIATE_TEST_SUITE_P(
    Texts, RunConversion,
    testing::Values(RunText{"GbMixed", 936, u"王堃贸易ß公司😀a\uE000b\uF6B0\uF8FF"},
                    RunText{"Big5Lacking", 950, u"王堃贸易公司ß😀中文\uE000\uF6B0\uF8FF"},
                    RunText{"OnlyLacking", 950, Repeated(u"堃贸ß", 3000)},
                    RunText{"UserDefinedOnly", 936, Repeated(u"\uE000\uE765\uE766", 2000)},
                    RunText{"LoneSurrogates", 936, kLoneSurrogates + Repeated(u"中", 10) + kLoneSurrogates},
                    RunText{"Oem", 437, u"é中\uE000x"},
                    // long texts cross the pieces handed to iconv, with a surrogate pair astride a border
                    RunText{"LongMixed", 950, Repeated(u"贸易公司 abc 王堃\uE000😀", 3000)},
                    RunText{"PairAstride", 936,
                            std::u16string(4095, u'a') + u"😀堃" + std::u16string(4095, u'b')},
                    RunText{"HighSurrogateAtBorder", 936,
                            std::u16string(4095, u'a') + kLoneSurrogates.substr(1, 1) + u"中"}),
    [](const testing::TestParamInfo<RunText>& info) { return info.param.name; });

// The listed values are consistent with counting pairs in order. For 936, AA A1 to AF FE is 6
// leads of 94 trails, which is 564 values, U+E000 to U+E233. The A1-A7 block has 96 trails per
// lead (0x40-0x7E and 0x80-0xA0), so starting at U+E4C6 it ends at U+E4C6 + 7·96 − 1 = U+E765.
struct UserDefinedPair {
    unsigned codePage;
    std::string pair;
    char16_t wide;
};

// For 950, each lead has 157 trails (0x40-0x7E and 0xA1-0xFE), so FA-FE spans U+E000 to U+E310.
// Each following block picks up where the previous one stopped: 81 40 starts at U+EEB8, and 13
// leads × 157 = 2041 values end at U+F6B0.
class UserDefinedArea : public testing::TestWithParam<UserDefinedPair> {};

// The "a" placed before the pair and after the wide value puts the user-defined character next to
// ordinary text in both directions, so it is checked inside a run and not only alone.
TEST_P(UserDefinedArea, PairsAndPrivateUseValuesConvertBothWays) {
    EXPECT_EQ(MultiByteToWide(GetParam().codePage, "a" + GetParam().pair),
              u"a" + std::u16string(1, GetParam().wide));
    EXPECT_EQ(WideToMultiByte(GetParam().codePage, std::u16string(1, GetParam().wide) + u"a"),
              GetParam().pair + "a");
}

// The first and last pair of every block, and the seam between two trail ranges.
INSTANTIATE_TEST_SUITE_P(
    Blocks, UserDefinedArea,
    testing::Values(UserDefinedPair{936, "\xAA\xA1", 0xE000}, UserDefinedPair{936, "\xAF\xFE", 0xE233},
                    UserDefinedPair{936, "\xF8\xA1", 0xE234}, UserDefinedPair{936, "\xFE\xFE", 0xE4C5},
                    UserDefinedPair{936, "\xA1\x40", 0xE4C6}, UserDefinedPair{936, "\xA1\x7E", 0xE504},
                    UserDefinedPair{936, "\xA1\x80", 0xE505}, UserDefinedPair{936, "\xA1\xA0", 0xE525},
                    UserDefinedPair{936, "\xA7\xA0", 0xE765}, UserDefinedPair{950, "\xFA\x40", 0xE000},
                    UserDefinedPair{950, "\xFA\x7E", 0xE03E}, UserDefinedPair{950, "\xFA\xA1", 0xE03F},
                    UserDefinedPair{950, "\xFE\xFE", 0xE310}, UserDefinedPair{950, "\x8E\x40", 0xE311},
                    UserDefinedPair{950, "\xA0\xFE", 0xEEB7}, UserDefinedPair{950, "\x81\x40", 0xEEB8},
                    UserDefinedPair{950, "\x8D\xFE", 0xF6B0}));

// These values lie just past the tables above: U+E766 follows 936's last user-defined value
// U+E765, and 437 has no user-defined pair for U+E000. In 65001, U+E000 is ordinary text and comes
// out as its three-byte UTF-8 form.
TEST(UserDefinedAreaTest, OtherPairsAndValuesStayUnconvertible) {
    EXPECT_EQ(MultiByteToWide(950, "\xFA\x80"), u"?");  // trail bytes 0x80-0xA0 are no BIG5 trails
    EXPECT_EQ(WideToMultiByte(936, u"\uE766"), "?");
    EXPECT_EQ(WideToMultiByte(437, u"\uE000"), "?");
    EXPECT_EQ(WideToMultiByte(65001, u"\uE000"), "\xEE\x80\x80");
}

// The double-byte code pages convert to wide text by a table made from iconv: every character must
// come out as iconv itself gives it, a pair iconv refuses as its private-use value or '?'.
std::u16string RawIconvCharacter(unsigned codePage, std::string_view character) {
    // iconv names a code page as "CP" followed by its number, e.g. "CP936"; a descriptor of
    // (iconv_t)-1 means iconv does not know that name.
    const iconv_t descriptor = iconv_open("UTF-16LE", ("CP" + std::to_string(codePage)).c_str());
    EXPECT_NE(descriptor, reinterpret_cast<iconv_t>(-1));
    // There is room for four UTF-16 units, while one character needs at most two; zero-filling
    // keeps the unused units defined.
    char16_t out[4] = {};
    // iconv takes a non-const input pointer but only reads through it. As it works it advances in
    // and shrinks inLeft, and likewise at and outLeft for the output.
    char* in = const_cast<char*>(character.data());
    size_t inLeft = character.size();
    char* at = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    // iconv returns (size_t)-1 when it fails, for example on an invalid or incomplete sequence
    // such as a lone lead byte.
    const bool converted = iconv(descriptor, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1);
    iconv_close(descriptor);
    // The number of units written is the drop in outLeft, halved for UTF-16. inLeft must also be
    // 0, so input that was not wholly consumed counts as refused.
    if (converted && inLeft == 0) return std::u16string(out, (sizeof out - outLeft) / sizeof(char16_t));
    // A refused two-byte input may still be a user-defined pair; UserDefinedPairToWide returns 0
    // when it is not, and a single byte is never looked up.
    const char16_t userDefined =
        character.size() == 2 ? UserDefinedPairToWide(codePage, static_cast<unsigned char>(character[0]),
                                                      static_cast<unsigned char>(character[1]))
                              : 0;
    return userDefined ? std::u16string(1, userDefined) : u"?";
}

// This compares every input against iconv: all 256 single bytes, then every lead 0x81-0xFE with
// every trail 0x40-0xFE except 0x7F, which is 126 × 190 = 23940 pairs per code page. ASSERT_EQ
// ends the test at the first mismatch, so one wrong table row does not flood the output.
TEST(DoubleByteCodePageTest, EveryByteAndPairConvertsAsIconvGivesIt) {
    for (unsigned codePage : {936u, 950u}) {
        SCOPED_TRACE(codePage);
        for (unsigned byte = 0; byte < 256; ++byte) {
            // followed by a blank, a lead byte stands alone
            const std::string character(1, static_cast<char>(byte));
            // The blank is no trail byte, so it forces the byte before it to decode alone, and it
            // must itself come out unchanged.
            ASSERT_EQ(MultiByteToWide(codePage, character + " "),
                      RawIconvCharacter(codePage, character) + u" ")
                << byte;
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                ASSERT_EQ(MultiByteToWide(codePage, pair), RawIconvCharacter(codePage, pair))
                    << lead << " " << trail;
            }
    }
}

// A whole text converts as its characters one by one: a lead byte and a trail byte after it are one
// character, any other byte is one (lone lead bytes, a lead byte at the end, bytes no character has).
TEST(DoubleByteCodePageTest, LongTextsConvertAsTheirCharactersOneByOne) {
    // The fixed seed gives the same text on every run, so any failure can be reproduced.
    std::mt19937 random(17);
    for (unsigned codePage : {936u, 950u}) {
        std::string text;
        for (int i = 0; i < 200000; ++i) {
            // About one byte in four is a lowercase letter and the rest are 0x80-0xFF. Lead bytes,
            // trail bytes, 0xFF and letters used as trails (0x61-0x7A lies within 0x40-0x7E)
            // therefore mix densely.
            const unsigned kind = random() % 4;
            text += static_cast<char>(kind == 0 ? 'a' + random() % 26 : 0x80 + random() % 0x80);
        }
        std::u16string oneByOne;
        // This splits the text by the rule above and converts each one- or two-byte piece in its
        // own call: B0 41 is one piece, while B0 FF is two.
        for (size_t at = 0; at < text.size();) {
            const bool pair = at + 1 < text.size() &&
                              IsLeadByte(static_cast<unsigned char>(text[at]), codePage) &&
                              IsTrailByte(static_cast<unsigned char>(text[at + 1]), codePage);
            const size_t length = pair ? 2 : 1;
            oneByOne += MultiByteToWide(codePage, text.substr(at, length)).value();
            at += length;
        }
        // The whole 200000-byte text must equal the concatenation; one pairing mistake would shift
        // every character after it.
        EXPECT_EQ(MultiByteToWide(codePage, text), oneByOne) << codePage;
    }
}

// 12345 is a code page neither direction supports, and each reports this as an empty optional
// rather than as a text of '?'.
TEST(CodePageTest, UnsupportedCodePageIsImpossible) {
    EXPECT_EQ(MultiByteToWide(12345, "a"), std::nullopt);
    EXPECT_EQ(WideToMultiByte(12345, u"a"), std::nullopt);
}

TEST(CodePageTest, AnsiCodePageComesFromTheEnvironment) {
    // A decimal QVR_ACP value is taken as given, 1252 included. Unset, empty, non-numeric, zero,
    // or a number followed by other characters all give 936.
    const std::pair<std::optional<std::string>, unsigned> cases[] = {
        {std::nullopt, 936}, {"950", 950}, {"437", 437}, {"1252", 1252},
        {"", 936},           {"abc", 936}, {"0", 936},   {"950x", 936},
    };
    for (const auto& [value, expected] : cases) {
        // A new ScopedEnv is made for each case, so each case sees only its own value; nullopt
        // stands for the unset variable.
        const ScopedEnv acp("QVR_ACP", value);
        EXPECT_EQ(AnsiCodePage(), expected) << value.value_or("(unset)");
    }
}

// Both double-byte code pages use lead bytes 0x81-0xFE and trail bytes 0x40-0xFE except 0x7F. Code
// page 437 has no lead bytes and 65001 no trail bytes, so neither of them pairs bytes.
TEST(CodePageTest, LeadAndTrailBytesFollowTheCodePage) {
    for (unsigned codePage : {936u, 950u}) {
        EXPECT_FALSE(IsLeadByte(0x80, codePage));
        EXPECT_TRUE(IsLeadByte(0x81, codePage));
        EXPECT_TRUE(IsLeadByte(0xFE, codePage));
        EXPECT_FALSE(IsLeadByte(0xFF, codePage));
        EXPECT_FALSE(IsTrailByte(0x3F, codePage));
        EXPECT_TRUE(IsTrailByte(0x40, codePage));
        EXPECT_FALSE(IsTrailByte(0x7F, codePage));
        EXPECT_TRUE(IsTrailByte(0x80, codePage));
        EXPECT_FALSE(IsTrailByte(0xFF, codePage));
    }
    EXPECT_FALSE(IsLeadByte(0x81, 437));
    EXPECT_FALSE(IsTrailByte(0x41, 65001));
}

// The ANSI conversions follow QVR_ACP as it is when they are called, so the same 中 is D6 D0 under
// 936 and A4 A4 under 950.
TEST(CodePageTest, AnsiConversionsFollowTheProcessCodePage) {
    {
        const ScopedEnv acp("QVR_ACP", "936");
        EXPECT_EQ(AnsiToWide("\xD6\xD0"), u"中");
        EXPECT_EQ(WideToAnsi(u"中"), "\xD6\xD0");
    }
    {
        const ScopedEnv acp("QVR_ACP", "950");
        EXPECT_EQ(AnsiToWide("\xA4\xA4"), u"中");
        EXPECT_EQ(WideToAnsi(u"中"), "\xA4\xA4");
    }
}

// With an unsupported value the ANSI conversions map as code page 437 does in the cases above:
// 0x82 is é, and 中, which that mapping lacks, becomes '?'.
TEST(CodePageTest, UnsupportedProcessCodePageFallsBackToOem) {
    const ScopedEnv acp("QVR_ACP", "12345");
    EXPECT_EQ(AnsiToWide("\x82"), u"é");
    EXPECT_EQ(WideToAnsi(u"é中"), "\x82?");
}

TEST(CodePageTest, Utf8Boundaries) {
    const ScopedEnv acp("QVR_ACP", "936");
    EXPECT_EQ(AnsiToUtf8("a\xD6\xD0"), "a中");
    EXPECT_EQ(Utf8ToAnsi("a中"), "a\xD6\xD0");
    EXPECT_EQ(WideToUtf8(u"中文"), "中文");
    EXPECT_EQ(Utf8ToWide("中文"), u"中文");
}

// Valid forms of one to four bytes decode, with U+1F600 and U+10FFFF becoming surrogate pairs.
// Each byte of a rejected sequence gives its own '?', so a three-byte overlong form yields three,
// not one.
TEST(CodePageTest, Utf8ToWideDecodesEveryLengthAndMarksEachMalformedByte) {
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"a\u00E9\u4E2D\U0001F600z", u"a\u00E9\u4E2D\U0001F600z"},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
        {"\x80"
         "a",
         u"?a"},                             // a continuation byte alone
        {"\xC0\x80", u"??"},                 // overlong
        {"\xE0\x9F\xBF", u"???"},            // overlong, three bytes
        {"\xED\xA0\x80", u"???"},            // a surrogate
        {"\xF4\x90\x80\x80", u"????"},       // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"?????"},  // five bytes
        {"x\xE4\xB8", u"x??"},               // cut short at the end
        {"\xE4\xB8"
         "x",
         u"??x"},  // cut short before a character
    };
    for (const auto& [utf8, wide] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(utf8)));
        EXPECT_EQ(Utf8ToWide(utf8), wide);
    }
}

TEST(CodePageTest, ThreadsConvertIndependently) {
    std::u16string fromOtherThread;
    // value_or keeps a failed conversion from throwing inside the worker, where an uncaught
    // exception would call std::terminate; an empty result then fails the comparison below.
    std::thread worker([&] { fromOtherThread = MultiByteToWide(950, "\xA4\xA4").value_or(u""); });
    // This runs on the main thread while the worker may still be converting, so state shared
    // between the two conversions would show up as a wrong or missing result.
    const auto here = MultiByteToWide(950, "\xA4\xA4");
    worker.join();
    EXPECT_EQ(fromOtherThread, u"中");
    EXPECT_EQ(here, u"中");
}

// An extension that gives the BIG5 pair 0x81 0x80 the wide value U+E000 and refuses to be asked about
// surrogates.
char16_t FakePairToWide(unsigned char lead, unsigned char trail) {
    // Only the pair 81 80 is mapped, a pair that plain 950 decodes to '?' in the InvalidMultiByte
    // cases; 0 means the extension has no value.
    return lead == 0x81 && trail == 0x80 ? u'\uE000' : 0;
}
uint16_t FakeWideToPair(char16_t wide) {
    // This fails the test if the conversion ever hands the extension half of a surrogate pair, so
    // pairs must be resolved before the extension is consulted.
    EXPECT_FALSE(wide >= 0xD800 && wide <= 0xDFFF) << "asked about a surrogate";
    // The pair is packed as lead << 8 | trail, so 0x8180 is lead 0x81 and trail 0x80; 0 means no
    // pair.
    return wide == u'\uE000' ? 0x8180 : 0;
}
// Binds both functions to code page 950 only.
constexpr CodePageExtension kFakeExtension{950, FakePairToWide, FakeWideToPair};

// The constructor installs the extension and the destructor passes nullptr; the last check of the
// next test shows 81 80 decoding to '?' again afterwards.
class ScopedExtension {
  public:
    explicit ScopedExtension(const CodePageExtension* extension) { SetCodePageExtension(extension); }
    ~ScopedExtension() { SetCodePageExtension(nullptr); }
};

TEST(CodePageExtensionTest, ExtendsItsCodePageBothWaysWhileInForce) {
    // The extension's pair appears twice among ordinary text, including A5 5C, whose 0x5C trail
    // must stay inside its pair.
    const std::string bytes = "a\xA4\xA4\x81\x80\xA5\x5C\x81\x80";
    const std::u16string wide = u"a中\uE000功\uE000";
    {
        const ScopedExtension extension(&kFakeExtension);
        EXPECT_EQ(MultiByteToWide(950, bytes), wide);
        EXPECT_EQ(WideToMultiByte(950, wide), bytes);
        // runs around the extension's pairs keep the usual rules
        EXPECT_EQ(MultiByteToWide(950, "\xA4\x81\x80"), u"?\u0080");
        // A blank is no trail byte, so A4 becomes '?' alone, and the 81 80 after the blank is a
        // real pair that the extension maps to U+E000.
        EXPECT_EQ(MultiByteToWide(950, "\xA4\x20\x81\x80"), u"? \uE000");
        // The emoji's surrogate pair is one refused character and gives one '?'; the check in
        // FakeWideToPair makes sure its halves are never passed on.
        EXPECT_EQ(WideToMultiByte(950, u"\U0001F600\uE000"), "?\x81\x80");
        // other code pages are untouched
        EXPECT_EQ(MultiByteToWide(936, "\x81\x80"), u"\u4E90");
        // the plain conversions are the code page's own
        EXPECT_EQ(PlainMultiByteToWide(950, "\x81\x80"), u"?");
        EXPECT_EQ(PlainWideToMultiByte(950, u"\uE000"), "\xFA\x40");
    }
    // Once the scope ends the extension no longer applies, so each 81 80 decodes to '?'.
    EXPECT_EQ(MultiByteToWide(950, bytes), u"a中?功?");
}

TEST(CodePageExtensionTest, RunsAroundItsPairsEqualCharacterByCharacter) {
    const ScopedExtension extension(&kFakeExtension);
    // In this text 堃 is refused by 950, U+E000 comes from the extension, U+E001 from the built-in
    // user-defined area, and 😀 is a refused pair. 2000 repeats make the text long enough to cross
    // the pieces handed to iconv while the extension is in force.
    const std::u16string text = Repeated(u"堃\uE000中😀\uE001", 2000);
    EXPECT_EQ(WideToMultiByte(950, text), OneCharacterAtATime(950, text));
}

}  // namespace
}  // namespace platform
