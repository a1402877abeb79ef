// The record counter: the current row and the rows of the last query, counted by the server once the
// query's first screen shows (an idle message), so that the user never waits for the count.
#include "framework/data/BaseCD.h"
#include "framework/forms/BaseCF.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/StatusBar.h"

#include <algorithm>
#include <exception>
#include <string>

namespace framework {

bool TfrmBase::CountRecordsLater(uint32_t opening) {
    return platform::Application().PostIdleMessage(Handle(), WM_COUNTRECORDS, opening, 0);
}

void TfrmBase::WndProc(platform::TMessage& message) {
    if (message.Msg != WM_COUNTRECORDS) return TfrmRadical::WndProc(message);
    TdmBase* module = BaseModule();
    try {
        // A count for an opening the user has queried past is stale: the later opening has its own.
        if (!module || !module->CountRecordsOf(static_cast<uint32_t>(message.WParam))) return;
    } catch (const std::exception&) {
        // The counter keeps saying that it counts; the user hears why it cannot.
        platform::Application().HandleException(std::current_exception());
        return;
    }
    if (platform::TDataSet* dataSet = MainDataSet()) ShowRecordCounter(*dataSet);
}

void TfrmBase::ShowRecordCounter(platform::TDataSet& dataSet) {
    const TdmBase* module = BaseModule();
    // The row being added counts as a row shown, and so do rows saved since the query counted them:
    // the total is never below the rows the window holds. A dataset a failed query left closed shows no
    // rows, whatever the last count was.
    const int held = dataSet.Active() ? dataSet.BufferRowCount() : 0;
    const bool counting = dataSet.Active() && module && !module->RecordTotalKnown();
    const std::string total =
        counting ? "..." : std::to_string(std::max(module && dataSet.Active() ? module->RecordTotal : 0, held));
    const int position = dataSet.Active() ? dataSet.CurrentBufferRow() + 1 : 0;
    Status->Panels()->Items(3)->SetText(position > 0 ? std::to_string(position) + "/" + total : total);
}

}  // namespace framework
