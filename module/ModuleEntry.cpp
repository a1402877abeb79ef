/*
 * Defines both class variables, null until registered, and GetController, which raises unless a
 * controller class is set.
 */
#include "module/ModuleEntry.h"

#include "platform/core/Exceptions.h"

namespace module {

TDLLControllerClass DLLControllerClass = nullptr;
const platform::ClassInfo* frmRadicalClass = nullptr;

}  // namespace module

extern "C" module::TDLLBaseController* GetController() {
    if (!module::DLLControllerClass) throw platform::Exception(module::kNoControllerClassMessage);
    return module::DLLControllerClass();
}
