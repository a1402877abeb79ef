/*
 * Checks the array side of Variant: building arrays with ArrayOf, ArrayCreate and FromBytes,
 * reading and writing cells, bounds queries, resizing with ArrayRedim, and the errors each of
 * these raises. MakeGrid supplies a 2-D fixture with non-zero and negative bounds. ErrorOf turns
 * an action into the message of the EVariantError it throws, so tests can compare error texts
 * directly. Several tests copy an array and then change the copy, which shows that copies, nested
 * ones included, keep their own cells.
 */
#include "platform/core/Variant.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

const char kOutOfBounds[] = "Variant or safe array index out of bounds";

// Runs the action and returns the message of the EVariantError it throws, or "no error" if it
// returns normally; other exception types pass on to the test framework.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EVariantError& e) {
        return e.Message();
    }
    return "no error";
}

// A 2-D array with bounds [1..3, -2..0] whose element [i, j] holds 10 * i + j.
Variant MakeGrid() {
    // Each pair is {low, high} for one dimension, so this grid has 3 × 3 = 9 cells; with no type
    // argument the cells are Variants.
    Variant grid = Variant::ArrayCreate({{1, 3}, {-2, 0}});
    for (int i = 1; i <= 3; ++i)
        for (int j = -2; j <= 0; ++j) grid.PutElement({i, j}, 10 * i + j);
    return grid;
}

TEST(VariantArrayTest, ArrayOfIsZeroBasedVariantArray) {
    // ArrayOf builds a one-dimensional array indexed from 0, so three values give bounds 0..2.
    const Variant array = Variant::ArrayOf({1, "two", Variant::Null()});
    EXPECT_TRUE(array.IsArray());
    EXPECT_EQ(array.Type(), varVariant | varArray);
    EXPECT_EQ(array.DimCount(), 1);
    EXPECT_EQ(array.LowBound(), 0);
    EXPECT_EQ(array.HighBound(), 2);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array.GetElement({1}), "two");
    EXPECT_TRUE(array[2].IsNull());
}

TEST(VariantArrayTest, TwoDimensionsWithNonZeroBounds) {
    const Variant grid = MakeGrid();
    EXPECT_EQ(grid.DimCount(), 2);
    EXPECT_EQ(grid.LowBound(1), 1);
    EXPECT_EQ(grid.HighBound(1), 3);
    EXPECT_EQ(grid.LowBound(2), -2);
    EXPECT_EQ(grid.HighBound(2), 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = -2; j <= 0; ++j) EXPECT_EQ(grid.GetElement({i, j}).AsInteger(), 10 * i + j);
}

TEST(VariantArrayTest, IndexErrors) {
    const Variant grid = MakeGrid();
    // Each index list either misses one dimension by a single step ({0,-1} is below low bound 1,
    // {1,1} is above high bound 0) or has the wrong number of indices; every case reports the same
    // message.
    const std::initializer_list<int> outside[] = {{0, -1}, {4, -1}, {1, -3}, {1, 1}, {1}, {1, -1, 0}};
    for (const auto& indices : outside)
        EXPECT_EQ(ErrorOf([&] { (void)grid.GetElement(indices); }), kOutOfBounds);
    // operator[] takes one index, so on a two-dimensional array it fails as a wrong index count.
    EXPECT_EQ(ErrorOf([&] { (void)grid[1]; }), kOutOfBounds);
    // Dimensions are numbered from 1, so 0 and 3 both fall outside a two-dimensional array.
    EXPECT_EQ(ErrorOf([&] { (void)grid.LowBound(0); }), kOutOfBounds);
    EXPECT_EQ(ErrorOf([&] { (void)grid.HighBound(3); }), kOutOfBounds);
    Variant copy = grid;
    EXPECT_EQ(ErrorOf([&] { copy.PutElement({4, 0}, 1); }), kOutOfBounds);
}

TEST(VariantArrayTest, ScalarsAreNotArrays) {
    const Variant scalar = 5;
    EXPECT_EQ(scalar.DimCount(), 0);
    EXPECT_EQ(ErrorOf([&] { (void)scalar.HighBound(); }), "Variant is not an array");
    EXPECT_EQ(ErrorOf([&] { (void)scalar[0]; }), "Variant is not an array");
}

TEST(VariantArrayTest, CopiesAreIndependent) {
    const Variant original = Variant::ArrayOf({1, 2});
    // Both ways of writing, PutElement and the reference from ElementRef, must leave the source
    // array unchanged.
    Variant byPut = original;
    byPut.PutElement({0}, 100);
    Variant byRef = original;
    byRef.ElementRef({1}) = 200;
    EXPECT_EQ(original[0], 1);
    EXPECT_EQ(original[1], 2);
    EXPECT_EQ(byPut[0], 100);
    EXPECT_EQ(byRef[1], 200);
}

TEST(VariantArrayTest, NestedArraysAreIndependentToo) {
    const Variant original = Variant::ArrayOf({Variant::ArrayOf({"a", "b"}), 2});
    Variant copy = original;
    copy.ElementRef({0}).PutElement({1}, "changed");
    EXPECT_EQ(original[0][1], "b");
    EXPECT_EQ(copy[0][1], "changed");
    EXPECT_EQ(copy.GetElement({0}).HighBound(), 1);
}

TEST(VariantArrayTest, StoringAnArrayInItselfKeepsTheOldValue) {
    Variant array = Variant::ArrayOf({1, 2});
    // The value stored is the array as it was before the write, so cell 0 becomes the array {1, 2}
    // and does not refer back to itself.
    array.PutElement({0}, array);
    EXPECT_EQ(array[0][0], 1);
    EXPECT_EQ(array[0][1], 2);
}

TEST(VariantArrayTest, RedimKeepsContent) {
    Variant array = Variant::ArrayOf({1, 2, 3});
    // ArrayRedim sets the high bound of the last dimension and keeps the low bound: going from
    // 0..2 to 0..4 keeps cells 0..2, and the new cells are Empty.
    array.ArrayRedim(4);
    EXPECT_EQ(array.HighBound(), 4);
    EXPECT_EQ(array[2], 3);
    EXPECT_TRUE(array[4].IsEmpty());
    array.ArrayRedim(0);
    EXPECT_EQ(array.HighBound(), 0);
    EXPECT_EQ(array[0], 1);
    // A high bound of -1 leaves zero cells (0..-1); -2 would give a negative length and is
    // refused.
    array.ArrayRedim(-1);
    EXPECT_EQ(array.HighBound(), -1);
    EXPECT_EQ(ErrorOf([&] { array.ArrayRedim(-2); }), kOutOfBounds);
}

TEST(VariantArrayTest, RedimOfTheLastDimensionKeepsEveryCell) {
    Variant grid = MakeGrid();
    // Only the last dimension grows, from -2..0 to -2..1, so every old cell keeps its value and
    // column 1 is Empty in each row.
    grid.ArrayRedim(1);
    EXPECT_EQ(grid.HighBound(2), 1);
    for (int i = 1; i <= 3; ++i) {
        for (int j = -2; j <= 0; ++j) EXPECT_EQ(grid.GetElement({i, j}).AsInteger(), 10 * i + j);
        EXPECT_TRUE(grid.GetElement({i, 1}).IsEmpty());
    }
}

TEST(VariantArrayTest, ChangedCopyOfAGridLeavesTheOriginalsBoundsAndCells) {
    const Variant original = MakeGrid();
    Variant copy = original;
    copy.PutElement({1, -2}, 99);
    copy.ArrayRedim(2);
    EXPECT_EQ(copy.HighBound(2), 2);
    EXPECT_EQ(original.HighBound(2), 0);
    EXPECT_EQ(original.GetElement({1, -2}), 8);
    EXPECT_EQ(copy.GetElement({1, -2}), 99);
}

TEST(VariantArrayTest, TypedArraysStartAtZeroAndConvertWhatIsPut) {
    // In a typed array, new cells hold that type's zero value instead of Empty.
    Variant integers = Variant::ArrayCreate({{0, 1}}, varInteger);
    EXPECT_EQ(integers.Type(), varInteger | varArray);
    EXPECT_EQ(integers[0].Type(), varInteger);
    EXPECT_EQ(integers[0], 0);
    integers.PutElement({1}, "5");
    EXPECT_EQ(integers[1].Type(), varInteger);
    EXPECT_EQ(integers[1], 5);
    // Text that cannot convert throws, and the cell keeps its earlier value.
    EXPECT_THROW(integers.PutElement({1}, "x"), EVariantTypeCastError);
    EXPECT_EQ(integers[1], 5);

    const Variant texts = Variant::ArrayCreate({{0, 0}}, varOleStr);
    EXPECT_EQ(texts[0].Type(), varOleStr);
    EXPECT_EQ(texts[0].AsWideString(), u"");
}

TEST(VariantArrayTest, EmptyAndInvalidShapes) {
    EXPECT_EQ(Variant::ArrayCreate({{0, -1}}).HighBound(), -1);
    EXPECT_EQ(Variant::ArrayOf({}).HighBound(), -1);
    const char kCreateError[] = "Error creating variant or safe array";
    // Creation fails for a negative length, for no dimensions, for an element type that cannot be
    // stored, and for 100001 × 100001 cells.
    EXPECT_EQ(ErrorOf([] { Variant::ArrayCreate({{0, -2}}); }), kCreateError);
    EXPECT_EQ(ErrorOf([] { Variant::ArrayCreate({}); }), kCreateError);
    EXPECT_EQ(ErrorOf([] { Variant::ArrayCreate({{0, 1}}, varNull); }), kCreateError);
    EXPECT_EQ(ErrorOf([] { Variant::ArrayCreate({{0, 100000}, {0, 100000}}); }), kCreateError);
}

TEST(VariantArrayTest, ByteArraysCarryBinaryData) {
    // The explicit length 3 keeps the leading zero byte in the string.
    const std::string blob("\x00\xFF\x7F", 3);
    Variant bytes = Variant::FromBytes(blob);
    EXPECT_EQ(bytes.Type(), varByte | varArray);
    EXPECT_EQ(bytes.HighBound(), 2);
    EXPECT_EQ(bytes.AsBytes(), blob);
    EXPECT_EQ(bytes.GetElement({1}).Type(), varByte);
    EXPECT_EQ(bytes.GetElement({1}), 255);

    const Variant original = bytes;
    bytes.PutElement({0}, 65);
    // Growing a byte array adds zero bytes at the end, as the four-byte string expected below
    // shows.
    bytes.ArrayRedim(3);
    EXPECT_EQ(bytes.AsBytes(), std::string("A\xFF\x7F\x00", 4));
    EXPECT_EQ(original.AsBytes(), blob);
    // 256 does not fit in a byte cell; operator[] on this byte array also throws, while GetElement
    // reads its cells.
    EXPECT_THROW(bytes.PutElement({0}, 256), EVariantError);
    EXPECT_THROW((void)bytes[0], EVariantError);
}

TEST(VariantArrayTest, AsBytesNeedsAByteArray) {
    EXPECT_THROW((void)Variant::ArrayOf({65}).AsBytes(), EVariantTypeCastError);
    EXPECT_THROW((void)Variant("A").AsBytes(), EVariantTypeCastError);
    // A new byte array reads back as zero bytes, one for each cell.
    EXPECT_EQ(Variant::ArrayCreate({{0, 1}}, varByte).AsBytes(), std::string(2, '\0'));
}

}  // namespace
}  // namespace platform
