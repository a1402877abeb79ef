// The keys and messages every job shares: F1 help, the F2/F3/F4/F11 lookups (keys and the messages of
// lookup buttons), Enter as Tab, Ctrl+Alt+V, and the lookup parameter exchange with the shell's lookup
// combo box.
#include "framework/data/PropertyAccess.h"
#include "framework/forms/RadicalCF.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeConverter.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/vcl/Grid.h"
#include "platform/vcl/Shell.h"
#include "platform/vcl/wwDBGrid.h"

#include <cctype>

namespace framework {
namespace {

using platform::TWinControl;
using platform::Variant;

// Walks from `control` up its Parent chain, the control itself included, and returns the first one
// that is a `Grid`; nullptr for a null control or when none matches. The grid test decides whether
// Enter, the lookups' focusing and the help identifier are left to the grid.
template <class Grid>
Grid* EnclosingGrid(TWinControl* control) {
    for (TWinControl* step = control; step; step = step->Parent())
        if (auto* grid = dynamic_cast<Grid*>(step)) return grid;
    return nullptr;
}

// Characters 3 to 5 of a field name qualify the help identifier when the third is a digit.
std::string FieldHelpSuffix(std::string_view fieldName) {
    // "CI1234" has the digit '1' third, so it gives "123"; "AB5" gives just "5", as substr stops
    // at the end of the name.
    if (fieldName.size() < 3 || !std::isdigit(static_cast<unsigned char>(fieldName[2]))) return {};
    return std::string(fieldName.substr(2, 3));
}

// The lookup combo box's exchanges end in the normal mode, also when the lookup raises.
class LookupModeScope {
  public:
    // The destructor always sets Normal, not the mode found at construction, so an exception out
    // of F2Lookup still leaves the form in Normal.
    LookupModeScope(TLookupMode& mode, TLookupMode during) : mode_(mode) { mode_ = during; }
    ~LookupModeScope() { mode_ = TLookupMode::Normal; }
    LookupModeScope(const LookupModeScope&) = delete;
    LookupModeScope& operator=(const LookupModeScope&) = delete;

  private:
    TLookupMode& mode_;
};

// False when the control has no DataSource property, when it holds no data source, or when that
// source has no data set; the name "cdsMain" is compared without case.
bool BelongsToMainDataSet(const platform::TObject* control) {
    const auto* source = dynamic_cast<const platform::TDataSource*>(GetObjectProperty(control, "DataSource"));
    return source && source->DataSet() && platform::SameText(source->DataSet()->Name(), "cdsMain");
}

}  // namespace

// "ABCI15" gives "1" + "1" + "15" = "1115"; "ABCQ07" gives "1" + "4" + "07" = "1407". The last two
// characters are taken from the end of the whole code, whatever its length.
std::string HelpBaseOf(std::string_view programCode) {
    if (programCode.size() < 4) return {};
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(programCode[3])));
    std::string digit;
    if (kind == 'I' || kind == 'Q')
        digit = "1";
    else if (kind == 'A')
        digit = "6";
    else if (kind == 'M')
        digit = "8";
    else
        return {};
    return digit + (kind == 'I' ? "1" : "4") + std::string(programCode.substr(programCode.size() - 2));
}

// ---- keys

void TfrmRadical::FormKeyDown(platform::TObject*, uint16_t& key, platform::TShiftState shift) {
    switch (key) {
        case platform::VK_F1:
            CallHelp();
            return;
        case platform::VK_F2:
            // A keyboard F2 starts in Normal mode, so a mode left by the combo box exchange cannot
            // turn it into a capture or a replay.
            lookupMode_ = TLookupMode::Normal;
            F2Lookup(key, ActiveControl());
            return;
        case platform::VK_F3:
            F3Lookup(key, ActiveControl());
            return;
        case platform::VK_F4:
            F4Lookup(key, ActiveControl());
            return;
        case platform::VK_F11:
            F11Lookup(key, ActiveControl());
            return;
        case 'V':
            // The sets must be equal, so Ctrl+Shift+Alt+V does nothing.
            if (shift == platform::TShiftState{platform::ssCtrl, platform::ssAlt})
                platform::OpenFileProperties(ModulePath);
            return;
        default:
            return;
    }
}

void TfrmRadical::FormKeyPress(platform::TObject*, char& key) {
    // Enter outside a grid is swallowed and moves the focus to the next control; inside a grid the
    // key is left to the grid.
    if (key != '\r' || EnclosingGrid<platform::TCustomGrid>(ActiveControl())) return;
    key = 0;
    Perform(platform::WM_NEXTDLGCTL, 0, 0);
}

void TfrmRadical::CallHelp() {
    std::string code;
    GetProgramCode(code);
    const std::string base = HelpBaseOf(code);
    // Without a help base or a dispatch Manager, F1 does nothing. The request is [first three
    // characters of the code, help id], converted from code page 936.
    if (base.empty() || !Broker->Manager.IsDispatch()) return;
    std::string id;
    GetHelpId(base, id);
    const Variant request = Variant::ArrayOf({Variant(code.substr(0, 3)), Variant(id)});
    platform::OleCall(Broker->Manager, "CallHelp", {VarCodePageToWide(request, 936)});
}

void TfrmRadical::GetHelpId(const std::string& base, std::string& id) {
    // For the base "1115": a grid whose selected field is "CI1234" gives "11152123", and a control
    // bound to the cdsMain field "CI1234" gives "11151123". An inactive form, or a field without a
    // digit third, keeps "11150000".
    id = base + "0000";
    TWinControl* control = ActiveControl();
    if (!Active() || !control) return;
    if (const auto* grid = EnclosingGrid<platform::TwwCustomDBGrid>(control)) {
        const platform::TField* field = grid->SelectedField();
        if (const std::string suffix = field ? FieldHelpSuffix(field->FieldName()) : ""; !suffix.empty())
            id = base + "2" + suffix;
        return;
    }
    const std::string fieldName = GetStringProperty(control, "DataField");
    if (fieldName.empty() || !BelongsToMainDataSet(control)) return;
    if (const std::string suffix = FieldHelpSuffix(fieldName); !suffix.empty()) id = base + "1" + suffix;
}

// ---- lookups

void TfrmRadical::FocusLookupControl(TWinControl* control) {
    if (!control || EnclosingGrid<platform::TCustomGrid>(control) || !control->CanFocus()) return;
    control->SetFocus();
}

// The base lookups only move the focus; descendants override them to open a window.
void TfrmRadical::F2Lookup(uint16_t&, TWinControl* control) {
    FocusLookupControl(control);
}

void TfrmRadical::F3Lookup(uint16_t&, TWinControl* control) {
    FocusLookupControl(control);
}

void TfrmRadical::F4Lookup(uint16_t&, TWinControl* control) {
    FocusLookupControl(control);
}

void TfrmRadical::F11Lookup(uint16_t&, TWinControl* control) {
    FocusLookupControl(control);
}

void TfrmRadical::WndProc(platform::TMessage& message) {
    // A lookup button's F2 message resets the mode just as the F2 key does. DispatchLookupMessage
    // may handle the message first; only after that is F11 resolved to the control its LParam
    // names.
    if (message.Msg == WM_F2LOOKUP) lookupMode_ = TLookupMode::Normal;
    if (DispatchLookupMessage(*this, message)) return;
    switch (message.Msg) {
        case WM_F11LOOKUP: {
            uint16_t key = platform::VK_F11;
            F11Lookup(key, platform::FindControl(message.LParam));
            return;
        }
        case platform::WM_MOVE:
            // The base handler moves the window first; the parent is repainted afterwards.
            TQVForm::WndProc(message);
            RepaintParentWindow();
            return;
        default:
            TQVForm::WndProc(message);
    }
}

// ---- the shell's lookup combo box

void TfrmRadical::GetBaseClassParam(platform::TObject* sender, TInteraParam& param) {
    {
        // The scope closes at the brace, so the mode is Normal again before `param` is filled.
        // LookupParams is cleared first, so a lookup that captures nothing yields an empty value,
        // not the last capture.
        const LookupModeScope capture(lookupMode_, TLookupMode::Capture);
        LookupParams = Variant();
        uint16_t key = platform::VK_F2;
        F2Lookup(key, dynamic_cast<TWinControl*>(sender));
    }
    param.SetFF2OpenParam(LookupParams);
    param.DateSeparator = DateSeparator;
    param.DateStyle = DateStyle;
    param.GroupAVisible = HasRight(32) || HasRight(34);
    param.GroupBVisible = HasRight(33) || HasRight(35);
    param.FastInput = FastInput;
    // The converters capture `this` and are valid only while the form lives.
    param.DesignToScreen = [this](Variant& value) { value = QvConverter->DesignToScreen(value); };
    param.DataToScreen = [this](Variant& value) { value = QvConverter->DataToScreen(value); };
    param.Caption = Caption();
    param.UICodePage = UICodePage();
}

void TfrmRadical::SetReturn(platform::TObject* sender, const Variant& result) {
    const LookupModeScope replay(lookupMode_, TLookupMode::Replay);
    // The result is stored before F2Lookup runs, so the override reads it through LookupResult().
    // Only the mode is reset afterwards; lookupResult_ keeps the value.
    lookupResult_ = result;
    uint16_t key = platform::VK_F2;
    F2Lookup(key, dynamic_cast<TWinControl*>(sender));
}

}  // namespace framework
