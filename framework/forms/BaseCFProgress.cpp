// The maintenance window's progress window for the long work of its data module (fetching every
// packet, exports).
#include "framework/forms/BaseCF.h"
#include "framework/forms/ShowStatusCF.h"

#include <utility>

namespace framework {

void TfrmBase::BeginProgress(const std::string& text, int maximum) {
    EndProgress();
    statusWindow_ = platform::Create<TfrmShowStatus>(this);
    statusWindow_->Start(text, 0, maximum);
}

void TfrmBase::UpdateProgress(int position, int maximum) {
    if (statusWindow_) statusWindow_->SetProgress(position, maximum);
}

void TfrmBase::StepProgress() {
    if (statusWindow_) statusWindow_->Step();
}

void TfrmBase::EndProgress() {
    TfrmShowStatus* window = std::exchange(statusWindow_, nullptr);
    if (!window) return;
    window->Finish();
    platform::Free(window);
}

}  // namespace framework
