/*
 * Re-runs a client dataset's query with a new condition and order, reporting any failure as a
 * returned message instead of an exception, and tests whether a dataset stands on a row.
 */
#include "framework/data/DataSetQueries.h"

#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/db/ClientDataSet.h"
#include "platform/vcl/Screen.h"

#include <exception>
#include <string>

namespace framework {

namespace {

constexpr std::string_view kQueryLog = "knlBase-103";
/// Condition texts (quoted values) are data texts, which are GB whatever the workstation's code page.
constexpr unsigned kConditionCodePage = 936;

}  // namespace

std::optional<std::string> RunQuery(platform::TClientDataSet* dataSet, std::string_view condition,
                                    std::string_view order) {
    if (!dataSet) return std::nullopt;
    try {
        // Closing first makes the following Open fetch again with the new request; a failure at
        // any later step leaves the dataset closed.
        dataSet->Close();
        // "All" becomes an empty condition, which is what is sent for every row.
        if (platform::SameText(condition, "All")) condition = {};
        const platform::ScopedCursor hourglass;
        // The request is a two-element array: the condition converted to wide text from the data
        // code page, then the order list unchanged.
        const Variant request =
            Variant::ArrayOf({VarCodePageToWide(Variant(std::string(condition)), kConditionCodePage),
                              Variant(std::string(order))});
        dataSet->DataRequest(request);
        dataSet->Open();
        return std::nullopt;
    } catch (const std::exception& error) {
        WriteAlertLog(kQueryLog, error.what());
        return error.what();
    } catch (...) {
        WriteAlertLog(kQueryLog, "Unknown error");
        return "Unknown error";
    }
}

bool IsBrowsingWithRows(const platform::TDataSet* dataSet) {
    // Bof and Eof both true means an open dataset with no rows, such as an empty query result.
    return dataSet && dataSet->Active() && dataSet->State() == platform::dsBrowse &&
           !(dataSet->Bof() && dataSet->Eof());
}

}  // namespace framework
