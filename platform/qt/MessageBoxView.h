#pragma once
// Message dialogs as Qt message boxes, and the properties sheet of a file.

#include "platform/vcl/ControlTypes.h"

class QFileInfo;

namespace platform {

class MessageDialog;

/// Shows the dialog modally: its type's icon, caption, text and font, its buttons with the default
/// one, captioned as the dialog says or else in the language of the font's character set; answers
/// the modal result of the button pressed (Esc or the close button: Cancel, else No, else the
/// default button).
TModalResult ShowMessageBox(const MessageDialog& dialog);
/// The file's name, folder, size and dates in a modal box.
bool ShowFileProperties(const QFileInfo& file);

}  // namespace platform
