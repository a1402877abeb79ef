#include "module/MTController.h"

#include "framework/display/OptionsCF.h"
#include "framework/forms/SingleCF.h"
#include "framework/history/HistoryCF.h"
#include "framework/import/ImportCommands.h"

#include "framework/forms/RadicalCF.h"
#include "framework/kernel/Revision.h"
#include "module/ModuleEntry.h"
#include "module/ModuleFile.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/MessageDialogs.h"

#include <exception>
#include <string>

namespace module {
namespace {

using platform::Variant;

constexpr const char* kModuleTooOld = "This program's version is too old, please update.";
constexpr const char* kShellTooOld = "HelmWorkCenter version too old,please update.";
constexpr const char* kVersionCheckFailed = "HelmWorkCenter version too old,please update!";
constexpr const char* kNotAJobForm = "QVR DLL Internal Error :\r\"frmRadicalClass\" is not a job form class";

/// The shell numbers its permission bits differently from RunFlags.
struct FlagMapping {
    int32_t shellBit;
    uint16_t runFlag;
};
constexpr FlagMapping kFlagMappings[] = {
    {0x01, framework::kRunFlagAdd},
    {0x02, framework::kRunFlagDelete},
    {0x04, framework::kRunFlagQuery},
    {0x08, framework::kRunFlagEdit},
    {0x10, framework::kRunFlagPrint},
    {0x20, 0x20},
    {0x40, 0x40},
    {0x80, 0x80},
};

/// The shell's mode numbers and the form's RunMode; every other shell mode is normal browsing (0).
struct ModeMapping {
    int32_t shellMode;
    uint8_t runMode;
    bool keepsParam;  ///< the mode's parameter goes to ModeParam
};
constexpr ModeMapping kModeMappings[] = {
    {1, 1, false}, {2, 2, false}, {3, 3, false}, {4, 4, false},   {5, 5, false},
    {7, 7, true},  {8, 8, true},  {10, 9, true}, {12, 10, false}, {13, 11, false}, {14, 12, true},
};

TDLLBaseController* NewMTController() {
    return new TDLLMTCtrller;
}

// The controller unit registers its class as the module loads, and the framework's options dialog
// and spreadsheet import for every job's window.
[[maybe_unused]] const bool kRegistered = (DLLControllerClass = &NewMTController, true);
[[maybe_unused]] const bool kOptionsRegistered =
    (framework::OptionsDialogClass = &framework::TfrmOptions::StaticClass(), true);
// The spreadsheet import belongs to the current revision of the framework.
[[maybe_unused]] const bool kImportRegistered = (framework::kCurrentRevision ? framework::RegisterSpreadsheetImport() : void(),
                                                 true);
// The record history window behind every job window's history command, in the current revision
// only (the server records the history whichever revision writes).
[[maybe_unused]] const bool kHistoryRegistered =
    (framework::ShowRecordHistory = framework::kCurrentRevision ? &framework::RunRecordHistory : nullptr, true);

// The message of the exception being handled; empty for one that is not a std::exception.
std::string CurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return {};
    }
}

template <class E>
void ChainEvent(E& formEvent, E& saved, const E& ours) {
    if (formEvent == ours) return;  // already chained: keep the form's own handler saved before
    saved = formEvent;
    formEvent = ours;
}

}  // namespace

TDLLMTCtrller::~TDLLMTCtrller() {
    // Nothing can report a failure from here: a form whose close handling raises is freed silently,
    // and one whose destroy handling raises is gone all the same.
    try {
        FreeForm(0);
    } catch (...) {
    }
    try {
        FreeForm(1);
    } catch (...) {
    }
}

void TDLLMTCtrller::GetVersion(std::u16string& version) {
    if (Form) version = Variant(Form->VersionStamp).AsWideString();
}

int32_t TDLLMTCtrller::GetVisible() {
    return Form && Form->Visible() ? -1 : 0;
}

void TDLLMTCtrller::SetVisible(int16_t value) {
    if (!Form) return;
    Form->SetVisible(value != 0);
    // The form's show handling may have closed it again.
    if (value == 0 || !Form || !Form->Visible()) return;
    if (Form->WindowState() == platform::wsMinimized) Form->SetWindowState(platform::wsNormal);
    Form->Show();  // already visible: brings it to the top
}

platform::HWND TDLLMTCtrller::GetHandle() {
    return Form ? Form->Handle() : 0;
}

int32_t TDLLMTCtrller::Initialize(const Variant& startParams) {
    int32_t result = -1;
    if (!Form) {
        Form = CreateJobForm();
        Form->ModulePath = ModuleFileName();
        if (framework::kCurrentRevision) CheckDependencyVersion();
        Form->Broker->Manager = Manager;
        DoCreate();
    }
    ChainFormEvents();
    if (Form->Initialize(startParams)) result = 0;
    return result;
}

framework::TfrmRadical* TDLLMTCtrller::CreateJobForm() {
    if (!frmRadicalClass) throw platform::Exception(kNoFormClassMessage);
    if (!frmRadicalClass->InheritsFrom(framework::TfrmRadical::StaticClass()))
        throw platform::Exception(kNotAJobForm);
    return static_cast<framework::TfrmRadical*>(frmRadicalClass->CreateComponent(nullptr));
}

void TDLLMTCtrller::CheckDependencyVersion() {
    try {
        if (kDependencyVersion < platform::OleGet(Manager, "DependencyVersion").AsInteger()) {
            platform::ShowMessage(kModuleTooOld);
            throw platform::Exception(kModuleTooOld);
        }
        if (kDependencyVersion > platform::OleGet(Manager, "DependencyVersion").AsInteger()) {
            platform::ShowMessage(kShellTooOld);
            throw platform::Exception(kShellTooOld);
        }
    } catch (...) {
        // Also a Manager that is no automation object ends here.
        const std::string reason = CurrentExceptionMessage();
        platform::ShowMessage(kVersionCheckFailed);
        throw platform::Exception(kVersionCheckFailed + reason);
    }
}

void TDLLMTCtrller::ChainFormEvents() {
    using platform::TObject;
    ChainEvent(Form->OnShow, SavedOnShow,
               platform::TNotifyEvent(this, "DoShow", [this](TObject* sender) { DoShow(sender); }));
    ChainEvent(Form->OnHide, SavedOnHide,
               platform::TNotifyEvent(this, "DoHide", [this](TObject* sender) { DoHide(sender); }));
    ChainEvent(Form->OnDestroy, SavedOnDestroy,
               platform::TNotifyEvent(this, "DoDestroy", [this](TObject* sender) { DoDestroy(sender); }));
    ChainEvent(
        Form->OnClose, SavedOnClose,
        platform::TCloseEvent(this, "DoClose", [this](TObject* sender, platform::TCloseAction& action) {
            DoClose(sender, action);
        }));
}

int32_t TDLLMTCtrller::SetParameter(const Variant& param) {
    if (!Form || param.IsNull() || !param.IsArray()) return -1;
    try {
        const Variant& value = param[1];
        if (value.IsArray()) {
            // Read both before writing either, so that a malformed pair changes nothing.
            std::string where = value[0].AsString();
            Variant extra = value[1];
            Form->InitialWhere = std::move(where);
            Form->InitialExtra = std::move(extra);
        } else {
            Form->InitialWhere = value.AsString();
        }
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

int32_t TDLLMTCtrller::SetRunMode(int32_t mode, int32_t flags, const Variant& param) {
    if (!Form) return -1;
    // Only ever clear: a later call cannot give back what an earlier one took away.
    for (const FlagMapping& mapping : kFlagMappings)
        if ((flags & mapping.shellBit) == 0) Form->RunFlags &= static_cast<uint16_t>(~mapping.runFlag);
    Form->UpdateActions();

    Form->RunMode = 0;
    for (const ModeMapping& mapping : kModeMappings)
        if (mapping.shellMode == mode) {
            Form->RunMode = mapping.runMode;
            if (mapping.keepsParam) Form->ModeParam = param;
            break;
        }
    return 0;
}

void TDLLMTCtrller::RunModal(Variant& result) {
    if (!Form) return;
    Form->ShowModal();
    if (Form) result = Form->ReturnValue;
    FreeForm(0);
}

void TDLLMTCtrller::FreeForm(int32_t silent) {
    if (!Form || Form->ComponentState().Contains(platform::csDestroying)) return;
    if (silent == 0) {
        platform::TCloseAction action = platform::caHide;
        DoClose(Form, action);
        if (!Form) return;
    }
    framework::TfrmRadical* form = Form;
    try {
        platform::Free(form);
    } catch (...) {
        // A destroy handler raised before the form was deleted; the controller still owns it.
        Form = nullptr;
        delete form;
        throw;
    }
    // Without the destroy chain (a version check that failed before chaining) nothing cleared it.
    Form = nullptr;
}

int32_t TDLLMTCtrller::GetInformation(Variant& info) {
    if (!Form) return -1;
    const framework::TBrokers& broker = *Form->Broker;
    info = Variant::ArrayOf({broker.UserID, broker.CompanyID, broker.ProgramID, broker.ProgramName()});
    return 0;
}

bool TDLLMTCtrller::IsFormFreed() {
    return Form == nullptr;
}

void TDLLMTCtrller::DoShow(platform::TObject* sender) {
    SavedOnShow(sender);
    TDLLBaseController::DoShow(sender);
}

void TDLLMTCtrller::DoHide(platform::TObject* sender) {
    SavedOnHide(sender);
    TDLLBaseController::DoHide(sender);
}

void TDLLMTCtrller::DoDestroy(platform::TObject* sender) {
    // The form is going in every case, also when its own handler raises.
    try {
        if (Form) {
            ResultCode = Form->ReturnCode;
            ResultValue = Form->ReturnValue;
            SavedOnDestroy(sender);
            TDLLBaseController::DoDestroy(sender);
        }
    } catch (...) {
        Form = nullptr;
        throw;
    }
    Form = nullptr;
}

void TDLLMTCtrller::DoClose(platform::TObject* sender, platform::TCloseAction& action) {
    SavedOnClose(sender, action);
    TDLLBaseController::DoClose(sender, action);
}

}  // namespace module
