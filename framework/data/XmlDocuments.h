#pragma once
// DOM documents made from texts the framework receives (import requests, settings answers).

#include "platform/xml/XmlDocument.h"

#include <string_view>

namespace framework {

/// A document holding the parsed `text`, ANSI text of the process code page whatever encoding its
/// declaration names; an empty document when the text does not parse, with the
/// reason in its ParseErrorReason.
platform::XmlDocument LoadXmlDocument(std::string_view text);

}  // namespace framework
