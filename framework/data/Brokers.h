#pragma once
// The broker: the one gateway from a job window to the shell's services. It keeps the shell's
// automation object (the Manager), fetches the three service objects from it and wraps every call the
// framework makes on them — coded messages, system parameters, program information, value checks,
// lookup windows, generic server calls, serial numbers, starting other jobs — and holds the identity
// (program, user, group, company, company database) that every call carries.
//
// Each root form owns one broker. The broker asks its form, through TBrokerHost, for what only the
// form knows: its window, caption, conversion settings, rights and lookup mode.
//
// Texts on this side are ANSI (GB) bytes. The shell's objects are automation objects and speak wide
// text: the broker converts every text it sends (also inside the caller's parameter arrays) from code
// page 936 and every text it receives back to it, so callers pass and get GB text. Calls on a service
// object that is missing give an empty or unassigned result; which failures are swallowed is said
// with each operation, and the rest reach the caller.

#include "platform/core/Variant.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/Messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
class TStringList;
}  // namespace platform

namespace framework {

/// How the owning form handles lookup windows: opens them, collects their parameters for the shell,
/// or answers them with a result the shell gave.
enum class TLookupMode : uint8_t { Normal = 0, Capture = 1, Replay = 2 };

/// What the broker needs of the form that owns it.
class TBrokerHost {
  public:
    virtual ~TBrokerHost() = default;

    virtual platform::HWND BrokerWindowHandle() = 0;
    virtual std::string BrokerCaption() const = 0;
    /// The interface conversion kind (0 to 4) and code pages of the form's code converter.
    virtual uint8_t UIConvert() const = 0;
    virtual std::string UICodePage() const = 0;
    virtual std::string SystemCodePage() const = 0;
    /// A design (GB) text as the screen shows it.
    virtual std::string DesignToScreen(const std::string& text) const = 0;
    /// Whether the user's rights hold that element (0 to 63).
    virtual bool HasRight(int element) const = 0;
    virtual TLookupMode LookupMode() const = 0;
    /// Where a captured lookup's parameters go, and the result a replayed lookup answers.
    virtual void SetLookupParams(const platform::Variant& params) = 0;
    virtual platform::Variant LookupResult() const = 0;
    /// Called after every coded message.
    virtual void AfterShowMsg() {}
};

/// The bits of ServiceMask.
inline constexpr uint8_t kServiceValidator = 2;
inline constexpr uint8_t kServiceF2Window = 4;
inline constexpr uint8_t kServiceCounter = 8;

class TBrokers : public platform::TComponent {
    QVR_CLASS(TBrokers, platform::TComponent)

  public:
    /// `host` is the owning form (nullptr: the broker works without one, as in tests of the data
    /// layer; window handle 0, empty caption, no conversion, no rights, normal lookups).
    TBrokers(platform::TComponent* owner, TBrokerHost* host);
    ~TBrokers() override;

    // ---- identity
    std::string ProgramID;
    std::string UserID;
    std::string UserGroup;
    std::string CompanyID;
    std::string CompanyDB;
    bool ProgramFlag = false;
    /// Which service objects InitServices fetches; all bits at creation (the bit of value 1 names none).
    uint8_t ServiceMask = 0x0F;
    /// The shell's number for its lookup service, which every lookup request carries (element 10 of
    /// the lookup array, 6 of a captured one). Whoever hands over the Manager may set it.
    int32_t LookupServiceCode = 0;

    // ---- the shell's objects
    platform::Variant Manager;
    platform::Variant Validator;
    platform::Variant F2Window;
    platform::Variant Counter;

    /// System parameters and the connection's server data (name=value, names without regard to
    /// case).
    platform::TStringList& SysParams() { return *sysParams_; }
    platform::TStringList& ServerData() { return *serverData_; }
    /// One server-data value, empty when absent.
    std::string ServerValue(std::string_view name) const;

    // ---- services
    /// Fetches the service objects ServiceMask names (those not fetched yet) and loads the program
    /// information. False without a Manager; any failure is swallowed with three beeps, also False.
    bool InitServices();
    /// Stores the company's system parameters from the counter object; False without one or when
    /// it answers nothing.
    bool LoadSysInfo();
    /// A system parameter by name, ignoring case; empty when absent or for an empty name.
    std::string GetSysValue(std::string_view name) const;
    /// Ignored for an empty name; an empty value removes the parameter.
    void SetSysValue(std::string_view name, const std::string& value);
    const std::string& ProgramName() const { return programName_; }
    const std::string& VoucherFormatKey() const { return voucherFormatKey_; }
    /// The main dataset's packet size: MAX_RECORD, at most 40 (0 when missing or not a number).
    int32_t MaxRecord() const;

    /// The catalogue text of a message (GB); empty without a Manager.
    std::string GetMessageText(std::string_view kind, std::string_view code);
    /// Shows a coded message and returns the modal result (mrOk 1, mrCancel 2, mrYes 6, mrNo 7,
    /// mrYesToAll 10). The kind fixes the dialog: "T" error with Yes, No, Cancel, Yes to all (the
    /// "E" text and a line asking whether to continue), "C" warning OK/Cancel, "D" warning
    /// Yes/No/Cancel, "E" error OK, "I" information OK, "Q" confirmation OK/Cancel, "W" warning
    /// OK/Cancel, any other no icon and OK. Buttons are captioned in Chinese, or in English under
    /// interface code page "437". The arguments fill the text's %s and %d. Kind "W" not
    /// answered OK raises the silent abort when `abortOnCancel`. When `defaultButton` is none of the
    /// dialog's buttons, no button is the default.
    int16_t ShowMsg(std::string_view kind, std::string_view code,
                    const std::vector<platform::Variant>& args = {}, bool abortOnCancel = true,
                    platform::TMsgDlgBtn defaultButton = platform::mbOK);
    /// Captions the buttons of `dialog` and sets its font for the session's interface language, as
    /// ShowMsg's dialogs are: Chinese captions (GB, or BIG5 for a BIG5 interface), English ones under
    /// interface code page "437". Other windows' own messages use it so that no dialog falls back to
    /// the view's English captions.
    void DressDialog(platform::MessageDialog& dialog) const;
    /// While set, coded messages go here as the text the dialog would show instead of to a dialog,
    /// and are answered as nobody confirmed them (OK for kinds E and I, Cancel otherwise): the
    /// import collects the entry's own messages as the reasons its rows are refused.
    std::function<void(const std::string& text)> MessageSink;

    /// A named server operation ("SimpleSQL", "GetUserDefine" ...) through the counter object's
    /// GETCOUNTER; unassigned without one.
    platform::Variant CallService(std::string_view operation, const platform::Variant& params);
    /// The validator's answer; False without a validator and on any failure.
    bool CheckValue(std::string_view table, std::string_view kind, const platform::Variant& params,
                    platform::Variant& result);
    bool QueryData(std::string_view table, std::string_view kind, const platform::Variant& params,
                   platform::Variant& result);
    /// The next serial number of the last of `keyFields` (comma-separated) under the other key
    /// values of the dataset's current record; "unKnow" when there is none or anything fails.
    void NextSerialNo(platform::TDataSet& dataSet, std::string_view table, std::string& serial,
                      std::string_view dateText, std::string_view keyFields);
    /// Opens the lookup window of a table code (or, as the form's LookupMode says, captures its
    /// parameters into the form's LookupParams, or answers the form's LookupResult). `text1` to
    /// `text3` are passed through; `handle` 0 is the form's window. The result also goes to `result`;
    /// unassigned without a lookup object and when capturing.
    platform::Variant OpenF2Window(std::string_view tableCode, int32_t windowNo, platform::Variant& result,
                                   const std::string& text1, const std::string& text2,
                                   const std::string& text3, platform::HWND handle, bool flagA, bool flagB,
                                   const std::string& text, const platform::Variant& conditions);
    /// The phrase the user picked for `text`, or empty.
    std::string GetPhrase(const std::string& text);
    /// The calculator's value of an expression, or empty (a failing calculator is reported).
    std::string GetCalcValue(const std::string& expression);
    /// The character picker; empty `company` and `user` stand for the broker's own, `handle` 0 for
    /// the form's window. The picker's answer also goes to `result`.
    platform::Variant ShowCharacters(int32_t kind, bool flag, platform::Variant& result,
                                     platform::HWND handle, const std::string& company,
                                     const std::string& user);
    /// Starts another job through the shell and returns the shell's code (negative on failure; -1
    /// without a Manager). `options` empty or null: [0, 4, unassigned]. With `reportErrors` a
    /// negative code is reported as message "000032".
    int32_t RunJob(std::string_view programCode, const platform::Variant& param, bool reportErrors,
                   platform::Variant& result, const platform::Variant& options);
    /// The display name of a program (English under interface code page "437"), or the code itself.
    std::string GetProgramName(std::string_view programCode);

  private:
    void LoadProgramInfo();
    /// CheckValue and QueryData.
    bool AskValidator(std::string_view method, std::string_view table, std::string_view kind,
                      const platform::Variant& params, platform::Variant& result);
    /// The validator's BaseLimited from ServerData; a failure is ignored.
    void SetValidatorBaseLimited();
    /// The 14 parameters of a lookup for the shell to open later.
    platform::Variant CaptureF2Params(std::string_view tableCode, int32_t windowNo, const std::string& text1,
                                      const std::string& text2, const std::string& text3,
                                      const std::string& text, const platform::Variant& conditions) const;
    /// A GB text converted as the interface conversion kind says (1 to GB, 2 to BIG5).
    std::string ConvertForInterface(const std::string& text) const;

    // ---- the host's answers, with the neutral ones when there is no host
    platform::HWND FormHandle() const;
    /// `handle`, or the form's window when it is 0.
    platform::HWND HandleOr(platform::HWND handle) const;
    uint8_t InterfaceConvert() const;
    std::string InterfaceCodePage() const;
    std::string SystemCodePage() const;
    TLookupMode LookupMode() const;

    TBrokerHost* host_;
    std::unique_ptr<platform::TStringList> sysParams_;
    std::unique_ptr<platform::TStringList> serverData_;
    std::string programName_;
    std::string voucherFormatKey_;
};

}  // namespace framework
