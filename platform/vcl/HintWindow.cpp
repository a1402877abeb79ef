/*
 * Holds the hint's text, bounds and active state in the model and calls the backend's
 * HintWindowChanged after each change of that state.
 */
#include "platform/vcl/HintWindow.h"

#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/UiBackend.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(THintWindow, p) {}

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    InitVisible(false);
    SetColor(clInfoBk);
    Font()->Assign(*Screen().HintFont());
}

THintWindow::~THintWindow() {
    // Only an active hint is reported here, so a hint that was never shown does not reach
    // HintWindowChanged on destruction.
    if (active_) {
        active_ = false;
        CurrentBackend().HintWindowChanged(*this);
    }
}

void THintWindow::ActivateHint(const TRect& rect, const std::string& hint) {
    SetCaption(hint);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetVisible(true);
    active_ = true;
    CurrentBackend().HintWindowChanged(*this);
}

void THintWindow::ReleaseHandle() {
    if (!active_) return;
    active_ = false;
    SetVisible(false);
    CurrentBackend().HintWindowChanged(*this);
}

TRect THintWindow::CalcHintRect(int32_t maxWidth, const std::string& hint) const {
    const TSize size = CurrentBackend().TextExtent(*Font(), hint);
    // A 100 by 15 text with maxWidth 300 gives {0, 0, 106, 17}; a negative maxWidth gives width 0.
    return {0, 0, std::min(size.cx + 6, std::max(maxWidth, 0)), size.cy + 2};
}

}  // namespace platform
