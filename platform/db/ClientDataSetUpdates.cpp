// The change log of a client dataset: counting, undoing and applying changes, and reconciling the
// rows the provider refused.
#include "platform/db/ClientDataSet.h"

#include "platform/automation/Dispatch.h"
#include "platform/db/Delta.h"
#include "platform/db/Packet.h"
#include "platform/db/ProviderProtocol.h"
#include "platform/db/WireText.h"

namespace platform {
namespace {

/// The server's row (wire values) in the form records keep, calculated columns taken from `keep`.
std::vector<Variant> ServerRow(const Variant& wireRow, const std::vector<TFieldDef>& defs,
                               const std::vector<Variant>& keep) {
    // Starting from `keep` leaves calculated slots past the definitions, and nested dataset
    // columns, at their local values. Wire columns are read from the row's low bound, and a short
    // row gives Null: with three definitions and a wire row of bounds 0..1, column 2 becomes Null.
    std::vector<Variant> values = keep;
    for (size_t c = 0; c < defs.size() && c < values.size(); ++c) {
        if (defs[c].dataType == ftDataSet) continue;
        const int index = wireRow.LowBound() + static_cast<int>(c);
        values[c] =
            index <= wireRow.HighBound() ? FromWire(defs[c].dataType, wireRow[index]) : Variant::Null();
    }
    return values;
}

// One refused change to carry out: its entry in the change log, the action the handler chose, and
// the server's current row when it sent one as an array.
struct Verdict {
    DeltaEntryRef ref;
    TReconcileAction action;
    Variant current;
};

// Refresh falls back to Revert when the provider sent no current row, while Merge then does
// nothing. Skip, Abort and Correct leave the record as it is, so it stays in the change log.
void Carry(const Verdict& verdict) {
    RecordTable& table = *verdict.ref.source->table;
    Record& record = *verdict.ref.RecordOf();
    const bool hasServerRow = verdict.current.IsArray();
    switch (verdict.action) {
        case raCancel:
            table.Revert(record);
            break;
        case raRefresh:
            if (hasServerRow)
                table.Rebase(record, ServerRow(verdict.current, *verdict.ref.source->defs, record.values),
                             true);
            else
                table.Revert(record);
            break;
        case raMerge:
            if (hasServerRow)
                table.Rebase(record, ServerRow(verdict.current, *verdict.ref.source->defs, record.values),
                             false);
            break;
        case raSkip:
        case raAbort:
        case raCorrect:
            break;
    }
}

}  // namespace

int TClientDataSet::ChangeCount() const {
    // A closed dataset has no table and counts zero.
    return Table() ? Table()->ChangeCount() : 0;
}

TUpdateStatus TClientDataSet::UpdateStatus() const {
    // An insert not yet posted is not in the table, so the state decides.
    if (State() == dsInsert) return usInserted;
    const Record* record = CurrentRecord();
    return record ? record->status : usUnmodified;
}

void TClientDataSet::CancelUpdates() {
    CheckActive();
    // Cancelling first ends a pending edit or insert before the rows it refers to are reverted.
    Cancel();
    ChangeRows([this] { Table()->CancelUpdates(); });
    DataEvent(deDataSetChange);
}

void TClientDataSet::MergeChangeLog() {
    CheckActive();
    ChangeRows([this] { Table()->MergeChangeLog(); });
}

Variant TClientDataSet::Delta() const {
    CheckActive();
    return BuildDelta(*Table(), FieldDefs()->List()).delta;
}

int TClientDataSet::ApplyUpdates(int maxErrors) {
    if (TClientDataSet* master = Master()) return master->ApplyUpdates(maxErrors);
    CheckActive();
    CheckBrowseMode();
    // With nothing to send, returns 0 without contacting the server.
    if (!ownTable_ || !ownTable_->HasChanges()) return 0;
    const Variant server = Server();
    const BuiltDelta built = BuildDelta(*ownTable_, FieldDefs()->List());
    // The arguments are the provider name as wide text, the delta, the error limit, and a fourth
    // argument of 0.
    std::vector<Variant> args{Variant(AnsiToWire(ProviderName())), built.delta, Variant(maxErrors),
                              Variant(0)};
    const Variant answer = OleCall(server, wire::kApplyUpdates, args);
    ApplyResult result = DecodeApplyResult(answer);
    // If the call or the decoding raises, Reconcile never runs and the change log is untouched.
    Reconcile(built, result);
    return static_cast<int>(result.refused.size());
}

void TClientDataSet::Reconcile(const BuiltDelta& built, ApplyResult& result) {
    // Every refusal must name an entry before anything changes.
    std::vector<DeltaEntryRef> refused;
    for (const RefusedRow& row : result.refused) {
        const DeltaEntryRef ref = ResolveDeltaPath(*built.source, row.path);
        if (!ref.source) RaiseError("Invalid apply result: a refused row names no change");
        refused.push_back(ref);
    }
    // A row refused twice is reconciled once, with its first error.
    std::vector<bool> repeated(refused.size(), false);
    // Each refusal is compared only with the earlier ones: for refusals of entries X, Y, X the
    // third is marked repeated.
    for (size_t i = 0; i < refused.size(); ++i)
        for (size_t j = 0; j < i && !repeated[i]; ++j)
            repeated[i] = refused[j].source == refused[i].source && refused[j].entry == refused[i].entry;
    // Applied rows leave the log only when the provider committed; refused entries are kept.
    if (result.committed) CommitDelta(*built.source, refused);

    std::vector<Verdict> verdicts;
    // Once a handler answers raAbort, the remaining refusals get raSkip without the handler being
    // called.
    bool aborted = false;
    for (size_t i = 0; i < refused.size(); ++i) {
        if (repeated[i]) continue;
        TReconcileAction action = raSkip;
        if (!aborted && OnReconcileError) {
            // The handler reads the refused row through the fields (top-level rows only).
            Record& record = *refused[i].RecordOf();
            // A refused delete shows its original values when it has them.
            std::vector<Variant>* inspected =
                refused[i].Kind() == ukDelete && record.original ? record.original.get() : &record.values;
            // The guard clears the inspected values even when the handler raises.
            struct EndInspection {
                TClientDataSet* dataSet;
                ~EndInspection() { dataSet->SetInspectedValues(nullptr); }
            } end{this};
            // Refusals from nested tables leave inspection off, so the fields keep reading the
            // cursor row.
            if (refused[i].source == built.source.get()) SetInspectedValues(inspected);
            OnReconcileError(this, &result.refused[i].error, refused[i].Kind(), action);
        }
        aborted = aborted || action == raAbort;
        verdicts.push_back({refused[i], action, result.refused[i].currentValues});
    }
    // All handlers run before any row changes, so each handler sees the change log as it was sent.
    ChangeRows([&verdicts] {
        for (const Verdict& verdict : verdicts) Carry(verdict);
    });
    DataEvent(deDataSetChange);
}

}  // namespace platform
