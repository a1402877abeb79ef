#pragma once
// The messages of the import, looked up in the language files of "TfrmImport" and shown in the
// interface's code page.

#include "framework/data/MessageFormat.h"
#include "framework/language/LangMessage.h"
#include "platform/core/DesignText.h"

#include <string>

namespace framework::import_texts {

/// A message of "TfrmImport" with its arguments, converted for the screen by `toScreen`.
template <class Form>
std::string Screen(const Form& form, const std::string& design, const std::vector<platform::Variant>& args = {}) {
    return FormatMessage(form.DesignToScreen(design), args);
}

}  // namespace framework::import_texts
