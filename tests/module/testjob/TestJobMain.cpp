// The test module's main block: the job form the controller creates.

#include "module/ModuleEntry.h"
#include "tests/module/testjob/TestJobForm.h"

namespace {

[[maybe_unused]] const bool kFormRegistered =
    (module::frmRadicalClass = &testjob::TfrmTestJob::StaticClass(), true);

}  // namespace
