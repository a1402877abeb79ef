/*
 * Supports the lookup buttons and attached labels: one moves the focus before messaging the owning
 * window, the other scans the parent's owned components through a mapping the caller supplies.
 */
#include "framework/controls/AttachedControls.h"

#include "platform/vcl/Messages.h"
#include "platform/vcl/WinControl.h"

namespace framework {

using namespace platform;

void RequestLookup(TWinControl& control) {
    if (control.CanFocus()) control.SetFocus();
    // Checked after the attempt, since CanFocus may be false or SetFocus may not take effect.
    if (!control.Focused()) return;
    auto* window = dynamic_cast<TWinControl*>(control.Owner());
    if (window) SendMessage(window->Handle(), kLookupMessage, 0, control.Handle());
}

bool AnotherIsAttached(const TControl& attached, const TWinControl* target,
                       const std::function<const TWinControl*(const TComponent&)>& attachedTo) {
    const TWinControl* parent = attached.Parent();
    if (!parent || !target) return false;
    for (int i = 0; i < parent->ComponentCount(); ++i) {
        const TComponent* other = parent->Components(i);
        // Skipping `attached` itself lets it keep the target it is already attached to.
        if (other != &attached && attachedTo(*other) == target) return true;
    }
    return false;
}

}  // namespace framework
