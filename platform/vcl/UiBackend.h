#pragma once
// The seam between the component model and whatever shows it. The model decides everything (which
// form is visible, modal loops, focus, key routing); the backend is told what became visible, is asked
// to wait for the user inside modal loops, and carries out what only a screen can do: message dialogs,
// the mouse cursor, beeps, the shell, the clipboard and text metrics.
//
// The Application holds one backend, the headless one unless another is installed.

#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Geometry.h"

#include <string>
#include <string_view>

namespace platform {

class MessageDialog;
class TControl;
class TCustomForm;
class TFont;
class TPopupMenu;
class THintWindow;

class UiBackend {
  public:
    virtual ~UiBackend() = default;

    /// A form became visible; `modal` when its modal loop is about to run.
    virtual void FormShown(TCustomForm& form, bool modal) = 0;
    virtual void FormHidden(TCustomForm& form) = 0;
    /// Inside the modal loop of `form`: waits for the user and lets them act once. The loop calls it
    /// until the form's ModalResult is set, so it must either let the user act or end the loop.
    virtual void WaitForInput(TCustomForm& form) = 0;
    /// Handles what is pending (painting) without waiting.
    virtual void ProcessEvents() = 0;
    /// A message was posted; a backend with an event loop of its own delivers it from there.
    virtual void MessagePosted() {}
    /// Puts what changed on the screen now (painted, sent to a browser): idle messages come after it.
    virtual void ShowPending() {}
    /// The control's look changed; it needs painting.
    virtual void Invalidate(TControl& control) = 0;
    /// Paints the control now if it needs it.
    virtual void Update(TControl& control) = 0;
    /// Shows a pop-up menu at a screen position (a view lets the user pick from it).
    virtual void Popup(TPopupMenu& menu, TPoint position) = 0;
    /// A hint window was shown, moved or hidden (it is going when it is no longer Active).
    virtual void HintWindowChanged(THintWindow& hint) {}

    /// Shows a message dialog modally and returns the result of the button pressed.
    virtual TModalResult ShowMessageDialog(const MessageDialog& dialog) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual void Beep() = 0;
    /// Opens a file or URL with its associated program (shell verb "open" and others).
    virtual bool ShellOpen(const std::string& target, const std::string& verb) = 0;
    /// Shows the properties sheet of a file.
    virtual bool OpenFileProperties(const std::string& path) = 0;
    /// The clipboard's text, Unicode as the desktop's clipboard holds it.
    virtual std::u16string ClipboardText() = 0;
    virtual void SetClipboardText(const std::u16string& text) = 0;
    /// The size of a single line of ANSI text written in `font`.
    virtual TSize TextExtent(const TFont& font, std::string_view text) = 0;
    /// The size of the desktop.
    virtual TSize ScreenSize() = 0;
};

/// The Application's backend.
UiBackend& CurrentBackend();

}  // namespace platform
