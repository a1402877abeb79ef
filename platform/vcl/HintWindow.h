#pragma once
// Hint windows, Delphi's THintWindow: a small window without a frame that shows a text over the
// desktop, outside any form. ActivateHint places it (desktop coordinates) and shows it; ReleaseHandle
// takes it away. The backend shows what the model says (UiBackend::HintWindowChanged).

#include "platform/vcl/CustomControl.h"

#include <string>

namespace platform {

class THintWindow : public TCustomControl {
    QVR_CLASS(THintWindow, TCustomControl)

  public:
    /// Hidden, in the hint colour, with the screen's hint font.
    explicit THintWindow(TComponent* owner);
    ~THintWindow() override;

    /// Shows `hint` in `rect` of the desktop.
    virtual void ActivateHint(const TRect& rect, const std::string& hint);
    /// Hides the window.
    void ReleaseHandle();
    /// The rectangle (from 0, 0) that shows `hint` on one line, at most `maxWidth` wide: the text's
    /// size with a margin of 2 pixels and a frame.
    virtual TRect CalcHintRect(int32_t maxWidth, const std::string& hint) const;
    /// Whether the window is showing (ActivateHint without ReleaseHandle since).
    bool Active() const { return active_; }

  private:
    bool active_ = false;
};

}  // namespace platform
