/*
 * Deletes dataset rows depth first. Before a row goes, each active nested detail dataset of that
 * row is emptied through a recursive call, so detail rows are deleted before their master.
 * EventSuspension and DisabledControls are scope objects set up per call, so each level silences
 * its own dataset while it works.
 */
#include "framework/data/CascadeDelete.h"

#include "framework/data/DisabledControls.h"
#include "framework/data/EventSuspension.h"
#include "platform/db/DataSetField.h"

#include <array>
#include <string_view>

namespace framework {

namespace {

// The events silenced on every dataset involved when suspendEvents is set.
constexpr std::array<std::string_view, 4> kDeleteEvents{"AfterDelete", "AfterScroll", "BeforeDelete",
                                                        "BeforeScroll"};

// Recursion always passes nested=true, so a detail dataset is emptied whole rather than losing
// only its current row.
void DeleteRow(platform::TDataSet& dataSet, bool suspendEvents) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const auto* column = dynamic_cast<const platform::TDataSetField*>(dataSet.Fields(i));
        // A nested column that no open dataset shows has no rows to walk.
        platform::TDataSet* detail = column ? column->NestedDataSet() : nullptr;
        if (detail && detail->Active()) DeleteCascade(detail, true, suspendEvents);
    }
    dataSet.Delete();
}

}  // namespace

bool DeleteCascade(platform::TDataSet* dataSet, bool nested, bool suspendEvents) {
    if (!dataSet) return false;
    EventSuspension suspension;
    if (suspendEvents) suspension.Suspend(dataSet, kDeleteEvents);

    // A dataset without a master, or a call with nested false, loses just its current row together
    // with that row's details.
    if (!nested || !dataSet->DataSetField()) {
        DeleteRow(*dataSet, suspendEvents);
        return true;
    }
    const DisabledControls stillControls(*dataSet);
    // Last is called again after each delete, so the loop always removes the final row. It stops
    // once the dataset reaches Bof, which an empty dataset does at once.
    dataSet->Last();
    while (!dataSet->Bof()) {
        DeleteRow(*dataSet, suspendEvents);
        dataSet->Last();
    }
    return true;
}

}  // namespace framework
