#pragma once
// How the shell tells the user that something failed: one line on stderr ("helm: <context>: <text>")
// and an error dialog with the text. A job's failure never ends the shell; it ends in this report.

#include <string_view>

namespace helm {

/// `text` is ANSI, as exception messages and dialogs carry it; `context` says where (ASCII).
void ReportError(std::string_view context, std::string_view text);

}  // namespace helm
