/*
 * Painting is checked through canvases that record each drawing operation, together with the pen,
 * brush and font state at that moment, instead of rendering pixels. The tests cover the headless
 * text metric, labels sizing to their caption, the gauge's clamping and painted bars, controls
 * that are not painted while hidden, image lists cut from a strip, and bitmaps keeping pixels when
 * resized.
 */
#include <gtest/gtest.h>

#include "platform/core/DesignText.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;
using namespace platform::literals;

namespace {

class PaintTest : public HeadlessTest {};

}  // namespace

TEST_F(PaintTest, TheCanvasRecordsOperationsWithTheirTools) {
    TCanvas canvas;
    canvas.Brush()->SetColor(clYellow);
    canvas.Pen()->SetColor(clRed);
    canvas.Pen()->SetWidth(2);
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 2);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(clBlue);
    canvas.TextRect(Rect(0, 0, 20, 10), 2, 1, "clipped");
    TBitmap bitmap;
    bitmap.SetSize(19, 14);
    canvas.Draw(3, 4, bitmap);

    // MoveTo records nothing, and MoveTo plus LineTo make one Line operation with both points.
    // That leaves fill, line, text and draw: four operations.
    const auto& ops = canvas.Operations();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, CanvasOperationKind::FillRect);
    EXPECT_EQ(ops[0].brushColor, clYellow);
    EXPECT_EQ(ops[1].kind, CanvasOperationKind::Line);
    EXPECT_EQ(ops[1].points, (std::vector<TPoint>{{1, 2}, {5, 2}}));
    EXPECT_EQ(ops[1].penColor, clRed);
    EXPECT_EQ(ops[1].penWidth, 2);
    EXPECT_EQ(canvas.PenPos(), Point(5, 2));
    EXPECT_EQ(ops[2].brushStyle, bsClear);
    EXPECT_EQ(ops[2].fontColor, clBlue);
    EXPECT_EQ(ops[2].rect, Rect(0, 0, 20, 10));
    // Draw takes its rectangle from the bitmap's size at the given position.
    EXPECT_EQ(ops[3].rect, Bounds(3, 4, 19, 14));
    EXPECT_EQ(ops[3].graphic, &bitmap);
}

TEST_F(PaintTest, HeadlessTextMetricIsHalfTheFontHeightPerByte) {
    TCanvas canvas;
    // A height of -13 gives 13-pixel text. Half of 13 per byte comes to 7, so "0" is 7 wide, a
    // two-byte character is 14, and even empty text is 13 high.
    canvas.Font()->SetHeight(-13);
    EXPECT_EQ(canvas.TextExtent("0"), (TSize{7, 13}));
    EXPECT_EQ(canvas.TextWidth("分"_gb), 14);
    EXPECT_EQ(canvas.TextHeight(""), 13);
}

TEST_F(PaintTest, LabelsSizeThemselvesToTheirCaption) {
    TLabel label(nullptr);
    label.Font()->SetHeight(-13);
    label.SetCaption("查找的值(&T)"_gb);
    // The width is 7 per byte of the caption once the hotkey marker is stripped.
    EXPECT_EQ(label.Width(), static_cast<int32_t>(StripHotkey(label.Caption()).size()) * 7);
    EXPECT_EQ(label.Height(), 13);
    // With AutoSize off, a new caption keeps the old size, so the width stays above the 7 that "x"
    // needs.
    label.SetAutoSize(false);
    label.SetCaption("x");
    EXPECT_EQ(label.Height(), 13);
    EXPECT_GT(label.Width(), 7);
}

TEST_F(PaintTest, GaugeKeepsProgressInRangeAndPaintsIt) {
    TForm form(nullptr);
    auto* gauge = new TGauge(&form);
    gauge->SetParent(&form);
    gauge->SetBounds(20, 26, 460, 21);
    gauge->SetForeColor(clBlue);
    gauge->SetMaxValue(95);
    // A hundred steps of 1 stop at the maximum of 95, which is 100 percent.
    for (int i = 0; i < 100; ++i) gauge->AddProgress(1);
    EXPECT_EQ(gauge->Progress(), 95);
    EXPECT_EQ(gauge->PercentDone(), 100);
    gauge->SetProgress(-5);
    EXPECT_EQ(gauge->Progress(), 0);
    EXPECT_THROW(gauge->SetMinValue(200), EInvalidOperation);
    EXPECT_THROW(gauge->SetMaxValue(-1), EInvalidOperation);
    // With both limits at 0, the percentage is 0 instead of a division by zero.
    gauge->SetMaxValue(0);
    EXPECT_EQ(gauge->PercentDone(), 0) << "an empty range is nothing done";

    gauge->SetMaxValue(4);
    gauge->SetProgress(1);
    form.Show();
    gauge->Repaint();
    const auto& ops = gauge->Canvas()->Operations();
    ASSERT_EQ(ops.size(), 3u);
    // With range 0..4 and progress 1: a white background over the whole 460-pixel client area, a
    // blue bar 460*1/4 = 115 wide, then the text "25%". Rectangles are in client coordinates, not
    // the gauge's bounds.
    EXPECT_EQ(ops[0].rect, Rect(0, 0, 460, 21));
    EXPECT_EQ(ops[0].brushColor, clWhite);
    EXPECT_EQ(ops[1].rect, Rect(0, 0, 115, 21));
    EXPECT_EQ(ops[1].brushColor, clBlue);
    EXPECT_EQ(ops[2].text, "25%");
}

TEST_F(PaintTest, HiddenControlsAreNotPainted) {
    TForm form(nullptr);
    auto* gauge = new TGauge(&form);
    gauge->SetParent(&form);
    gauge->Repaint();
    EXPECT_TRUE(gauge->Canvas()->Operations().empty()) << "the form is not shown";
    // Repaint on a form that is not shown records nothing and leaves the paint pending.
    EXPECT_TRUE(gauge->NeedsPaint());
}

TEST(ImageList, StripsAreCutIntoImages) {
    TImageList list(nullptr);
    list.SetWidth(2);
    list.SetHeight(2);
    TBitmap strip;
    strip.SetSize(5, 2);
    strip.SetPixel(2, 0, clRed);
    // A 5-wide strip of 2-wide images gives 5/2 = 2 images, and Add returns the index of the
    // first. The red pixel at x 2 is x 0 of image 1.
    EXPECT_EQ(list.Add(strip), 0);
    EXPECT_EQ(list.Count(), 2) << "the odd column left over makes no image";
    TBitmap image;
    EXPECT_TRUE(list.GetBitmap(1, image));
    EXPECT_EQ(image.Pixel(0, 0), clRed);
    EXPECT_FALSE(list.GetBitmap(2, image));

    TImageList other(nullptr);
    other.SetWidth(2);
    other.SetHeight(2);
    other.AddImages(list);
    EXPECT_EQ(other.Count(), 2);
    list.SetWidth(3);
    // Changing the image width drops every image.
    EXPECT_EQ(list.Count(), 0) << "a new size clears the list";
}

TEST(Bitmap, ResizingKeepsPixelsAndTheTransparentColourIsBottomLeft) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.Fill(clOlive);
    bitmap.SetPixel(0, 0, clRed);
    // The transparent colour is read from the bottom-left pixel (0, 1), which is olive, not the
    // red set at (0, 0).
    EXPECT_EQ(bitmap.TransparentColor(), clOlive);
    bitmap.SetSize(4, 4);
    EXPECT_EQ(bitmap.Pixel(0, 0), clRed);
    // Growing keeps the old pixels and fills the new area with white, and a read outside the
    // bitmap gives clNone.
    EXPECT_EQ(bitmap.Pixel(3, 3), clWhite);
    EXPECT_EQ(bitmap.Pixel(9, 9), clNone);
    bitmap.SetTransparentColor(clRed);
    EXPECT_EQ(bitmap.TransparentColor(), clRed);
}
