/*
 * Wraps one job module's controller. Start obtains and initialises it, the run methods forward to
 * it, and its notifications update the job's state and reach an optional listener. Every module
 * call goes through Guarded, which turns an exception into an error report and a false answer. The
 * controller is owned by a unique_ptr but deleted by hand in the destructor, because the module
 * calls back into Notified while it is being deleted.
 */
#include "host/helm/Job.h"

#include "host/helm/ErrorReport.h"
#include "host/helm/JobCodes.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <iostream>

namespace helm {

Job::Job(std::string program, module::GetControllerFunction getController)
    : program_(std::move(program)), getController_(getController) {}

Job::~Job() {
    // There is nothing to delete when Start never obtained a controller. After the guarded delete,
    // release() stops the unique_ptr from deleting it a second time, even if the delete raised.
    if (!controller_) return;
    // Deleting the controller frees a form still there, which notifies (0x140, 0x130) while the
    // controller is being deleted; it stays reachable through controller_ until it is gone.
    Guarded("deleting the controller", [this] { delete controller_.get(); });
    (void)controller_.release();
}

// The report context names the job and the call, as in "PROG Initialize". EAbort is swallowed
// without a report but still answers false.
bool Job::Guarded(const char* operation, const std::function<void()>& call) {
    const std::string context = program_ + " " + operation;
    try {
        call();
        return true;
    } catch (const platform::EAbort&) {
        // The silent abort: whoever raised it has told the user already.
    } catch (const platform::Exception& error) {
        ReportError(context, error.Message());
    } catch (const std::exception& error) {
        ReportError(context, error.what());
    } catch (...) {
        ReportError(context, "unknown failure");
    }
    return false;
}

void Job::Notified(int32_t code) {
    notifications_.push_back(code);
    // When the destroyed notification arrives the controller still exists, so its results are
    // copied now. From then on Finished answers true without asking the module.
    if (code == module::kNotifyDestroyed) {
        // The controller copied the form's results just before it notified.
        destroyed_ = true;
        resultCode_ = controller_->ResultCode;
        resultValue_ = controller_->ResultValue;
    }
    // The listener runs after the job's own state is updated, so it already sees the copied
    // results.
    if (listener_) listener_(*this, code);
}

int32_t Job::Start(const platform::Variant& manager, const platform::Variant& startParams) {
    module::TDLLBaseController* controller = nullptr;
    // A GetController that raises and one that returns null both answer kJobNoController.
    if (!Guarded("GetController", [&] { controller = getController_(); })) return kJobNoController;
    if (!controller) {
        ReportError(program_ + " GetController", "The job module gave no controller.");
        return kJobNoController;
    }
    // The job owns the controller from here, so even after a failed Initialize the destructor
    // deletes it.
    controller_.reset(controller);
    controller_->Manager = manager;
    // The handler captures this; the controller that calls it is owned by the Job, so it cannot
    // call after the Job is gone.
    controller_->OnNotify = module::TControllerNotifyEvent(
        this, "HelmNotify", [this](int32_t code, module::TDLLBaseController*) { Notified(code); });

    int32_t answer = -1;
    if (!Guarded("Initialize", [&] { answer = controller_->Initialize(startParams); }))
        return kJobInitializeFailed;
    // A nonzero answer is kept only as a trace on stderr, and started_ stays false.
    if (answer != 0) {
        // The form told the user why; the shell only keeps a trace.
        std::cerr << "helm: " << program_ << " Initialize answered " << answer << std::endl;
        return kJobInitializeFailed;
    }
    started_ = true;
    return 0;
}

bool Job::SetParameter(const platform::Variant& param) {
    int32_t answer = -1;
    // A missing controller, a call that raised, or a nonzero answer all give false.
    if (!controller_ || !Guarded("SetParameter", [&] { answer = controller_->SetParameter(param); }))
        return false;
    return answer == 0;
}

bool Job::SetRunMode(int32_t mode, int32_t flags, const platform::Variant& param) {
    int32_t answer = -1;
    if (!controller_ || !Guarded("SetRunMode", [&] { answer = controller_->SetRunMode(mode, flags, param); }))
        return false;
    return answer == 0;
}

bool Job::RunModal() {
    if (!controller_) return false;
    platform::Variant result;
    return Guarded("RunModal", [&] { controller_->RunModal(result); });
}

bool Job::ShowModeless() {
    return controller_ && Guarded("SetVisible", [&] { controller_->SetVisible(-1); });
}

platform::TCustomForm* Job::Form() {
    if (!controller_ || destroyed_) return nullptr;
    platform::HWND handle = 0;
    // freed starts true so that a call that raises also yields nullptr. The handle is asked for
    // only while the form still exists.
    bool freed = true;
    if (!Guarded("GetHandle",
                 [&] {
                     freed = controller_->IsFormFreed();
                     if (!freed) handle = controller_->GetHandle();
                 }) ||
        freed)
        return nullptr;
    // The handle is looked up through the application; a window that is not a TCustomForm gives
    // nullptr through the dynamic_cast.
    return dynamic_cast<platform::TCustomForm*>(platform::Application().FindWindow(handle));
}

bool Job::Finished() {
    if (destroyed_ || !controller_) return true;
    bool freed = false;
    Guarded("IsFormFreed", [&] { freed = controller_->IsFormFreed(); });
    // A job that never started is finished only through destroyed_ or a missing controller, never
    // through a freed form.
    return started_ && freed;
}

}  // namespace helm
