/*
 * This is a modeless progress window built in code: a framed gauge under a label, and a Cancel
 * button that stays out of view. Start sets the caption and label, converts them for the
 * interface, sets or hides the gauge, then shows and paints at once. Step and SetProgress move the
 * gauge but leave painting to RepaintWhenDue, which throttles it. Cancel only sets a flag for the
 * caller to poll, and Finish just closes. FormCreate translates the design texts once, so the text
 * passed to Start is not overwritten when the window shows.
 */
#include "framework/forms/ShowStatusCF.h"

#include "framework/language/CodeConverter.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace framework {

QVR_PUBLISHED(TfrmShowStatus, p) {}

TfrmShowStatus::TfrmShowStatus(platform::TComponent* owner) : TQVForm(owner) {
    SetName("frmShowStatus");
    SetCaption("Status");
    SetBorderStyle(platform::bsSingle);
    SetPosition(platform::poScreenCenter);
    SetColor(platform::clBtnFace);
    SetClientWidth(501);
    SetClientHeight(65);

    Bevel1 = new platform::TBevel(this);
    Bevel1->SetName("Bevel1");
    Bevel1->SetParent(this);
    Bevel1->SetBounds(12, 12, 478, 43);
    Bevel1->SetShape(platform::bsFrame);

    StatusBar = new platform::TGauge(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->SetBounds(20, 26, 460, 21);
    StatusBar->SetBackColor(platform::clWindow);
    StatusBar->SetForeColor(platform::clBlue);
    StatusBar->SetProgress(0);

    Label1 = new platform::TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetBounds(20, 4, 60, 13);
    Label1->SetCaption(platform::DesignText("处理进度"));

    btnCancel = new platform::TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    // The button's top of 62 lies below the 65-high client area. Only AllowCancel's height of 95
    // brings its full 25 pixels into view.
    btnCancel->SetBounds(415, 62, 75, 25);
    btnCancel->SetCaption(platform::DesignText("取消"));
    btnCancel->SetVisible(false);
    btnCancel->OnClick = platform::MakeMethod(this, "btnCancelClick", &TfrmShowStatus::btnCancelClick);
}

void TfrmShowStatus::AllowCancel() {
    SetClientHeight(95);
    btnCancel->SetVisible(true);
}

// Disabling the button makes further clicks do nothing. The flag is never reset, so the window
// stays cancelled.
void TfrmShowStatus::btnCancelClick(platform::TObject*) {
    cancelled_ = true;
    btnCancel->SetEnabled(false);
}

void TfrmShowStatus::FormCreate(platform::TObject* sender) {
    TQVForm::FormCreate(sender);
    // Translated once here: Start's text is the caller's, already in the interface's language, and
    // must not be replaced by the label's design text when the window shows.
    ApplyLanguage(this);
    ApplyLanguageOnShow = false;
}

void TfrmShowStatus::Start(const std::string& text, int32_t min, int32_t max) {
    SetCaption(text);
    QvConverter->ConvertFormCaption(this);
    Label1->SetCaption(text);
    QvConverter->ConvertCaption(Label1, UIConvert());
    QvConverter->ConvertFont(Label1, UIConvert());
    // The gauge is hidden only when both bounds are 0. Start(text, 0, 200) shows it at 0, and (5,
    // 5) shows it with an empty range.
    if (min != max || max != 0) {
        // Widening first, so that a range below the old one is never refused.
        StatusBar->SetMaxValue(std::max(max, StatusBar->MaxValue()));
        // For example, with an old maximum of 1000 and a new range of [0, 50], the maximum stays
        // 1000 while the minimum is set, then drops to 50.
        StatusBar->SetMinValue(min);
        StatusBar->SetMaxValue(max);
        StatusBar->SetProgress(min);
        StatusBar->SetVisible(true);
    } else {
        StatusBar->SetVisible(false);
    }
    // The painted percent and the time are recorded after showing, so the throttle counts from
    // this painting. Repaint makes the window visible before the caller's busy loop starts.
    Show();
    paintedPercent_ = StatusBar->PercentDone();
    lastPaint_ = std::chrono::steady_clock::now();
    Repaint();
}

void TfrmShowStatus::Step() {
    // A step at the maximum is ignored, so Step never carries progress past MaxValue.
    if (StatusBar->Progress() >= StatusBar->MaxValue()) return;
    StatusBar->AddProgress(1);
    RepaintWhenDue();
}

void TfrmShowStatus::SetProgress(int32_t position, int32_t maximum) {
    // The maximum is kept at least at the minimum. For example, min 10 and `maximum` 5 set
    // MaxValue to 10.
    StatusBar->SetMaxValue(std::max(maximum, StatusBar->MinValue()));
    StatusBar->SetProgress(position);
    RepaintWhenDue();
}

// There are two gates: the percent must differ from the last painted one, and kRepaintInterval
// must have passed. A change skipped inside the interval is painted by a later call only.
void TfrmShowStatus::RepaintWhenDue() {
    const int32_t percent = StatusBar->PercentDone();
    if (percent == paintedPercent_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPaint_ < kRepaintInterval) return;
    paintedPercent_ = percent;
    lastPaint_ = now;
    Repaint();
}

void TfrmShowStatus::Finish() {
    Close();
}

}  // namespace framework
