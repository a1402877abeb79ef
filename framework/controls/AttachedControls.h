#pragma once
// What the lookup buttons and attached labels share: asking the form for a control's F2 lookup, and
// the rule that a control has at most one attached label and one attached button.

#include <cstdint>
#include <functional>

namespace platform {
class TComponent;
class TControl;
class TWinControl;
}  // namespace platform

namespace framework {

/// The message a lookup button sends to its edit's form: run the F2 lookup of the control in LParam.
inline constexpr uint32_t kLookupMessage = 0x0400 + 10;

/// Focuses `control` when it can take the focus and, once it has it, sends the lookup message to the
/// window of its owner with the control's handle in LParam. Nothing is sent otherwise.
void RequestLookup(platform::TWinControl& control);

/// Whether another component among those owned by `attached`'s parent is attached to `target`
/// (`attachedTo` gives the control a component is attached to, or nullptr).
bool AnotherIsAttached(
    const platform::TControl& attached, const platform::TWinControl* target,
    const std::function<const platform::TWinControl*(const platform::TComponent&)>& attachedTo);

}  // namespace framework
