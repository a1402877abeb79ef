#pragma once
// One job window, driven through its module's controller in the order a module expects: GetController,
// Manager and OnNotify, Initialize, optionally SetRunMode and SetParameter, then RunModal or
// SetVisible(True); ResultCode and ResultValue are read when notification 0x130 arrives, and the
// controller is deleted with the Job.
//
// Every call into the module is guarded: an exception becomes the shell's error report and the call
// answers failure, so a broken job never takes the shell down.

#include "module/DLLController.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TCustomForm;
}  // namespace platform

namespace helm {

class Job {
  public:
    using NotifyListener = std::function<void(Job& job, int32_t code)>;

    Job(std::string program, module::GetControllerFunction getController);
    /// Deletes the controller, which frees a form that is still there.
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    const std::string& Program() const { return program_; }
    void SetNotifyListener(NotifyListener listener) { listener_ = std::move(listener); }

    /// Gets the controller, hands it `manager` and this job's notification handler and initialises it
    /// with the start array. 0 when the job started, else kJobNoController or kJobInitializeFailed.
    int32_t Start(const platform::Variant& manager, const platform::Variant& startParams);
    bool SetParameter(const platform::Variant& param);
    bool SetRunMode(int32_t mode, int32_t flags, const platform::Variant& param);
    /// Shows the form modally; returns when its modal loop ended and the form is freed.
    bool RunModal();
    /// Shows the form modelessly; it frees itself when closed.
    bool ShowModeless();

    /// The job's form; nullptr when it has none (any more).
    platform::TCustomForm* Form();
    /// The form is gone (notification 0x130, or the controller reports it freed).
    bool Finished();

    /// Every notification code received, in order.
    const std::vector<int32_t>& Notifications() const { return notifications_; }
    /// Valid once Finished().
    int32_t ResultCode() const { return resultCode_; }
    const platform::Variant& ResultValue() const { return resultValue_; }

  private:
    /// Runs one call into the module; false when it raised (reported).
    bool Guarded(const char* operation, const std::function<void()>& call);
    void Notified(int32_t code);

    std::string program_;
    module::GetControllerFunction getController_;
    std::unique_ptr<module::TDLLBaseController> controller_;
    NotifyListener listener_;
    std::vector<int32_t> notifications_;
    bool started_ = false;
    bool destroyed_ = false;
    int32_t resultCode_ = 0;
    platform::Variant resultValue_;
};

}  // namespace helm
