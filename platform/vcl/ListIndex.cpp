/*
 * Throws EListError naming the index whenever it falls outside 0 to count - 1.
 */
#include "platform/vcl/ListIndex.h"

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"

namespace platform {

void CheckListIndex(int index, int count) {
    if (index < 0 || index >= count) throw EListError(Format("List index out of bounds (%d)", index));
}

}  // namespace platform
