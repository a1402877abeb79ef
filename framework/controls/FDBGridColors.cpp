/*
 * Publishes the grid's three record colours and sends each setter through Change, which lays the
 * owner grid out again only when a colour really changes.
 */
#include "framework/controls/FDBGridColors.h"

#include "platform/vcl/DBGrid.h"
#include "platform/vcl/PropertyBuilder.h"

namespace framework {

using namespace platform;

QVR_PUBLISHED(TFDBGridColors, p) {
    p.Property("OddRecColor", ColorType(), &TFDBGridColors::OddRecColor, &TFDBGridColors::SetOddRecColor);
    p.Property("EvenRecColor", ColorType(), &TFDBGridColors::EvenRecColor, &TFDBGridColors::SetEvenRecColor);
    p.Property("FocusRecColor", ColorType(), &TFDBGridColors::FocusRecColor,
               &TFDBGridColors::SetFocusRecColor);
}

void TFDBGridColors::Change(TColor& field, TColor color) {
    // Setting the colour already held returns before LayoutChanged, so repeated assignments cause
    // no relayout.
    if (field == color) return;
    field = color;
    grid_.LayoutChanged();
}

}  // namespace framework
