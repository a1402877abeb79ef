#pragma once
// The index check of every list of the component model.

namespace platform {

/// Raises EListError "List index out of bounds (<index>)" unless 0 <= index < count.
void CheckListIndex(int index, int count);

}  // namespace platform
