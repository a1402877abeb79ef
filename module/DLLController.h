#pragma once
// The controller as the shell and a job module both see it. The shell calls the virtual operations in
// the order they are declared here and reads and writes the four public fields directly, so the order
// of both is the interface between the two and must not change.
//
// A module exports one C function, GetController, that returns a new controller (see
// kGetControllerSymbol); the shell owns it and deletes it through the virtual destructor.

#include "platform/core/Variant.h"
#include "platform/vcl/Event.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Object.h"

#include <cstdint>

namespace module {

class TDLLBaseController;

/// procedure (Code: Integer; Sender: TObject) — the controller's notification to the shell.
using TControllerNotifyEvent = platform::Event<"TControllerNotifyEvent", int32_t, TDLLBaseController*>;

/// The notification codes.
inline constexpr int32_t kNotifyCreated = 0x100;
inline constexpr int32_t kNotifyShown = 0x110;
inline constexpr int32_t kNotifyHidden = 0x120;
inline constexpr int32_t kNotifyDestroyed = 0x130;
inline constexpr int32_t kNotifyClosed = 0x140;

class TDLLBaseController : public platform::TObject {
  public:
    TDLLBaseController() = default;

    // ---- fields the shell reads and writes, in this order
    /// The shell's automation object, written before Initialize.
    platform::Variant Manager;
    /// The form's ReturnCode and ReturnValue, copied when the form is destroyed.
    int32_t ResultCode = 0;
    platform::Variant ResultValue;
    /// May stay unassigned.
    TControllerNotifyEvent OnNotify;

    // ---- operations, in slot order
    /* 0 */ virtual void GetVersion(std::u16string& version) = 0;
    /* 1 */ virtual int32_t GetVisible() = 0;  ///< LongBool: -1 true, 0 false
    /* 2 */ virtual void SetVisible(int16_t value) = 0;  ///< WordBool: non-zero true
    /* 3 */ virtual platform::HWND GetHandle() = 0;
    /* 4 */ virtual int32_t Initialize(const platform::Variant& startParams) = 0;
    /* 5 */ virtual int32_t SetParameter(const platform::Variant& param) = 0;
    /* 6 */ virtual int32_t SetRunMode(int32_t mode, int32_t flags, const platform::Variant& param) = 0;
    /* 7 */ virtual void RunModal(platform::Variant& result) = 0;
    /* 8 */ virtual void FreeForm(int32_t silent) = 0;
    /* 9 */ virtual int32_t GetInformation(platform::Variant& info) = 0;
    /* 10 */ virtual bool IsFormFreed() = 0;
    /* 11 */ virtual void DoCreate() { Notify(kNotifyCreated); }
    /* 12 */ virtual void DoShow(platform::TObject* sender) { Notify(kNotifyShown); }
    /* 13 */ virtual void DoHide(platform::TObject* sender) { Notify(kNotifyHidden); }
    /* 14 */ virtual void DoDestroy(platform::TObject* sender) { Notify(kNotifyDestroyed); }
    /* 15 */ virtual void DoClose(platform::TObject* sender, platform::TCloseAction& action) {
        Notify(kNotifyClosed);
    }
    /* 16 */ virtual void Notify(int32_t code) { OnNotify(code, this); }
    /* 17 */ virtual void Reserved() {}
};

/// The one function a job module exports, with C linkage.
using GetControllerFunction = TDLLBaseController* (*)();
inline constexpr const char* kGetControllerSymbol = "GetController";

}  // namespace module
