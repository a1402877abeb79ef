/*
 * TDBLabel's published properties and its behaviour as a label attached to one control. Each
 * setter stores its value and calls Follow, which first takes the caption from the control's data
 * field and then moves the label beside the control, so both stay current whenever a property
 * changes. The control is set through SetFocusControl, which refuses a control already held by
 * another TDBLabel. The field is found through the control's published DataSource and DataField
 * properties, and placement uses Pos and Gap, clamped so the label never goes left of or above 0.
 */
#include "framework/controls/DBLabel.h"

#include "framework/controls/AttachedControls.h"
#include "platform/core/DesignText.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/WinControl.h"

#include <algorithm>
#include <exception>

namespace framework {

using namespace platform;

const TypeInfo& PosType() {
    // The names follow the order of TPos, so the published Pos value maps onto the enum.
    static const TypeInfo type = EnumerationType("TPos", {"psTop", "psLeft", "psRight", "psBottom"});
    return type;
}

QVR_PUBLISHED(TDBLabel, p) {
    p.Property("AutoAlign", &TDBLabel::AutoAlign, &TDBLabel::SetAutoAlign);
    p.Property("AutoCaption", &TDBLabel::AutoCaption, &TDBLabel::SetAutoCaption);
    p.Object("FocusControl", &TDBLabel::FocusControl, &TDBLabel::SetFocusControl);
    p.Property("Gap", &TDBLabel::Gap, &TDBLabel::SetGap);
    p.Property("Pos", PosType(), &TDBLabel::Pos, &TDBLabel::SetPos);
}

TDBLabel::TDBLabel(TComponent* owner) : TLabel(owner) {
    SetCaption(DesignText("挂靠标签"));
}

void TDBLabel::SetAutoAlign(bool autoAlign) {
    autoAlign_ = autoAlign;
    Follow();
}

void TDBLabel::SetAutoCaption(bool autoCaption) {
    autoCaption_ = autoCaption;
    Follow();
}

void TDBLabel::SetGap(uint8_t gap) {
    gap_ = gap;
    Follow();
}

void TDBLabel::SetPos(TPos pos) {
    pos_ = pos;
    Follow();
}

void TDBLabel::SetFocusControl(TWinControl* control) {
    // Setting the same control again does nothing; null passes on and detaches the label.
    if (control && control == FocusControl()) return;
    // Tells AnotherIsAttached which control another component holds, but only when that component
    // is a TDBLabel.
    const auto labelOf = [](const TComponent& other) -> const TWinControl* {
        const auto* label = dynamic_cast<const TDBLabel*>(&other);
        return label ? label->FocusControl() : nullptr;
    };
    // On a clash the error is shown and the current control stays.
    if (AnotherIsAttached(*this, control, labelOf)) {
        MessageDlg(DesignText("不能同时有两个 DBLabel 指到同一个 Control."), mtError, {mbOK});
        return;
    }
    TLabel::SetFocusControl(control);
    Follow();
}

void TDBLabel::Follow() {
    CaptionFromField();
    Place();
}

void TDBLabel::CaptionFromField() {
    const TWinControl* control = FocusControl();
    if (!autoCaption_ || !control) return;
    // A control without a bound field keeps the caption as it is.
    try {
        const auto* source = dynamic_cast<const TDataSource*>(GetObjectProp(control, "DataSource"));
        const TDataSet* dataSet = source ? source->DataSet() : nullptr;
        if (!dataSet) return;
        // A field name the data set does not have leaves the caption as it is.
        if (const TField* field = dataSet->FindField(GetPropValue(control, "DataField").ToStr()))
            SetCaption(field->DisplayLabel());
    } catch (const std::exception&) {
    }
}

void TDBLabel::Place() {
    const TWinControl* control = FocusControl();
    if (!control || !autoAlign_) return;
    int32_t left = control->Left();
    int32_t top = control->Top();
    switch (pos_) {
        case psTop:
            top = control->Top() - Height() - gap_;
            break;
        case psBottom:
            top = control->Top() + control->Height() + gap_;
            break;
        default:
            // Left and right keep the control's top when heights match, else centre on it, e.g.
            // control top 100, height 21, label 13 high: 100 + 10 - 6 = 104.
            if (Height() != control->Height()) top = control->Top() + control->Height() / 2 - Height() / 2;
            // E.g. control left 200, label 50 wide, gap 4: psLeft gives 146, psRight gives the
            // control's right edge plus 4.
            left =
                pos_ == psLeft ? control->Left() - Width() - gap_ : control->Left() + control->Width() + gap_;
            break;
    }
    // A label above or left of a control near the edge would get a negative coordinate; it is
    // clamped to 0.
    SetBounds(std::max(left, 0), std::max(top, 0), Width(), Height());
}

}  // namespace framework
