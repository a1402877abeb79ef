#pragma once
// A mapped column and the field it fills, as the check and the apply use it.

#include "framework/import/SpreadsheetImport.h"
#include "platform/core/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
class ClassInfo;
class TDataSet;
}

namespace framework {

struct SpreadsheetImport::Target {
    /// The file's column; a field no column fills is a target too (mapped false), for what the
    /// handlers give it.
    size_t column = 0;
    bool mapped = true;
    std::string name;
    /// The entry dataset's field, which carries the main field's handlers.
    platform::TField* entry = nullptr;
    bool key = false;
    /// Shown texts of the window's list for the field (folded, in every language) and the value
    /// each stands for: the export writes what the list shows.
    std::vector<std::pair<std::u16string, std::string>> choices;
    /// The values the window's entry offers; empty: any value.
    std::vector<std::string> offered;
    /// What a record added in the window starts with in this field (TfrmSingle::NewRecordValues):
    /// a new row starts from it too, before the file's values and what the handlers fill.
    platform::Variant start;
};

/// How a heading or a shown text is compared: blanks around and full-width letters fold away,
/// letters in either case.
std::u16string FoldedText(std::u16string_view text);

/// A digest of every column of the current row: whether a stored row changed since it was read.
uint64_t RowDigest(const platform::TDataSet& dataSet);
/// The values of `keyNames` in the current row, as the import's row keys are made.
std::string KeyOfDataSet(const platform::TDataSet& dataSet, const std::vector<std::string>& keyNames);

/// The language files of a class and its ancestors in each interface language (CHS, CHT, ENG).
std::vector<platform::XmlDocument> LanguageDocuments(const platform::ClassInfo& leaf);

}  // namespace framework
