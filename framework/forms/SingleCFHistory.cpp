// The record history command of the single-table window: the window itself is linked in by the
// module (framework/history), which builds on the forms.
#include "framework/forms/SingleCF.h"

#include "platform/vcl/Menus.h"

namespace framework {

void (*ShowRecordHistory)(TfrmSingle& form) = nullptr;

void TfrmSingle::miHistoryClick(platform::TObject*) {
    if (ShowRecordHistory && miHistory->Enabled()) ShowRecordHistory(*this);
}

}  // namespace framework
