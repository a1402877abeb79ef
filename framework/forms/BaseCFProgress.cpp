// The maintenance window's progress window for the long work of its data module (fetching every
// packet, exports).
#include "framework/forms/BaseCF.h"
#include "framework/forms/ShowStatusCF.h"
#include "platform/vcl/Application.h"

#include <utility>

namespace framework {

void TfrmBase::BeginProgress(const std::string& text, int maximum) {
    EndProgress();
    statusWindow_ = platform::Create<TfrmShowStatus>(this);
    if (progressCancel_) statusWindow_->AllowCancel();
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

void TfrmBase::AllowProgressCancel(bool allow) {
    progressCancel_ = allow;
}

bool TfrmBase::ProgressCancelled() {
    if (!statusWindow_) return false;
    // The click on Cancel waits in the queue while the work keeps the thread.
    platform::Application().ProcessMessages();
    return statusWindow_ && statusWindow_->Cancelled();
}

}  // namespace framework
