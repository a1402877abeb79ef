#pragma once
// Grid view files: per user and program, the position, display width and display format of every
// column of a program's datasets, kept in INI files with the extension ".ugs" (the forms name them
// after the program code followed by "C"). One section per dataset; each key is a field name with the
// value "index;width", plus ";format" for numeric fields.
//
// Files live in the base folder ("Client Components" / "GridViewDataPath" of the client configuration
// file, by default the folder c_Data of the client installation), each user's own copy in a folder
// named after the user below it. A view is read from the user's copy when there is one, otherwise
// from the shared file in the base folder; it is always saved to the user's copy. A user id or file
// name that is no plain file name ("../x", "a/b") never names a file: such a user reads the shared
// file only (with an alert log entry) and saves nothing.

#include <string>

namespace platform {
class TDataSet;
}

namespace framework {

/// Applies the saved view of `dataSet` (file name without extension). The section is the dataset's
/// name; a detail dataset whose name contains "CDSBODY" (ignoring case) keeps one view per `index`
/// of 0 or more, in section "<name>_<index>". Entries that do not parse, and fields the dataset does
/// not have, are passed over; a dataset without a name has no view.
void LoadGridView(const std::string& userFolder, const std::string& fileName, platform::TDataSet* dataSet,
                  int index);
/// Replaces the dataset's section in the user's copy with every field, visible or not, in field order.
/// Raises EInOutError when the user's folder cannot be made or would lie outside the base folder, and
/// as IniFile writes raise.
void SaveGridView(const std::string& userFolder, const std::string& fileName, platform::TDataSet* dataSet,
                  int index);

}  // namespace framework
