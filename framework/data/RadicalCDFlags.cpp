// Applying changes with the FLAG protocol: every negative FLAG (a change not yet applied) becomes its
// absolute value right before the server gets the rows, nested rows first.
#include "framework/data/DisabledControls.h"
#include "framework/data/EventSuspension.h"
#include "framework/data/FieldText.h"
#include "framework/data/RadicalCD.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/kernel/LibStrs.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetField.h"

namespace framework {

using platform::TClientDataSet;
using platform::TDataSet;
using platform::TField;
using radical_detail::FlagValue;

// Turns a negative FLAG on the current row into its absolute value through Edit and Post, for
// example -3 becomes 3. It returns true only when it wrote, and false for a missing FLAG or one of
// 0 or above.
bool TdmRadical::NormaliseRowFlag(TDataSet& dataSet) {
    TField* flag = dataSet.FindField("FLAG");
    if (!flag) return false;
    const int64_t saves = FlagValue(*flag);
    if (saves >= 0) return false;
    dataSet.Edit();
    SetFieldText(flag, std::to_string(-saves), true);
    dataSet.Post();
    return true;
}

// Only columns that are dataset fields with an open nested dataset are followed, and every row of
// each such nested dataset is normalised.
void TdmRadical::NormaliseNestedRows(TDataSet& dataSet) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const auto* column = dynamic_cast<const platform::TDataSetField*>(dataSet.Fields(i));
        if (!column || !column->NestedDataSet() || !column->NestedDataSet()->Active()) continue;
        NormaliseAllRows(*column->NestedDataSet());
    }
}

// Walks backwards from the last row until Prior reports Bof, normalising each row's nested rows
// before the row's own FLAG. Controls and events stay held off for the whole walk, and a closed or
// empty dataset is left untouched.
void TdmRadical::NormaliseAllRows(TDataSet& dataSet) {
    if (!dataSet.Active() || dataSet.IsEmpty()) return;
    DisabledControls controls(dataSet);
    const EventSuspension events = SuspendDataSetEvents(&dataSet);
    dataSet.Last();
    while (true) {
        NormaliseNestedRows(dataSet);
        NormaliseRowFlag(dataSet);
        dataSet.Prior();
        if (dataSet.Bof()) break;
    }
}

// A nested dataset gets all its rows normalised and returns false. A top-level dataset gets only
// its current row's nested rows and then its own FLAG normalised, and returns true only when that
// FLAG was negative, so the caller knows there is a sign to restore.
bool TdmRadical::NormaliseFlags(TClientDataSet& dataSet) {
    if (dataSet.DataSetField()) {
        NormaliseAllRows(dataSet);
        return false;
    }
    NormaliseNestedRows(dataSet);
    const TField* flag = dataSet.FindField("FLAG");
    if (!flag || FlagValue(*flag) >= 0) return false;
    DisabledControls controls(dataSet);
    const EventSuspension events = SuspendDataSetEvents(&dataSet);
    return NormaliseRowFlag(dataSet);
}

// Undoes the normalisation of the current row after a failed apply: a positive FLAG such as 3 goes
// back to -3. This happens only in browse state and on a row with an update pending.
void TdmRadical::MarkUnapplied(TClientDataSet& dataSet) {
    TField* flag = dataSet.FindField("FLAG");
    if (!flag || dataSet.State() != platform::dsBrowse || dataSet.UpdateStatus() == platform::usUnmodified)
        return;
    const int64_t saves = FlagValue(*flag);
    if (saves <= 0) return;
    DisabledControls controls(dataSet);
    const EventSuspension events = SuspendDataSetEvents(&dataSet);
    dataSet.Edit();
    SetFieldText(flag, std::to_string(-saves), true);
    dataSet.Post();
}

void TdmRadical::ReadyRowsForApply(TClientDataSet& dataSet) {
    NormaliseAllRows(dataSet);
}

bool TdmRadical::ApplyDataSet(TClientDataSet* dataSet) {
    if (!dataSet) return false;
    bool normalised = false;
    try {
        normalised = NormaliseFlags(*dataSet);
        // An edit or insert still open is posted before the apply, so that it is part of what
        // ApplyUpdates applies.
        if (dataSet->State() == platform::dsEdit || dataSet->State() == platform::dsInsert) dataSet->Post();
        const bool applied = dataSet->ApplyUpdates(0) == 0;
        // The refused row is still a change not applied: a new edit must not count another save.
        if (!applied && normalised) MarkUnapplied(*dataSet);
        return applied;
    } catch (const platform::Exception& failure) {
        // The failure is logged first, then the FLAG is restored, and the same exception is
        // rethrown.
        WriteAlertLog("Class knlRadical-311", failure.Message());
        if (normalised) {
            try {
                MarkUnapplied(*dataSet);
            } catch (const platform::Exception&) {
                // The apply error is the one to report.
            }
        }
        throw;
    }
}

}  // namespace framework
