/*
 * Tests the ledger-style currency cell painter. A style owned by a throw-away label paints a value
 * into a row of boxes on a recording canvas. The tests read the clipped text writes back as box
 * contents and the line pen colours as box separators. Parameterised suites cover signs, overflow
 * and zero, and the per-field decimals parsed from a name list. The other tests check box counts
 * for a fixed column width, the symbol box, blank cells, range checks on the counts and change
 * notifications.
 */
#include "framework/controls/CurrencyStyle.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Label.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using framework::TCurrencyStyle;

namespace {

// A style over a throw-away control, painting into a recording canvas.
class CurrencyStyleTest : public HeadlessTest {
  protected:
    // Every test starts with fixed column width off, so the box count is DigitalNumber itself
    // rather than a value worked out from the cell width, as FixedWidthBoxesFollowTheCellWidth
    // shows.
    CurrencyStyleTest() {
        style.SetEnabled(true);
        style.SetFixColWidth(false);
    }

    /// The texts written into boxes (clipped writes), in box order.
    std::vector<std::string> Digits() const {
        std::vector<std::string> texts;
        // Only TextRect operations count; fills and lines are skipped. A box with no digit writes
        // nothing, so the vector holds only the filled boxes, from left to right.
        for (const CanvasOperation& op : canvas.Operations())
            if (op.kind == CanvasOperationKind::TextRect) texts.push_back(op.text);
        return texts;
    }
    std::vector<TColor> LineColours() const {
        std::vector<TColor> colours;
        // Pen colours are kept in drawing order: with ten boxes there are nine separator lines,
        // one before each box after the first.
        for (const CanvasOperation& op : canvas.Operations())
            if (op.kind == CanvasOperationKind::Line) colours.push_back(op.penColor);
        return colours;
    }
    /// Paints `value` into a 10-box cell of 100 pixels.
    void Paint(double value, int32_t decimals = 2, bool blank = false) {
        style.PaintCurrencyCell(canvas, Rect(0, 0, 100, 20), value, decimals, 1, blank);
    }

    // Declaration order matters: the label is constructed before the style, which takes it by
    // reference. The label is never parented or shown.
    TLabel owner{nullptr};
    TCurrencyStyle style{owner};
    TCanvas canvas;
};

using Strings = std::vector<std::string>;

}  // namespace

// 1234.5 with two decimals becomes 123450, right-aligned in the last six of ten boxes (zero-based
// 4 to 9). Decimals start at box 8 (10 - 2), hence red. Boxes 2 and 5 start the millions and
// thousands groups counting left from the units in box 7, hence green; the rest are silver.
TEST_F(CurrencyStyleTest, DigitsFillTheLastBoxesAndLinesMarkGroups) {
    Paint(1234.5);
    EXPECT_EQ(Digits(), (Strings{"1", "2", "3", "4", "5", "0"}));
    const std::vector<TColor> lines = LineColours();
    ASSERT_EQ(lines.size(), 9u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t box = i + 1;  // the line stands before this box
        const TColor expected = box == 8 ? clRed : (box == 2 || box == 5) ? clGreen : clSilver;
        EXPECT_EQ(lines[i], expected) << "line before box " << box;
    }
}

struct ValueCase {
    const char* name;
    double value;
    bool showSign;
    bool zeroEmpty;
    Strings digits;
};

class CurrencyValueTest : public CurrencyStyleTest, public ::testing::WithParamInterface<ValueCase> {};

// The expected vector is compared whole, so an empty one means not a single box was written.
TEST_P(CurrencyValueTest, ShowsTheValue) {
    style.SetShowNegativeSign(GetParam().showSign);
    style.SetZeroEmpty(GetParam().zeroEmpty);
    Paint(GetParam().value);
    EXPECT_EQ(Digits(), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CurrencyValueTest,
    ::testing::Values(ValueCase{"Negative", -12.3, true, false, {"-", "1", "2", "3", "0"}},
                      ValueCase{"NegativeWithoutSign", -12.3, false, false, {"1", "2", "3", "0"}},
                      ValueCase{"TooLong", 123456789.5, true, false, Strings(10, "#")},
                      ValueCase{"Zero", 0, true, false, {"0", "0", "0"}},
                      ValueCase{"ZeroEmpty", 0, true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A blank cell still draws all nine separators but no digits.
TEST_F(CurrencyStyleTest, BlankCellsKeepTheirLinesButNoDigits) {
    Paint(99, 2, true);
    EXPECT_TRUE(Digits().empty());
    EXPECT_EQ(LineColours().size(), 9u);
}

// Cell widths are whole multiples of TextWidth("0") + 2, so the box count comes out exact: 12 and
// then 15.
TEST_F(CurrencyStyleTest, FixedWidthBoxesFollowTheCellWidth) {
    style.SetFixColWidth(true);
    const int32_t box = canvas.TextWidth("0") + 1;
    style.PaintCurrencyCell(canvas, Rect(0, 0, 12 * (box + 1), 20), 1, 2, 1, false);
    EXPECT_EQ(style.DigitalNumber(), 12);
    style.PaintCurrencyCell(canvas, Rect(0, 0, 15 * (box + 1), 20), 1, 2, 1, false);
    EXPECT_EQ(style.DigitalNumber(), 15) << "a wider column gets more boxes";
}

// The symbol takes its own box just left of the first digit: 5 with two decimals gives "$", "5",
// "0", "0".
TEST_F(CurrencyStyleTest, ASymbolStandsLeftOfTheDigits) {
    style.SetCurrencySymbol("$");
    Paint(5);
    EXPECT_EQ(Digits(), (Strings{"$", "5", "0", "0"}));
}

// With zero decimals and zero digits there are no boxes, so the background fill is the only
// operation: no lines and no text.
TEST_F(CurrencyStyleTest, NoBoxesPaintOnlyTheBackground) {
    style.SetDecimalNumber(0);
    style.SetDigitalNumber(0);
    Paint(5, 0);
    ASSERT_EQ(canvas.Operations().size(), 1u);
    EXPECT_EQ(canvas.Operations()[0].kind, CanvasOperationKind::FillRect);
}

struct DecimalsCase {
    const char* field;
    std::optional<int32_t> decimals;
};

class CurrencyNamesTest : public CurrencyStyleTest, public ::testing::WithParamInterface<DecimalsCase> {};

// The list holds NAME=decimals entries separated by semicolons. Per the cases: lookup ignores
// letter case, a name with no count or a non-numeric count gets 2, and an unlisted or empty name
// gets nullopt.
TEST_P(CurrencyNamesTest, ListedFieldsTakeTheirDecimals) {
    style.SetCurrencyNames("AMT=3;QTY=0;PRICE;COST=x");
    EXPECT_EQ(style.DecimalsOf(GetParam().field), GetParam().decimals);
}

INSTANTIATE_TEST_SUITE_P(Names, CurrencyNamesTest,
                         ::testing::Values(DecimalsCase{"AMT", 3}, DecimalsCase{"amt", 3},
                                           DecimalsCase{"QTY", 0}, DecimalsCase{"PRICE", 2},
                                           DecimalsCase{"COST", 2}, DecimalsCase{"OTHER", std::nullopt},
                                           DecimalsCase{"", std::nullopt}));

TEST_F(CurrencyStyleTest, TheInitialListMatchesNoField) {
    EXPECT_EQ(style.CurrencyNames(), ";;");
    EXPECT_EQ(style.DecimalsOf("AMT"), std::nullopt);
}

// Setters refuse out-of-range values and keep the old one. 10 decimals is not below the 10 digits,
// 19 digits is refused, 1 digit would fall below the 2 decimals, and a MaxLength of -1 leaves 18.
TEST_F(CurrencyStyleTest, OutOfRangeCountsAreIgnored) {
    style.SetDecimalNumber(10);
    EXPECT_EQ(style.DecimalNumber(), 2) << "not below DigitalNumber";
    style.SetDigitalNumber(19);
    EXPECT_EQ(style.DigitalNumber(), 10);
    style.SetDigitalNumber(1);
    EXPECT_EQ(style.DigitalNumber(), 10) << "not below DecimalNumber";
    style.SetMaxLength(-1);
    EXPECT_EQ(style.MaxLength(), 18);
}

// OnChange fires only on real changes. Enabled is already true, and turning the negative colour on
// counts nothing while the value is not negative. Once the value is -2, turning it off fires once.
// The style's font ends up with an empty style even though the given font is bold.
TEST_F(CurrencyStyleTest, ChangesNotifyAndNegativeLooksOnlyWhileNegative) {
    int changes = 0;
    style.OnChange = [&](TObject*) { ++changes; };
    style.SetEnabled(true);
    EXPECT_EQ(changes, 0) << "unchanged";
    style.SetShowNegativeColor(true);
    EXPECT_EQ(changes, 0);
    style.SetValue(-2);
    EXPECT_EQ(style.Value(), -2);
    style.SetShowNegativeColor(false);
    EXPECT_EQ(changes, 1);
    TFont bold;
    bold.SetStyle({fsBold});
    style.SetCurrencyFont(&bold);
    EXPECT_TRUE(style.CurrencyFont()->Style().Empty()) << "the style is cleared";
    EXPECT_GT(changes, 1);
}
