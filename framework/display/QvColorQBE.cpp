/*
 * Builds the colour filter dialog in code and runs it over a caller's list of colour conditions.
 * The constructor lays out a hidden top panel holding the colour-management switch, a scroll box
 * for the condition boxes, and the OK and Cancel buttons below them. The first Execute fills the
 * scroll box through BuildBoxes. Each Execute copies the ticks in before ShowModal and copies them
 * back out only when the result is mrOk.
 */
#include "framework/display/QvColorQBE.h"

#include "platform/core/DesignText.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScrollBox.h"

namespace framework {
namespace {

using namespace platform::literals;

// Box i sits at top 5 + 20 * i, so the fourth box (i = 3) starts at 65; at 17 pixels tall this
// leaves 3 pixels between boxes.
constexpr int32_t kBoxTop = 5;
constexpr int32_t kBoxStep = 20;
constexpr int32_t kBoxLeft = 20;
constexpr int32_t kBoxHeight = 17;

}  // namespace

QVR_PUBLISHED(TColorQBEForm, p) {}

TColorQBEForm::TColorQBEForm(platform::TComponent* owner) : TQVForm(owner) {
    SetName("ColorQBEForm");
    SetCaption("颜色筛选"_gb);
    SetBorderStyle(platform::bsDialog);
    SetBounds(Left(), Top(), 320, 300);

    pnlTop = new platform::TPanel(this);
    pnlTop->SetName("pnlTop");
    pnlTop->SetParent(this);
    pnlTop->SetBounds(0, 0, 320, 30);
    pnlTop->SetCaption("");
    // The panel starts hidden, but Execute still loads chkColorManage from colorManage and writes
    // it back on OK, so the flag passes through the dialog.
    pnlTop->SetVisible(false);
    chkColorManage = new platform::TCheckBox(this);
    chkColorManage->SetName("chkColorManage");
    chkColorManage->SetParent(pnlTop);
    chkColorManage->SetBounds(kBoxLeft, 6, 200, kBoxHeight);
    chkColorManage->SetCaption("启用颜色管理"_gb);

    boxMain = new platform::TScrollBox(this);
    boxMain->SetName("boxMain");
    boxMain->SetParent(this);
    boxMain->SetBounds(8, 8, 296, 210);

    const auto button = [this](const char* name, platform::TBitBtnKind kind, const char* caption,
                               int32_t left) {
        auto* created = new platform::TBitBtn(this);
        created->SetName(name);
        created->SetParent(this);
        created->SetKind(kind);
        created->SetCaption(platform::DesignText(caption));
        created->SetBounds(left, 230, 80, 25);
        return created;
    };
    BBOK = button("BBOK", platform::bkOK, "确定(&O)", 134);
    BBCancel = button("BBCancel", platform::bkCancel, "取消(&C)", 224);
}

void TColorQBEForm::BuildBoxes(const std::vector<TColorCondition>& conditions) {
    // Boxes are made once per form: a later call keeps the first boxes even with a different list,
    // which is why Execute bounds its loops by both sizes.
    if (!boxes_.empty()) return;
    const int32_t digitWidth = Canvas()->TextWidth("0");
    for (size_t i = 0; i < conditions.size(); ++i) {
        const TColorCondition& condition = conditions[i];
        auto* box = new platform::TCheckBox(this);
        box->SetName("chkColor" + std::to_string(i));
        box->SetParent(boxMain);
        box->SetCaption(condition.Msg);
        // The width is the caption's text width plus a margin of three widths of "0" and 4 pixels.
        box->SetBounds(kBoxLeft, kBoxTop + static_cast<int32_t>(i) * kBoxStep,
                       Canvas()->TextWidth(condition.Msg) + 3 * digitWidth + 4, kBoxHeight);
        // A colour that is no number leaves the box's default.
        platform::TColor color = 0;
        if (ReadColorValue(condition.BkColor, color)) box->SetColor(color);
        if (ReadColorValue(condition.Colorx, color)) box->Font()->SetColor(color);
        boxes_.push_back(box);
    }
}

bool TColorQBEForm::Execute(bool& colorManage, std::vector<TColorCondition>& conditions) {
    BuildBoxes(conditions);
    ConvertTexts();
    chkColorManage->SetChecked(colorManage);
    for (size_t i = 0; i < boxes_.size() && i < conditions.size(); ++i)
        boxes_[i]->SetChecked(conditions[i].Checked);
    // On Cancel or any other modal result, neither the conditions nor colorManage are touched.
    if (ShowModal() != platform::mrOk) return false;
    for (size_t i = 0; i < boxes_.size() && i < conditions.size(); ++i)
        conditions[i].Checked = boxes_[i]->Checked();
    colorManage = chkColorManage->Checked();
    return true;
}

}  // namespace framework
