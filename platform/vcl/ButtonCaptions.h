#pragma once
// The standard captions of message dialog buttons, as the views show them.

#include "platform/vcl/Charsets.h"
#include "platform/vcl/MessageDialogs.h"

#include <string>

namespace platform {

/// A button's standard caption (UTF-8, with its accelerator mark): in English, or for a dialog whose
/// font has the GB or BIG5 character set in Chinese as a Chinese system writes it.
std::string StandardButtonCaption(TMsgDlgBtn button, TFontCharset charset);

}  // namespace platform
