#pragma once
// Qt's keys as the model's virtual-key codes.

#include "platform/vcl/Keys.h"

#include <QKeyEvent>

#include <cstdint>

namespace platform {

/// The virtual key of a Qt key event; 0 when the model has none for it (the text may still be typed).
uint16_t VirtualKeyOf(const QKeyEvent& event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace platform
