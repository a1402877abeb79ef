#pragma once
// Re-running a client dataset's query on the application server, and the browse test the commands
// ask before they act on the current row.

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TClientDataSet;
class TDataSet;
}  // namespace platform

namespace framework {

/// Closes the dataset and opens it again on the rows that satisfy `condition` (a WHERE clause without
/// the word; "All" in any case means every row), sorted by `order` (an ORDER BY list, normally the
/// data module's key fields). Shows the hourglass meanwhile. Never raises: a failure is written to the
/// daily alert log "knlBase-103" and leaves the dataset closed; its message is the answer, for a
/// caller that tells the user (nullopt when the query ran). A null dataset is passed over.
std::optional<std::string> RunQuery(platform::TClientDataSet* dataSet, std::string_view condition,
                                    std::string_view order);

/// True for an open dataset in browse state that holds a row to stand on (not both at its start and
/// at its end).
bool IsBrowsingWithRows(const platform::TDataSet* dataSet);

}  // namespace framework
