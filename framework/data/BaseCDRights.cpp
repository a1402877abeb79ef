// Base-data rights: which rows of a dataset the user may see, asked of the application server for
// the rows that belong to the current master row.
#include "framework/data/BaseCD.h"

#include "framework/data/Brokers.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/DesignText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"

#include <set>

namespace framework {

using platform::TDataSet;
using platform::Variant;
using namespace radical_detail;

namespace {

// At most this many refused keys are listed; ";..." says there are more.
constexpr int kListedRefusals = 4;

// A row's key: its key column values padded to their field sizes, joined by "-".
std::string RowKey(const TDataSet& dataSet, const std::vector<std::string>& columns) {
    // A missing key column adds its empty value unpadded but keeps its '-' position. The padded
    // text is compared as it stands with the keys the server returns, so any difference makes a
    // permitted row count as refused.
    std::string key;
    for (size_t i = 0; i < columns.size(); ++i) {
        const platform::TField* field = dataSet.FindField(columns[i]);
        const std::string value = field ? field->AsString() : std::string();
        key += (i ? "-" : "") + (field ? PadRight(value, field->Size()) : value);
    }
    return key;
}

}  // namespace

// Nothing to check (no dataset, closed, empty, no broker) counts as allowed, and so does any
// failure of the call or of reading its answer, after it is logged. The prefix gets a trailing
// '_'. Prefixes starting with 'F' build the condition from cdsBody1's D11 keys; the others use
// cdsMain's key fields.
bool TdmBase::CheckBaseDataRights(TDataSet* dataSet, const std::string& prefix, std::string& refused) {
    refused.clear();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty() || !Broker) return true;
    const std::string tablePrefix = prefix.ends_with('_') ? prefix : prefix + "_";

    std::string condition;
    if (tablePrefix.starts_with('F')) {
        auto* body = dynamic_cast<TDataSet*>(FindComponent("cdsBody1"));
        BuildKeyCondition(body, Broker->ServerValue("D11_KEY"), condition, Broker->ServerValue("D11_TABLE"),
                          "");
    } else {
        BuildKeyCondition(cdsMain, KeyFields(), condition, Broker->ServerValue(tablePrefix + "TABLE"), "");
    }

    const int rowCount = dataSet->RecordCount();
    Variant answer;
    try {
        std::vector<Variant> args = {ServerText(tablePrefix), ServerText(condition), rowCount};
        answer = platform::OleCall(AppServer, "GetBaseLimitedRecs", args);
    } catch (const platform::Exception& failure) {
        WriteAlertLog(ProgramCode(), platform::DesignText("BaseCD-876(对单身或子单身加基础数据权限时出错):") +
                                         failure.Message());
        return true;
    }

    try {
        // Element 0 of the answer is the permitted row count and element 1 the permitted keys. A
        // count of 0 refuses "ALL"; a negative count, or one equal to the row count, allows all.
        const int permittedCount = answer.GetElement({answer.LowBound()}).AsInteger();
        if (permittedCount == 0) {
            refused = "ALL";
            return false;
        }
        if (permittedCount < 0 || permittedCount == rowCount) return true;

        std::set<std::string> permitted;
        // The keys come back as wide text and are converted to the server code page before being
        // compared with RowKey's text.
        const Variant keys = VarWideToCodePage(answer.GetElement({answer.LowBound() + 1}), kServerCodePage);
        if (keys.IsArray())
            for (int i = keys.LowBound(); i <= keys.HighBound(); ++i)
                permitted.insert(keys.GetElement({i}).ToStr());

        const std::vector<std::string> columns = SplitNames(Broker->ServerValue(tablePrefix + "KEY"));
        DisabledControls controls(*dataSet);
        platform::TBookmark firstRefused;
        int listed = 0;
        // Refused keys are joined by ';', and the dataset is left on the first refused row. The
        // scan stops at the fourth refused key and appends ";...".
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            const std::string key = RowKey(*dataSet, columns);
            if (permitted.contains(key)) continue;
            if (!firstRefused) firstRefused = dataSet->GetBookmark();
            refused += (refused.empty() ? "" : ";") + key;
            if (++listed == kListedRefusals) {
                refused += ";...";
                break;
            }
        }
        if (firstRefused) dataSet->GotoBookmark(firstRefused);
        return false;
    } catch (const platform::Exception& failure) {
        WriteAlertLog(ProgramCode(),
                      platform::DesignText("BaseCD-876(解读对单身或子单身加基础数据权限的结果时出错):") +
                          failure.Message());
        return true;
    }
}

}  // namespace framework
