// Coded messages: the catalogue text from the shell, converted and formatted, in the dialog the
// message kind calls for.
#include "framework/data/Brokers.h"

#include "framework/data/MessageFormat.h"
#include "framework/data/ShellTexts.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeTables.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"

#include <optional>
#include <string>

namespace framework {

using platform::Variant;
using namespace platform::literals;
using namespace brokers;

namespace {

// The icon type and button set of the dialog for one message kind.
struct DialogKind {
    platform::TMsgDlgType type;
    platform::TMsgDlgButtons buttons;
};

// Maps a message kind letter to its dialog. "T" shows an error with Yes, No, Cancel and Yes to
// All. "C" and "W" share OK and Cancel. An unknown letter gives a custom dialog with OK.
DialogKind DialogOf(std::string_view kind) {
    using namespace platform;
    if (kind == "T") return {mtError, {mbYes, mbNo, mbCancel, mbYesToAll}};
    if (kind == "C" || kind == "W") return {mtWarning, {mbOK, mbCancel}};
    if (kind == "D") return {mtWarning, {mbYes, mbNo, mbCancel}};
    if (kind == "E") return {mtError, {mbOK}};
    if (kind == "I") return {mtInformation, {mbOK}};
    if (kind == "Q") return {mtConfirmation, {mbOK, mbCancel}};
    return {mtCustom, {mbOK}};
}

/// The buttons in the order of TMsgDlgBtn: the standard name, which ButtonCaption knows, and the
/// standard English caption.
struct ButtonNames {
    std::string_view name;
    const char* english;
};
// DressDialog turns each index into a TMsgDlgBtn, so these entries must keep that enum's order.
// Only the 11 buttons listed here get captions.
constexpr ButtonNames kButtonNames[] = {
    {"Yes", "&Yes"},
    {"No", "&No"},
    {"OK", "OK"},
    {"Cancel", "Cancel"},
    {"Abort", "&Abort"},
    {"Retry", "&Retry"},
    {"Ignore", "&Ignore"},
    {"All", "&All"},
    {"NoToAll", "N&o to All"},
    {"YesToAll", "Yes to &All"},
    {"Help", "&Help"},
};

}  // namespace

// InterfaceConvert 1 turns BIG5 into GB and 2 turns GB into BIG5. Any other value, including 3,
// leaves the text unchanged.
std::string TBrokers::ConvertForInterface(const std::string& text) const {
    switch (InterfaceConvert()) {
        case 1:
            return Big5ToGBText(text);
        case 2:
            return GBToBig5Text(text);
        default:
            return text;
    }
}

// Fetches the catalogue text for a kind and code from the shell's manager. It is empty when no
// manager dispatch object is set.
std::string TBrokers::GetMessageText(std::string_view kind, std::string_view code) {
    if (!Manager.IsDispatch()) return {};
    return TextFromShell(platform::OleCall(Manager, "GetMessage", {ShellText(kind), ShellText(code)}));
}

// Captions are set only for buttons the dialog shows. Code page "437" keeps the English captions,
// any other code page uses ButtonCaption, converted to BIG5 when InterfaceConvert is 2. The BIG5
// charset is chosen for 2 and 3 and GB2312 for everything else.
void TBrokers::DressDialog(platform::MessageDialog& dialog) const {
    const uint8_t convert = InterfaceConvert();
    const bool chineseButtons = InterfaceCodePage() != "437";
    for (size_t i = 0; i < std::size(kButtonNames); ++i) {
        const auto button = static_cast<platform::TMsgDlgBtn>(i);
        if (!dialog.buttons.Contains(button)) continue;
        // English captions are given too: the view would write Chinese ones for a Chinese font.
        if (chineseButtons) {
            const std::string caption = ButtonCaption(kButtonNames[i].name);
            dialog.buttonCaptions[button] = convert == 2 ? GBToBig5Text(caption) : caption;
        } else {
            dialog.buttonCaptions[button] = kButtonNames[i].english;
        }
    }
    platform::TFont& font = dialog.Font();
    font.SetName("SimSun");
    font.SetCharset(convert == 2 || convert == 3 ? platform::CHINESEBIG5_CHARSET : platform::GB2312_CHARSET);
}

// Kind "T" fetches the "E" text and appends a question whether to go on. The text is converted,
// padded and formatted with `args` before either the message sink or the dialog shows it. The
// modal result is returned as int16_t.
int16_t TBrokers::ShowMsg(std::string_view kind, std::string_view code, const std::vector<Variant>& args,
                          bool abortOnCancel, platform::TMsgDlgBtn defaultButton) {
    const bool askToContinue = kind == "T";
    std::string text = ConvertForInterface(GetMessageText(askToContinue ? "E" : kind, code));
    // Blanks that keep the last characters of BIG5 and converted texts clear of the dialog's edge.
    if (InterfaceCodePage() == "950" || SystemCodePage() == "950") text += "    ";
    text = FormatMessage(text + " ", args);
    if (askToContinue) text += "\r\n" + ConvertForInterface("是否继续?"_gb);

    // With a sink, no dialog appears. "E" and "I" count as OK and every other kind as Cancel, so
    // "Q" and "T" return mrCancel. "W" with abortOnCancel aborts.
    if (MessageSink) {
        MessageSink(text);
        const bool confirmed = kind == "E" || kind == "I";
        if (!confirmed && kind == "W" && abortOnCancel) platform::Abort();
        return static_cast<int16_t>(confirmed ? platform::mrOk : platform::mrCancel);
    }
    const DialogKind dialogKind = DialogOf(kind);
    platform::MessageDialog dialog(text, dialogKind.type, dialogKind.buttons);
    // More blanks are added whenever texts are converted or the ANSI code page is not GB.
    if (InterfaceConvert() != 0 || platform::AnsiCodePage() != platform::kCodePageGb) dialog.text += "      ";
    dialog.caption = host_ ? host_->BrokerCaption() : std::string();
    DressDialog(dialog);
    // A default the dialog has no button for leaves it without a default, rather than with another.
    dialog.defaultButton =
        dialog.buttons.Contains(defaultButton) ? std::optional(defaultButton) : std::nullopt;

    const platform::TModalResult answer = platform::ShowMessageDialog(dialog);
    if (kind == "W" && answer != platform::mrOk && abortOnCancel) platform::Abort();
    // AfterShowMsg runs only after a real dialog, never on the sink path.
    if (host_) host_->AfterShowMsg();
    return static_cast<int16_t>(answer);
}

}  // namespace framework
