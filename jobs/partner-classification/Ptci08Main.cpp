// The module's main block: the job form the controller creates.

#include "jobs/partner-classification/Ptci08CF.h"
#include "module/ModuleEntry.h"

namespace {

[[maybe_unused]] const bool kFormRegistered =
    (module::frmRadicalClass = &jobs::TfrmPtci08::StaticClass(), true);

}  // namespace
