#pragma once
// The commands of a shell script, one per line, as the parser reads them. Texts are kept as written
// (UTF-8); the driver converts them where they meet the component model.

#include "host/helm/script/KeyNames.h"
#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/MessageDialogs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace helm::script {

struct Login {
    std::string user, company, database;
    /// Empty: the password of --password-file or QVR_PASSWORD, when the server asks for one.
    std::string password;
    friend bool operator==(const Login&, const Login&) = default;
};
struct Open {
    std::string program;
    bool modal = false;
    friend bool operator==(const Open&, const Open&) = default;
};
struct Parameter {
    std::string where;
    /// Instead of `where`: a UTF-8 file whose text is the condition (an import document), relative
    /// to the script's folder.
    std::string file;
    friend bool operator==(const Parameter&, const Parameter&) = default;
};
struct Show {
    friend bool operator==(const Show&, const Show&) = default;
};
/// The shell's launcher, as helm shows it without a program on its command line: the login window
/// while nobody is logged in, then the main window with the user's programs.
struct Launcher {
    friend bool operator==(const Launcher&, const Launcher&) = default;
};
struct RunMode {
    int32_t mode = 0;
    int32_t flags = 0;
    /// FIELD="value" pairs in the order given.
    std::vector<std::pair<std::string, std::string>> presets;
    friend bool operator==(const RunMode&, const RunMode&) = default;
};
struct Key {
    std::vector<KeyStroke> strokes;
    /// The control that takes the focus first; empty for the focused one.
    std::string control;
    friend bool operator==(const Key&, const Key&) = default;
};
/// A grid cell: `grid[row,column]`, the row counted from the first data row shown, the column a field
/// name (data grids) or a number; `grid[title,column]` is the column's title (row kTitleRow).
struct GridCell {
    static constexpr int32_t kTitleRow = -1;
    int32_t row = 0;
    std::string column;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};
struct Type {
    std::string control;
    std::string text;
    /// A grid's cell to type into.
    std::optional<GridCell> cell;
    friend bool operator==(const Type&, const Type&) = default;
};
struct Click {
    std::string component;
    std::optional<GridCell> cell;
    /// Keys held while clicking a grid cell ("Ctrl+gdHead[0,MR002]").
    platform::TShiftState shift;
    friend bool operator==(const Click&, const Click&) = default;
};
/// Chooses an item: of a list (a click on it, two with `twice`), a combo box's drop-down, or a grid
/// cell's pick list.
struct Select {
    std::string component;
    std::optional<GridCell> cell;
    std::string item;
    bool twice = false;
    friend bool operator==(const Select&, const Select&) = default;
};
/// Clicks the check box of a check list box's item.
struct Check {
    std::string component;
    std::string item;
    friend bool operator==(const Check&, const Check&) = default;
};
/// Edits a list view item's caption in place: selected, F2, the new text, Enter.
struct Rename {
    std::string component;
    std::string item;
    std::string text;
    friend bool operator==(const Rename&, const Rename&) = default;
};
/// Drags a list's item with the mouse onto another item, or below the last one.
struct Drag {
    std::string component;
    std::string item;
    /// nullopt: below the last item.
    std::optional<std::string> target;
    friend bool operator==(const Drag&, const Drag&) = default;
};
/// Rests the mouse on a list's item, or on the middle of a control.
struct Hover {
    std::string component;
    std::optional<std::string> item;
    friend bool operator==(const Hover&, const Hover&) = default;
};
struct Answer {
    platform::TModalResult result = platform::mrNone;
    friend bool operator==(const Answer&, const Answer&) = default;
};
struct ExpectMessage {
    char kind = 0;
    std::string code;
    /// The dialog's whole text, when given.
    std::optional<std::string> text;
    friend bool operator==(const ExpectMessage&, const ExpectMessage&) = default;
};
struct ExpectDialog {
    platform::TMsgDlgType type = platform::mtCustom;
    std::string text;
    friend bool operator==(const ExpectDialog&, const ExpectDialog&) = default;
};
struct ExpectProp {
    /// COMPONENT.PATH or FORM.COMPONENT.PATH.
    std::string path;
    std::string value;
    friend bool operator==(const ExpectProp&, const ExpectProp&) = default;
};
struct ExpectCell {
    std::string component;
    GridCell cell;
    std::string text;
    friend bool operator==(const ExpectCell&, const ExpectCell&) = default;
};
/// The items of a list, combo box or list view in order; a check list box's checked items read
/// "[x] text", the others "[ ] text".
struct ExpectItems {
    std::string component;
    std::vector<std::string> items;
    friend bool operator==(const ExpectItems&, const ExpectItems&) = default;
};
struct ExpectField {
    std::string dataSet, field, text;
    /// The stored value (expect value), not the display text (expect field).
    bool stored = false;
    friend bool operator==(const ExpectField&, const ExpectField&) = default;
};
enum class DataSetState { Browse, Edit, Insert };
struct ExpectState {
    DataSetState state = DataSetState::Browse;
    /// Empty: the form's main dataset.
    std::string dataSet;
    friend bool operator==(const ExpectState&, const ExpectState&) = default;
};
struct ExpectRecords {
    int32_t count = 0;
    std::string dataSet;
    friend bool operator==(const ExpectRecords&, const ExpectRecords&) = default;
};
struct ExpectNotify {
    int32_t code = 0;
    friend bool operator==(const ExpectNotify&, const ExpectNotify&) = default;
};
struct ExpectResult {
    int32_t code = 0;
    friend bool operator==(const ExpectResult&, const ExpectResult&) = default;
};
/// What kind of file a job wrote, by its first bytes.
enum class FileKind { Xlsx, Xls, Pdf, Text };
struct ExpectFile {
    /// A path below the client installation folder; '*' and '?' match within one name.
    std::string pattern;
    FileKind kind = FileKind::Text;
    friend bool operator==(const ExpectFile&, const ExpectFile&) = default;
};
/// Prints what a published property reads, as `print` lines of the transcript.
struct Print {
    /// COMPONENT.PATH or FORM.COMPONENT.PATH.
    std::string path;
    friend bool operator==(const Print&, const Print&) = default;
};
struct Screenshot {
    std::string name;
    friend bool operator==(const Screenshot&, const Screenshot&) = default;
};
struct Close {
    friend bool operator==(const Close&, const Close&) = default;
};
/// A per-user setting of the logged-in user for every program, as the options dialog stores it.
struct Setting {
    /// "Setting/Item", e.g. "InputSettings002/IsKeepOnAdd".
    std::string path;
    std::string value;
    friend bool operator==(const Setting&, const Setting&) = default;
};

using CommandBody = std::variant<Login, Launcher, Open, Parameter, Show, RunMode, Key, Type, Click, Select,
                                 Check, Rename, Drag, Hover, Answer, ExpectMessage, ExpectDialog, ExpectProp,
                                 ExpectCell, ExpectItems, ExpectField, ExpectState, ExpectRecords,
                                 ExpectNotify, ExpectResult, ExpectFile, Print, Screenshot, Close, Setting>;

struct Command {
    /// 1-based line of the script.
    int line = 0;
    CommandBody body;
    friend bool operator==(const Command&, const Command&) = default;
};

}  // namespace helm::script
