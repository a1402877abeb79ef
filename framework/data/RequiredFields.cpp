/*
 * Finds the first blank required field of a dataset. The required-fields text holds groups split
 * by ';', each a dataset name, ':', then field names split by ','. Only the first group whose name
 * matches the dataset's, ignoring case, is used. Its fields are checked in the order listed, and
 * names the dataset lacks are skipped.
 */
#include "framework/data/RequiredFields.h"

#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <string>

namespace framework {

namespace {

/// The field list of the first group naming `dataSetName`; empty when none does.
std::string FieldListOf(std::string_view requiredFields, std::string_view dataSetName) {
    const int groups = CountFields(requiredFields, ';');
    for (int i = 1; i <= groups; ++i) {
        std::string fields = GetToken(requiredFields, ";", i);
        const std::string name = PopToken(fields, ":");
        if (platform::SameText(name, dataSetName)) return fields;
    }
    return {};
}

// Read-only, hidden and non-data fields never count as missing. A text of blanks only counts as
// empty.
bool IsEmptyRequired(const platform::TField& field) {
    return !field.ReadOnly() && field.Visible() && field.FieldKind() == platform::fkData &&
           platform::TrimmedView(field.Text()).empty();
}

}  // namespace

platform::TField* FindEmptyRequiredField(const platform::TDataSet* dataSet, std::string_view requiredFields) {
    // A null dataset has no missing fields.
    if (!dataSet) return nullptr;
    const std::string fields = FieldListOf(requiredFields, dataSet->Name());
    const int count = CountFields(fields, ',');
    for (int i = 1; i <= count; ++i) {
        platform::TField* field = dataSet->FindField(GetToken(fields, ",", i));
        if (field && IsEmptyRequired(*field)) return field;
    }
    return nullptr;
}

}  // namespace framework
