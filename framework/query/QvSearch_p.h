#pragma once
// The record walk of quick locate, behind TqvSearchDialog::Locate.

namespace platform {
class TDataSet;
class TField;
class TwwCustomDBGrid;
}  // namespace platform

namespace framework {

class TSearchMatcher;

/// Moves `dataSet` to the next record whose text in `field`, as `grid` shows it, the matcher accepts:
/// from the record after the cursor (backward: before it), or from the first (last) record. Rows are
/// read for display, without moving the cursor or firing scroll events, so the cursor moves once, to
/// the record found; when none is found it stays where it was. Past the last row the cursor asks for
/// more rows once, as a step onto the next record would, for datasets that fetch them then.
bool ScanForRecord(const platform::TwwCustomDBGrid& grid, platform::TDataSet& dataSet,
                   const platform::TField& field, TSearchMatcher& matcher, bool forward, bool fromBeginning);

}  // namespace framework
