/*
 * Translates a Qt key event into the model's virtual-key code, and Qt's modifier flags into a
 * TShiftState. Letters, digits and F1 to F12 are worked out from their offset in Qt's contiguous
 * key ranges, other keys go through a table, and any key found in neither gives 0.
 */
#include "platform/qt/KeyMapping.h"

#include <unordered_map>

namespace platform {

uint16_t VirtualKeyOf(const QKeyEvent& event) {
    // Built once, on the first call. Return and Enter both give VK_RETURN, and Tab and Backtab
    // both give VK_TAB; the Shift of a Backtab reaches the model through the shift state.
    static const std::unordered_map<int, uint16_t> named{
        {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},    {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Home, VK_HOME},
        {Qt::Key_End, VK_END},         {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_Left, VK_LEFT},       {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Up, VK_UP},
        {Qt::Key_Down, VK_DOWN},       {Qt::Key_Space, VK_SPACE},    {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},       {Qt::Key_Menu, VK_APPS},
        {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_Print, VK_SNAPSHOT}, {Qt::Key_Help, VK_HELP}};
    const int key = event.key();
    // Qt::Key_C is two past Qt::Key_A, so it gives 'A' + 2 = 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad digits carry the same key as the top-row digits, and only the keypad modifier
        // tells them apart: keypad 5 gives VK_NUMPAD0 + 5.
        if (event.modifiers() & Qt::KeypadModifier)
            return static_cast<uint16_t>(VK_NUMPAD0 + key - Qt::Key_0);
        return static_cast<uint16_t>('0' + key - Qt::Key_0);
    }
    // F13 and above are not in this range or the table, so they give 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + key - Qt::Key_F1);
    const auto found = named.find(key);
    return found == named.end() ? 0 : found->second;
}

// Meta and the keypad modifier are not carried into the shift state.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
    if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
    if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
    return shift;
}

}  // namespace platform
