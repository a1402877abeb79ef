#pragma once
// The form and data-module classes that carry language files. A new form or data module of the
// framework or of the job is added here.

#include <string>
#include <vector>

namespace platform {
class ClassInfo;
class TComponent;
}  // namespace platform

namespace tools::langgen {

struct LanguageClass {
    const platform::ClassInfo* type;
    /// A new instance as designed (created and past its OnCreate), without owner or connection.
    platform::TComponent* (*create)();
};

/// Each class after its ancestors; an ancestor that is not listed has no language file (the
/// platform's classes).
const std::vector<LanguageClass>& LanguageClasses();

/// Texts the code gives a component while the form starts, before the language files are applied:
/// a file must not put the design text back (the user-defined field editors take their labels from
/// the server or from a message).
bool IsSetWhileStarting(const std::string& element, const std::string& path);

}  // namespace tools::langgen
