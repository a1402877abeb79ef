#pragma once
// The required-field check before a post: which listed field of a dataset is still blank.

#include <string_view>

namespace platform {
class TDataSet;
class TField;
}  // namespace platform

namespace framework {

/// `requiredFields` lists required fields per dataset: groups separated by ";", each a dataset name,
/// ":" and field names separated by ",". In the group of this dataset (its name compared ignoring
/// case), the first field that exists, is a visible, writable data field and whose text is blank once
/// trimmed; nullptr when there is no such group or field.
platform::TField* FindEmptyRequiredField(const platform::TDataSet* dataSet, std::string_view requiredFields);

}  // namespace framework
