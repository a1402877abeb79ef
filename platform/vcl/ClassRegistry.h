#pragma once
// Classes registered by name, so that code can find a class (and create instances of it) from a name
// it read somewhere, as Delphi's RegisterClass and FindClass.

#include <string_view>

namespace platform {

class ClassInfo;

/// Registers the class under its name; registering a class again changes nothing.
void RegisterClass(const ClassInfo& classInfo);
/// The registered class of that name (ignoring case); nullptr when none is.
const ClassInfo* FindClass(std::string_view name);

}  // namespace platform
