#pragma once
// A text picture of a form for headless screenshots: every component the form owns (and what those
// own), one a line, indented by ownership, with its class, name, caption or text (UTF-8), whether it
// is hidden or disabled, and for datasets their state and record count.

#include <string>

namespace platform {
class TCustomForm;
}  // namespace platform

namespace helm::script {

std::string DumpForm(const platform::TCustomForm& form);

}  // namespace helm::script
