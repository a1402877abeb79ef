// The lookup service of the shell: lookup windows (opened, captured for the shell or replayed), the
// phrase, calculator and character pickers.
#include "framework/data/Brokers.h"

#include "framework/data/ShellTexts.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/DesignText.h"
#include "platform/core/NumberText.h"

#include <vector>

namespace framework {

using platform::Variant;
using namespace platform::literals;
using namespace brokers;

// Builds the 14-slot parameter array that capture mode hands to the host. Unlike the live request,
// it has no company ID, window handle, flags, rights, manager or user. The three texts come in
// reverse order: text3 goes to slot 7 and text1 to slot 9.
Variant TBrokers::CaptureF2Params(std::string_view tableCode, int32_t windowNo, const std::string& text1,
                                  const std::string& text2, const std::string& text3, const std::string& text,
                                  const Variant& conditions) const {
    // The texts are passed only when text3 is non-empty. With text1 "A", text2 "B" and text3 "",
    // slots 7 to 9 are all empty, not "", "B", "A".
    const bool passThrough = !text3.empty();
    return Variant::ArrayOf({
        Variant(tableCode),                            // 0
        Variant(windowNo),                             // 1
        conditions,                                    // 2
        Variant(1),                                    // 3
        Variant(text),                                 // 4
        Variant(CompanyDB),                            // 5
        Variant(LookupServiceCode),                    // 6
        Variant(passThrough ? text3 : std::string()),  // 7
        Variant(passThrough ? text2 : std::string()),  // 8
        Variant(passThrough ? text1 : std::string()),  // 9
        Variant(ServerValue("BaseLimited")),           // 10
        Variant(""),                                   // 11
        Variant(""),                                   // 12
        Variant("9"),                                  // 13
    });
}

// The lookup mode picks the path. Capture hands the parameters to the host and yields an empty
// result. Replay yields the result the host kept. Normal builds the 19-slot request and asks the
// shell window for the data. Each path writes `result` and also returns it, so callers may use
// either.
Variant TBrokers::OpenF2Window(std::string_view tableCode, int32_t windowNo, Variant& result,
                               const std::string& text1, const std::string& text2, const std::string& text3,
                               platform::HWND handle, bool flagA, bool flagB, const std::string& text,
                               const Variant& conditions) {
    switch (LookupMode()) {
        case TLookupMode::Capture:
            host_->SetLookupParams(
                CaptureF2Params(tableCode, windowNo, text1, text2, text3, text, conditions));
            result = Variant();
            return result;
        case TLookupMode::Replay:
            result = host_->LookupResult();
            return result;
        case TLookupMode::Normal:
            break;
    }
    // Without a host, both rights flags are false, so neither group's base data may be seen.
    const auto hasEither = [this](int right, int otherRight) {
        return host_ && (host_->HasRight(right) || host_->HasRight(otherRight));
    };
    // Slot order differs from the captured array. flagB sits in slot 3 and flagA in slot 9, and
    // the texts again run text3, text2, text1 in slots 11 to 13.
    const Variant request = Variant::ArrayOf({
        Variant(tableCode),                   // 0
        Variant(windowNo),                    // 1
        conditions,                           // 2
        Variant(flagB),                       // 3
        Variant(text),                        // 4
        Variant(CompanyID),                   // 5
        Variant(CompanyDB),                   // 6
        HandleArgument(HandleOr(handle)),     // 7
        Variant(1),                           // 8
        Variant(flagA),                       // 9
        Variant(LookupServiceCode),           // 10
        Variant(text3),                       // 11
        Variant(text2),                       // 12
        Variant(text1),                       // 13
        Variant(ServerValue("BaseLimited")),  // 14
        Variant(hasEither(33, 35)),           // 15: base data of group B may be seen
        Variant(hasEither(32, 34)),           // 16: and of group A
        Manager,                              // 17
        Variant(UserID),                      // 18
    });
    // Cleared first, so that when the shell window is not a dispatch object the caller gets an
    // empty value rather than whatever `result` held before.
    result = Variant();
    if (F2Window.IsDispatch()) {
        std::vector<Variant> args = {ForShell(request)};
        result = FromShell(platform::OleCall(F2Window, "F2GetData", args));
    }
    return result;
}

// Asks the shell for a phrase for `text`. It yields an empty string when the shell window is
// missing or the call returns a negative number.
std::string TBrokers::GetPhrase(const std::string& text) {
    if (!F2Window.IsDispatch()) return {};
    std::vector<Variant> args = {ShellText(UserID), ShellText(CompanyID), HandleArgument(FormHandle()),
                                 ShellText(text)};
    if (platform::OleCall(F2Window, "GetPhrase2", args).AsInteger() < 0) return {};
    // The answer is read from the fourth argument after the call, not from the return value. That
    // return value only signals failure.
    return TextFromShell(args[3]);
}

// Evaluates `expression` in the shell and returns the result as text. Any exception from the call
// is caught, reported as message 000032 and turned into an empty string.
std::string TBrokers::GetCalcValue(const std::string& expression) {
    if (!F2Window.IsDispatch()) return {};
    try {
        std::vector<Variant> args = {ShellText(expression), HandleArgument(FormHandle())};
        return TextFromShell(platform::OleCall(F2Window, "GetCalcValue", args));
    } catch (...) {
        // The calculator comes with the shell's helper library; failing, it is an old one.
        const std::string hint = "请更新R2AvozozI.dll"_gb;
        // Kind "E" gives an error dialog with only OK. The hint becomes the message's first
        // argument, turned into screen text when a host is present and left as design text
        // otherwise.
        ShowMsg("E", "000032", {Variant(host_ ? host_->DesignToScreen(hint) : hint)});
        return {};
    }
}

// `result` is cleared before anything else, so an unavailable shell window yields an empty value.
// An empty user or company falls back to UserID or CompanyID. Unlike the other calls, the window
// handle goes to the shell as decimal text.
Variant TBrokers::ShowCharacters(int32_t kind, bool flag, Variant& result, platform::HWND handle,
                                 const std::string& company, const std::string& user) {
    result = Variant();
    if (!F2Window.IsDispatch()) return result;
    std::vector<Variant> args = {ShellText(user.empty() ? UserID : user),
                                 ShellText(company.empty() ? CompanyID : company), Variant(kind),
                                 Variant(flag), ShellText(platform::IntToStr(HandleOr(handle)))};
    result = FromShell(platform::OleCall(F2Window, "ShowCharaters", args));
    return result;
}

}  // namespace framework
