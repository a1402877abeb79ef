#pragma once
// The root of the maintenance windows. It holds the broker to the shell's services, the job's data
// module, the run mode and permission flags the controller sets and the user's rights decoded from
// the server's permission text, and it carries out the start of a job (Initialize): identity from
// the start array, program code from the module's file name, services, system parameters, the
// connection of the data module, rights, language and fonts, and the caption. It handles the keys
// every job shares (F1 help, F2/F3/F4/F11 lookups, Enter as Tab, Ctrl+Alt+V file properties), the
// lookup parameter exchange with the shell's lookup combo box, and closes the server connections
// when the window closes.
//
// Outside the shell (the executable's name does not contain HELM) the form starts itself against a
// Manager the process registered under "HelmWorkCenter.Manager".

#include "framework/data/Brokers.h"
#include "framework/forms/InteraParam.h"
#include "framework/forms/LookupMessages.h"
#include "framework/forms/QVForm.h"
#include "platform/core/Variant.h"
#include "platform/vcl/Set.h"
#include "platform/vcl/WinControl.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class ClassInfo;
class TDataSource;
class TField;
class TToolBar;
}  // namespace platform

namespace framework {

class TdmRadical;

/// User rights: a set of the elements 0 to 63.
using TRights = platform::TSet<uint8_t>;

/// RunFlags: the permissions the shell leaves the job; all nine bits at creation.
inline constexpr uint16_t kRunFlagAdd = 0x01;
inline constexpr uint16_t kRunFlagEdit = 0x02;
inline constexpr uint16_t kRunFlagQuery = 0x04;
inline constexpr uint16_t kRunFlagDelete = 0x08;
inline constexpr uint16_t kRunFlagPrint = 0x10;
inline constexpr uint16_t kAllRunFlags = 0x1FF;

/// The rights a form has before they are read from the server: everything but 15 to 21 (no page
/// blocked).
TRights InitialRights();
/// The rights a permission text grants ("program,Y,N,YYYYYYRYYYYY,NYYYYYY,NNNNNNN"): pages 0 to 14
/// and query always; field 1 and 2 flags (30, 31); field 3 by position the own-record rights and
/// the field groups; fields 4 and 5 the group's and the others' records. Missing fields and
/// characters count as "N". Pages 1 to 14 stay blocked (15 to 29) for an empty text.
TRights DecodeRights(std::string_view powerData);

/// The program code in a module's file name: up to the last digit before the first "." ("PTCI08C.so"
/// gives "PTCI08"), upper-cased; empty when there is no "." or no digit before it.
std::string ProgramCodeOf(std::string_view fileName);
/// The help base of a program code ("ABCI15" gives "1115"); empty for codes without help (the
/// fourth character is none of I, Q, A, M).
std::string HelpBaseOf(std::string_view programCode);

class TfrmRadical : public TQVForm, public TBrokerHost {
    QVR_CLASS(TfrmRadical, TQVForm)

  public:
    /// 334 by 152, "宋体" -13 with the ANSI character set, KeyPreview, centred, hints on.
    explicit TfrmRadical(platform::TComponent* owner);

    /// Created when the form is created; owned by the form.
    TBrokers* Broker = nullptr;
    /// The job's data module, owned by the form; the job form creates it (CreateDataModule) before
    /// the inherited create handler runs. nullptr for forms without data.
    TdmRadical* DataModule = nullptr;
    TRights Rights = InitialRights();
    uint16_t RunFlags = kAllRunFlags;
    uint8_t RunMode = 0;
    /// The parameter of run modes 7, 8 and 9.
    platform::Variant ModeParam;
    /// The condition of the first query after the form is shown, and the extra value that came with
    /// it.
    std::string InitialWhere;
    platform::Variant InitialExtra;
    /// The module's full file name (set by the controller), or the host executable's name.
    std::string ModulePath;
    /// The job's version text, set by the job form.
    std::string VersionStamp;
    /// SYS001 (1 when missing or not a number) and SYS002.
    int32_t DateStyle = 1;
    std::string DateSeparator;
    /// The server's SQL dialect (WhatIs "SQLTYPE").
    uint8_t SqlType = 0;
    /// GROUP_LIST: the groups whose records count as the user's group, each quoted.
    std::string GroupList;
    /// EX_POWER: "component=Y;component=N" overrides of the commands' enabling.
    std::string ExtraPowers;
    /// Element 3 and 4 of the start array.
    platform::HWND ParentWindow = 0;
    platform::Variant StartExtra;
    std::string VoucherFormatKey;
    /// The client configuration's profile folder and INI file, and its CreateGifBeforeSendEF, kept
    /// for descendant jobs.
    std::string ClientWorkDir;
    std::string IniFileName;
    std::string CreateGifBeforeSendEF;
    /// Captured lookup parameters (capture mode).
    platform::Variant LookupParams;
    bool FastInput = false;
    bool CloseOnPaint = false;
    /// What the controller copies when the form is destroyed.
    int32_t ReturnCode = 0;
    platform::Variant ReturnValue;

    void SetLookupMode(TLookupMode mode) { lookupMode_ = mode; }
    void SetLookupResult(const platform::Variant& result) { lookupResult_ = result; }

    /// Running inside the shell: the module's file is neither an ".exe" nor the running program
    /// itself; without a module path, the host executable's name contains "HELM" (otherwise
    /// ModulePath becomes that name).
    bool IsHosted();

    // ---- virtual operations, in slot order
    /// The lookups of `control` (focused first when it can be); descendants open their lookup
    /// windows and may consume the key (set it to 0).
    /* 1 */ virtual void F2Lookup(uint16_t& key, platform::TWinControl* control);
    /* 2 */ virtual void F3Lookup(uint16_t& key, platform::TWinControl* control);
    /* 3 */ virtual void F4Lookup(uint16_t& key, platform::TWinControl* control);
    /* 4 */ virtual void F11Lookup(uint16_t& key, platform::TWinControl* control);
    /* 5 */ virtual void AfterShow() {}
    /* 6 */ virtual void SpareHook() {}
    /* 7 */ virtual void AfterInitialize() {}
    /// Connects the data module and decodes the user's rights from the server data.
    /* 8 */ virtual void LoadUserRights();
    /* 9 */ virtual void InitVariables();
    /// Starts another job through the shell with `condition` as its parameter; the shell's code.
    /* 10 */ virtual int32_t RunOtherJob(const std::string& programCode, const std::string& condition);
    /* 11 */ virtual void ProgramNameOf(const std::string& programCode, std::string& name);
    /* 12 */ virtual void LoadFormLayout() {}
    /* 13 */ virtual void SetupUserFields() {}
    /// Starts the job with the shell's start array [user, company, database, window, extra]; true
    /// unless something raises, which reaches the caller.
    /* 14 */ virtual bool Initialize(const platform::Variant& startParams);
    /// Lets menus and tool buttons follow RunFlags and the rights.
    /* 15 */ virtual void UpdateActions() {}
    /// The class of the job's data module (class reference); the job form returns its own.
    /* 16 */ virtual const platform::ClassInfo& DataModuleClass() const;

    /// The program code of ModulePath (overridable, as the shell's help and rights depend on it).
    virtual void GetProgramCode(std::string& code);
    /// The help identifier of the active control: `base` + "0000" unless a field of cdsMain (or of
    /// a grid's selected field) names a more precise one.
    virtual void GetHelpId(const std::string& base, std::string& id);
    /// Called after every coded message the broker shows.
    virtual void AfterMessage() {}

    // ---- lookup parameter exchange with the shell's lookup combo box
    /// Captures the parameters the F2 lookup of `sender` would open its window with, and the form's
    /// display settings, into `param`.
    void GetBaseClassParam(platform::TObject* sender, TInteraParam& param);
    /// Lets the F2 lookup of `sender` take `result` as if the user had picked it.
    void SetReturn(platform::TObject* sender, const platform::Variant& result);

    // ---- helpers for descendants
    /// Points every component whose DataSource is a data source named like `source` at `source`.
    void RebindDataSources(platform::TDataSource* source);
    /// Lines up the visible buttons of `toolBar` from the left, leaving out hidden ones.
    void ArrangeToolButtons(platform::TToolBar* toolBar);
    /// Replaces the field's text with the common phrase the user picks for it.
    void PickPhrase(platform::TField* field);

    // ---- what the broker needs of its form
    platform::HWND BrokerWindowHandle() override { return Handle(); }
    std::string BrokerCaption() const override { return Caption(); }
    uint8_t UIConvert() const override { return TQVForm::UIConvert(); }
    std::string UICodePage() const override { return TQVForm::UICodePage(); }
    std::string SystemCodePage() const override { return TQVForm::SystemCodePage(); }
    std::string DesignToScreen(const std::string& text) const override;
    bool HasRight(int element) const override;
    TLookupMode LookupMode() const override { return lookupMode_; }
    void SetLookupParams(const platform::Variant& params) override { LookupParams = params; }
    platform::Variant LookupResult() const override { return lookupResult_; }
    void AfterShowMsg() override { AfterMessage(); }

  protected:
    /// Creates the data module of DataModuleClass, owned by the form.
    void CreateDataModule();

    void FormCreate(platform::TObject* sender) override;
    void FormShow(platform::TObject* sender) override;
    /// Bound to OnDestroy, OnClose, OnPaint, OnResize, OnKeyDown and OnKeyPress; descendants extend
    /// them and call these.
    virtual void FormDestroy(platform::TObject* sender) {}
    virtual void FormClose(platform::TObject* sender, platform::TCloseAction& action);
    virtual void FormPaint(platform::TObject* sender);
    virtual void FormResize(platform::TObject* sender);
    virtual void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    virtual void FormKeyPress(platform::TObject* sender, char& key);

    void WndProc(platform::TMessage& message) override;

    /// The lookups' common step: focus `control` unless it sits on a grid or cannot take the focus.
    void FocusLookupControl(platform::TWinControl* control);

  private:
    /// Step 2 of the start: the extra value, or message 000038 and a close when a hosted form got no
    /// element 4.
    void TakeStartExtra(const platform::Variant& startParams);
    /// Outside the shell: a Manager of this process, and Initialize with the demo identity.
    void StartStandAlone();
    /// Rights, group list and overrides from the server data the connection brought.
    void DecodeServerRights();
    /// Screen fonts for the interface conversion kind.
    void ApplyFonts();
    void TranslateDataModule();
    /// F1: the shell's help for the program and the active control.
    void CallHelp();
    void RepaintParentWindow();

    TLookupMode lookupMode_ = TLookupMode::Normal;
    platform::Variant lookupResult_;
};

}  // namespace framework
