/*
 * Keeps an auto-sized label's bounds equal to its measured caption: changes of AutoSize,
 * ShowAccelChar, the text and the font all call AdjustBounds, which asks the backend for the text
 * extent.
 */
#include "platform/vcl/Label.h"

#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/UiBackend.h"

namespace platform {

QVR_PUBLISHED(TCustomLabel, p) {
    p.Property("Alignment", AlignmentType(), &TCustomLabel::Alignment, &TCustomLabel::SetAlignment);
    p.Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize);
    p.Property("Caption", CaptionType(), &TCustomLabel::Caption, &TCustomLabel::SetCaption);
    p.Object("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
    p.Property("Layout", TextLayoutType(), &TCustomLabel::Layout, &TCustomLabel::SetLayout);
    p.Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar);
    p.Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent);
    p.Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap);
}

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    // Labels take no double-click events.
    controlStyle_.Exclude(csDoubleClicks);
}

void TCustomLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    // Registers for the control's free notification so Notification can drop the pointer before it
    // dangles.
    if (control) control->FreeNotification(this);
}

void TCustomLabel::SetShowAccelChar(bool showAccelChar) {
    showAccelChar_ = showAccelChar;
    AdjustBounds();
}

void TCustomLabel::TextChanged() {
    AdjustBounds();
}

void TCustomLabel::FontChanged() {
    // Calls the base handler before resizing to the new font.
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::AdjustBounds() {
    // With AutoSize off or WordWrap on, the bounds stay as set.
    if (!autoSize_ || wordWrap_) return;
    const TSize size =
        CurrentBackend().TextExtent(*Font(), showAccelChar_ ? StripHotkey(Caption()) : Caption());
    // Left and top stay; only width and height follow the text, so a 40 by 13 extent gives a 40 by
    // 13 label at the same spot.
    SetBounds(Left(), Top(), size.cx, size.cy);
}

QVR_PUBLISHED(TLabel, p) {}

}  // namespace platform
