#pragma once
// The texts the history window and its command show besides their components' captions: the grids'
// titles, the words of the entries and the messages. Each is looked up in the window's language
// file (section TfrmHistory) by its key, its design text the default; the language generator
// registers the same table (tools/langgen/LangMessages.cpp), so the two cannot differ.

#include <string>
#include <vector>

namespace framework {

class TQVForm;

enum class THistoryText {
    Caption,
    NoRecord,
    Time,
    User,
    Action,
    Changes,
    Field,
    OldValue,
    NewValue,
    Key,
    Name,
    DeletedBy,
    DeletedAt,
    LastValue,
    Added,
    Changed,
    Deleted,
    KeyTaken,
    Restored,
    NotFilled,
    Undeleted,
};

struct THistoryTextEntry {
    THistoryText id;
    const char* key;
    /// UTF-8.
    const char* designText;
};

/// Every text, in the order of THistoryText.
const std::vector<THistoryTextEntry>& HistoryTexts();

/// The text as `form`'s interface shows it: its language file's, else the design text converted for
/// the screen.
std::string HistoryText(const TQVForm& form, THistoryText id);

}  // namespace framework
