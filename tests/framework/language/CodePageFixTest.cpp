/*
 * Tests the BIG5 mapping installed by InstallCodePageFix. Once installed, BIG5 codes that normal
 * conversion cannot map get private wide characters, in both directions and through the ANSI
 * conversions, while other code pages and surrounding text convert as usual. Each test runs on a
 * BIG5 system set through QVR_ACP and creates a TestInstallation before installing; the fixture
 * removes the mapping afterwards. The last group checks which UseKBIG5 values and system code
 * pages let installing take effect. With kCurrentRevision zero, the mapping tests are skipped and
 * the mapping is expected to stay off.
 */
#include "framework/language/CodePageFix.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "framework/kernel/Revision.h"
#include "platform/core/CodePage.h"
#include "tests/support/TestInstallation.h"

namespace framework {
namespace {

using platform::MultiByteToWide;
using platform::WideToMultiByte;
using testsupport::ScopedEnv;
using testsupport::TestInstallation;

// A BIG5 system; each test removes what it installed.
class CodePageFixTest : public ::testing::Test {
  protected:
    // Removal keeps the mapping from leaking into the next test; the destructor body runs before
    // acp_ is destroyed, so the BIG5 system is still in place while removing.
    ~CodePageFixTest() override { RemoveCodePageFix(); }

    // As a member, it restores QVR_ACP after each test.
    ScopedEnv acp_{"QVR_ACP", "950"};
};

struct PrivatePair {
    std::string big5;
    char16_t wide;
};

// Lets gtest show a pair by its BIG5 bytes in failure messages.
void PrintTo(const PrivatePair& pair, std::ostream* os) {
    *os << ::testing::PrintToString(pair.big5);
}

class PrivatePairs : public CodePageFixTest, public ::testing::WithParamInterface<PrivatePair> {};

TEST_P(PrivatePairs, SurviveWideAndBack) {
    const TestInstallation install;
    InstallCodePageFix();
    // Skipping only after InstallCodePageFix means installing still runs when the revision has
    // none.
    if (!kCurrentRevision) GTEST_SKIP() << "revision 7 has no code-page fix";
    const std::u16string wide(1, GetParam().wide);
    EXPECT_EQ(MultiByteToWide(950, GetParam().big5), wide);
    EXPECT_EQ(WideToMultiByte(950, wide), GetParam().big5);
    // the process code page is 950, so the ANSI conversions carry them too
    EXPECT_EQ(platform::AnsiToWide(GetParam().big5), wide);
    EXPECT_EQ(platform::WideToAnsi(wide), GetParam().big5);
}

// Each pair gives BIG5 bytes and the wide character they must map to, in both directions.
INSTANTIATE_TEST_SUITE_P(BothRanges, PrivatePairs,
                         ::testing::Values(PrivatePair{"\x81\x80", 0xA001}, PrivatePair{"\xFE\xA0", 0xC07E},
                                         PrivatePair{"\xA4\x90", 0xB024}, PrivatePair{"\xA3\xC0", 0xC101},
                                         PrivatePair{"\xA3\xDF", 0xC120},
                                         // glibc's euro must not win while the fix is on
                                         PrivatePair{"\xA3\xE1", 0xC122}, PrivatePair{"\xA3\xFE", 0xC13F}));

TEST_F(CodePageFixTest, TextsAroundPrivatePairsConvertAsUsual) {
    const TestInstallation install;
    InstallCodePageFix();
    if (!kCurrentRevision) GTEST_SKIP() << "revision 7 has no code-page fix";
    const std::string big5 =
        "a\xA4\xA4\x81\x80\xA5\x5C"
        "b\xA3\xC0";
    const std::u16string wide = u"a中\uA001功b\uC101";
    EXPECT_EQ(MultiByteToWide(950, big5), wide);
    EXPECT_EQ(WideToMultiByte(950, wide), big5);
    // left to the normal conversion
    EXPECT_EQ(MultiByteToWide(950, "\xA3\xE0"), u"?");
    EXPECT_EQ(MultiByteToWide(950, "\xFF\x80"), u"?\u0080");  // 0xFF is no lead byte
    // The euro still encodes to these bytes, although the same bytes decode to a private character
    // while the mapping is on.
    EXPECT_EQ(WideToMultiByte(950, u"\u20AC"), "\xA3\xE1");
    // Wide characters just next to the private ranges are not mapped and become '?'.
    EXPECT_EQ(WideToMultiByte(950, u"\uC121\uA000\uA07F"), "???");
    // other code pages are untouched
    EXPECT_EQ(MultiByteToWide(936, "\xA3\xC0"), u"＠");
    EXPECT_EQ(WideToMultiByte(936, u"\uA001"), "?");
}

TEST_F(CodePageFixTest, HangulSyllablesInThePrivateRangesBecomeTheirPairs) {
    const TestInstallation install;
    InstallCodePageFix();
    if (!kCurrentRevision) GTEST_SKIP() << "revision 7 has no code-page fix";
    // 각 U+AC01 and 섀 U+C100 + 0x11 fall into the ranges; 가 U+AC00 does not
    EXPECT_EQ(WideToMultiByte(950, u"\uAC01\uC111\uAC00"), "\x81\x8C\xA3\xD0?");
}

struct Setting {
    const char* name;
    std::optional<std::string> acp;
    std::optional<std::string> useKBig5;  // nullopt: value missing
    // withKey goes to TestInstallation when no UseKBIG5 value is given, and installs is the
    // expected outcome before the revision check.
    bool withKey;
    bool installs;
};

void PrintTo(const Setting& setting, std::ostream* os) {
    *os << setting.name;
}

class FixSettings : public CodePageFixTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(FixSettings, DecideWhetherTheFixIsInstalled) {
    const Setting& setting = GetParam();
    // Shadows the fixture's acp_ for this case, so the system code page is whatever the setting
    // gives.
    const ScopedEnv acp("QVR_ACP", setting.acp);
    const TestInstallation install = setting.useKBig5 ? TestInstallation({{"UseKBIG5", *setting.useKBig5}})
                                                      : TestInstallation({}, setting.withKey);
    InstallCodePageFix();
    // Even a setting that should install has no effect when kCurrentRevision is zero.
    const bool installed = setting.installs && kCurrentRevision;
    // Three probes change with the mapping: a private pair, the euro bytes and a Hangul syllable.
    EXPECT_EQ(MultiByteToWide(950, "\x81\x80"), installed ? u"\uA001" : u"?");
    EXPECT_EQ(MultiByteToWide(950, "\xA3\xE1"), installed ? u"\uC122" : u"\u20AC");
    EXPECT_EQ(WideToMultiByte(950, u"\uAC01"), installed ? "\x81\x8C" : "?");

    RemoveCodePageFix();
    // After removal the private pair decodes to '?' again, whatever the setting.
    EXPECT_EQ(MultiByteToWide(950, "\x81\x80"), u"?");
}

// Only a BIG5 system with UseKBIG5 missing, "1" or empty installs; "0", or any other system code
// page, does not. The generator uses each name as the test name, so names must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Registry, FixSettings,
    ::testing::Values(Setting{"ValueMissing", "950", std::nullopt, true, true},
                    Setting{"KeyMissing", "950", std::nullopt, false, true},
                    Setting{"One", "950", "1", true, true}, Setting{"Empty", "950", "", true, true},
                    Setting{"Zero", "950", "0", true, false}, Setting{"GbSystem", "936", "1", true, false},
                    Setting{"DefaultGbSystem", std::nullopt, std::nullopt, true, false},
                    Setting{"WesternSystem", "1252", std::nullopt, true, false}),
    [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework
