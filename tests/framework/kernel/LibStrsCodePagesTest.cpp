/*
 * Checks conversion between UTF-16 text and code pages 936 and 950, for plain strings and for
 * variants. Scalar variants change kind in the direction of the conversion, while empty, null and
 * numeric variants are left alone. Arrays of one or two dimensions are converted element by
 * element into a new variant, recursing into nested arrays. Three-dimensional arrays come back
 * unconverted.
 */
#include <gtest/gtest.h>

#include "framework/kernel/LibStrs.h"

using namespace framework;
using platform::Variant;

namespace {
const std::string kGbZhong = "\xD6\xD0";    // 中 in GBK
const std::string kBig5Zhong = "\xA4\xA4";  // 中 in BIG5
const std::u16string kWideZhong = u"\u4E2D";
}  // namespace

TEST(LibStrsCodePages, TextConversions) {
    EXPECT_EQ(WideToCodePage(kWideZhong, 936), kGbZhong);
    EXPECT_EQ(WideToCodePage(kWideZhong, 950), kBig5Zhong);
    EXPECT_EQ(CodePageToWide(kBig5Zhong, 950), kWideZhong);
    // An unsupported code page falls back to the process code page (936 in the tests).
    EXPECT_EQ(WideToCodePage(kWideZhong, 12345), kGbZhong);
    EXPECT_EQ(CodePageToWide(kGbZhong, 12345), kWideZhong);
}

TEST(LibStrsCodePages, ScalarsAndUntouchedKinds) {
    // Empty, null and integer variants pass through with their kind unchanged.
    EXPECT_TRUE(VarWideToCodePage(Variant(), 936).IsEmpty());
    EXPECT_TRUE(VarCodePageToWide(Variant::Null(), 936).IsNull());
    EXPECT_EQ(VarCodePageToWide(Variant(42), 936).AsInteger(), 42);

    // A wide string becomes an ANSI string variant that holds the BIG5 bytes.
    const Variant ansi = VarWideToCodePage(Variant(kWideZhong), 950);
    EXPECT_EQ(ansi.Type(), platform::varString);
    EXPECT_EQ(ansi.AsString(), kBig5Zhong);

    const Variant wide = VarCodePageToWide(Variant(kBig5Zhong), 950);
    EXPECT_EQ(wide.Type(), platform::varOleStr);
    EXPECT_EQ(wide.AsWideString(), kWideZhong);
}

TEST(LibStrsCodePages, ArraysConvertWideElementsOnly) {
    const Variant nested = Variant::ArrayOf({Variant(kWideZhong), Variant(kGbZhong), Variant(7),
                                             Variant::ArrayOf({Variant(kWideZhong)})});
    const Variant out = VarWideToCodePage(nested, 950);
    EXPECT_EQ(out.GetElement({0}).AsString(), kBig5Zhong);
    EXPECT_EQ(out.GetElement({0}).Type(), platform::varString);
    EXPECT_EQ(out.GetElement({1}).AsString(), kGbZhong);  // ANSI elements stay as they are
    EXPECT_EQ(out.GetElement({2}).AsInteger(), 7);
    EXPECT_EQ(out.GetElement({3}).GetElement({0}).AsString(), kBig5Zhong);
    // The argument is not changed.
    EXPECT_EQ(nested.GetElement({0}).Type(), platform::varOleStr);

    // Bounds are given per dimension as low and high, so this grid runs 1..2 by 0..1, and {1, 0}
    // and {2, 1} are two of its corners.
    Variant grid = Variant::ArrayCreate({{1, 2}, {0, 1}});
    grid.PutElement({1, 0}, Variant(kWideZhong));
    grid.PutElement({2, 1}, Variant(5));
    const Variant g = VarWideToCodePage(grid, 936);
    EXPECT_EQ(g.GetElement({1, 0}).AsString(), kGbZhong);
    EXPECT_EQ(g.GetElement({2, 1}).AsInteger(), 5);

    // On arrays only wide elements are handled: the ANSI element taken from g keeps its kind,
    // although a scalar ANSI variant is decoded to a wide string.
    const Variant back = VarCodePageToWide(Variant::ArrayOf({g.GetElement({1, 0}), Variant(kWideZhong)}), 936);
    EXPECT_EQ(back.GetElement({0}).Type(), platform::varString);  // ANSI elements are not decoded
    EXPECT_EQ(back.GetElement({1}).AsWideString(), kWideZhong);
}

TEST(LibStrsCodePages, ThreeDimensionalArraysStayAsTheyAre) {
    // Three dimensions of one element each; the wide element stays wide, so the array is returned
    // without conversion.
    Variant cube = Variant::ArrayCreate({{0, 0}, {0, 0}, {0, 0}});
    cube.PutElement({0, 0, 0}, Variant(kWideZhong));
    EXPECT_EQ(VarWideToCodePage(cube, 936).GetElement({0, 0, 0}).Type(), platform::varOleStr);
}
