/*
 * Finds the control a splitter resizes and changes that control's size by a drag distance.
 * ResizedControl picks a visible sibling with the same Align whose edge meets the splitter. DragBy
 * resizes it, never below MinSize, and then fires OnMoved.
 */
#include "platform/vcl/Splitter.h"

#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/WinControl.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TSplitter, p) {
    p.Property("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled);
    p.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize);
    p.Event("OnMoved", &TSplitter::OnMoved);
}

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
}

TControl* TSplitter::ResizedControl() const {
    const TWinControl* parent = Parent();
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (control == this || !control->Visible() || control->Align() != Align()) continue;
        // For example, a left-aligned splitter at Left 120 touches a control at Left 0 with Width
        // 120.
        const bool touches = (Align() == alLeft && control->Left() + control->Width() == Left()) ||
                             (Align() == alRight && control->Left() == Left() + Width()) ||
                             (Align() == alTop && control->Top() + control->Height() == Top()) ||
                             (Align() == alBottom && control->Top() == Top() + Height());
        if (touches) return control;
    }
    return nullptr;
}

bool TSplitter::DragBy(int32_t delta) {
    TControl* control = ResizedControl();
    if (!control) return false;
    switch (Align()) {
        case alLeft:
            control->SetWidth(std::max(control->Width() + delta, minSize_));
            break;
        case alRight:
            // The control lies beyond a right or bottom splitter, so dragging right or down
            // shrinks it: delta 10 turns width 80 into 70.
            control->SetWidth(std::max(control->Width() - delta, minSize_));
            break;
        case alTop:
            control->SetHeight(std::max(control->Height() + delta, minSize_));
            break;
        // For any other Align, ResizedControl finds nothing, so only alBottom reaches here.
        default:
            control->SetHeight(std::max(control->Height() - delta, minSize_));
            break;
    }
    OnMoved(this);
    return true;
}

}  // namespace platform
