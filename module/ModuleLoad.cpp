// What runs when a job module's shared object is loaded and unloaded. Linked into the shared object
// only: tests that link the controller directly must not change the process's code pages.

#include "framework/language/CodePageFix.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/spreadsheet/SpreadsheetEngine.h"

namespace module {
namespace {

struct ModuleLifetime {
    // A loader cannot take an exception; without the fix BIG5 texts only lose their extra pairs.
    ModuleLifetime() {
        try {
            framework::InstallCodePageFix();
        } catch (...) {
        }
        // The exports drive a spreadsheet program; the project's engine stands in where the host
        // registered none.
        try {
            if (!platform::IsProgIdRegistered(platform::spreadsheet::kExcelProgId)) {
                platform::spreadsheet::RegisterSpreadsheetEngine();
                engineRegistered = true;
            }
        } catch (...) {
        }
    }
    // The fix and the engine point into this module, so they must not outlive it.
    ~ModuleLifetime() {
        framework::RemoveCodePageFix();
        if (engineRegistered) platform::UnregisterProgId(platform::spreadsheet::kExcelProgId);
    }

    bool engineRegistered = false;
};

const ModuleLifetime lifetime;

}  // namespace
}  // namespace module
