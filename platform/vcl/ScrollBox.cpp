/*
 * Publishes AutoScroll and BorderStyle to the property system and gives a new scroll box bounds of
 * 185 by 41.
 */
#include "platform/vcl/ScrollBox.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {

QVR_PUBLISHED(TScrollingWinControl, p) {
    p.Property("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll);
}

QVR_PUBLISHED(TScrollBox, p) {
    p.Property("BorderStyle", BorderStyleType(), &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle);
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
    SetBounds(0, 0, 185, 41);
}

}  // namespace platform
