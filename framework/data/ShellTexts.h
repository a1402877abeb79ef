#pragma once
// Text conversion at the boundary to the shell and the application server: their objects take and
// give wide text, the framework holds GB bytes. The broker converts every call with these; so do the
// calls the framework makes on the server object itself.

#include "platform/core/Variant.h"

#include <string>
#include <string_view>

namespace framework::brokers {

/// The code page of every text that crosses to the shell and the server behind it.
inline constexpr unsigned kShellCodePage = 936;

/// A copy in which every ANSI text (a scalar, or inside arrays of variants, nested ones included)
/// is wide text decoded from code page 936. Other values, Manager objects among them, stay.
platform::Variant ForShell(const platform::Variant& value);
/// A GB text as the shell takes it.
platform::Variant ShellText(std::string_view text);
/// A copy in which the shell's wide texts are GB bytes again; ANSI text stays as it is.
platform::Variant FromShell(const platform::Variant& value);
/// The shell's answer as GB text; empty and null as "".
std::string TextFromShell(const platform::Variant& value);

/// The window handle as the shell's integer argument.
platform::Variant HandleArgument(intptr_t handle);

}  // namespace framework::brokers
