// What runs when a job module's shared object is loaded and unloaded. Linked into the shared object
// only: tests that link the controller directly must not change the process's code pages.

#include "framework/language/CodePageFix.h"

namespace module {
namespace {

struct ModuleLifetime {
    // A loader cannot take an exception; without the fix BIG5 texts only lose their extra pairs.
    ModuleLifetime() {
        try {
            framework::InstallCodePageFix();
        } catch (...) {
        }
    }
    // The fix points into this module, so it must not outlive it.
    ~ModuleLifetime() { framework::RemoveCodePageFix(); }
};

const ModuleLifetime lifetime;

}  // namespace
}  // namespace module
