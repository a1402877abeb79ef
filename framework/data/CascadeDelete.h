#pragma once
// Deleting a row together with the rows nested in it, detail rows before their master, as the
// application server expects them in the delta.

namespace platform {
class TDataSet;
}

namespace framework {

/// Deletes the current row of `dataSet` after emptying every nested dataset of that row, each from its
/// last row back to its first with its controls disabled. With `nested` set, a dataset that is itself
/// nested in a master is emptied as a whole instead of losing only its current row. With
/// `suspendEvents` set, AfterDelete, AfterScroll, BeforeDelete and BeforeScroll of every dataset
/// involved stay silent meanwhile. Errors pass to the caller with events and controls restored. False
/// when `dataSet` is null.
bool DeleteCascade(platform::TDataSet* dataSet, bool nested, bool suspendEvents);

}  // namespace framework
