#include "framework/data/DisabledControls.h"
#include "framework/query/QvSearchMatch.h"
#include "framework/query/QvSearch_p.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/wwDBGrid.h"

namespace framework {
namespace {

// Fields read the rows the scan visits; the cursor's row again when the scan ends, also on error.
class ActiveRowScope {
  public:
    explicit ActiveRowScope(platform::TDataSet& dataSet) : dataSet_(dataSet) {}
    ~ActiveRowScope() { dataSet_.SetActiveRow(-1); }
    ActiveRowScope(const ActiveRowScope&) = delete;
    ActiveRowScope& operator=(const ActiveRowScope&) = delete;

  private:
    platform::TDataSet& dataSet_;
};

// The first row from `row` on, in steps of `step`, whose text matches; -1 when none of the rows held
// does.
int MatchingRow(const platform::TwwCustomDBGrid& grid, platform::TDataSet& dataSet,
                const platform::TField& field, TSearchMatcher& matcher, int row, int step) {
    const ActiveRowScope reading(dataSet);
    for (; row >= 0 && row < dataSet.RecordCount(); row += step) {
        dataSet.SetActiveRow(row);
        if (matcher.Matches(grid.FieldText(field))) return row;
    }
    return -1;
}

// Steps from the last row held onto the next, as the search would, so that a dataset fetching more
// rows at its end (by itself or through its BeforeScroll) does it; whether rows came.
bool FetchedMore(platform::TDataSet& dataSet) {
    const int held = dataSet.RecordCount();
    if (held == 0) return false;
    dataSet.SetRecNo(held);
    dataSet.Next();
    return dataSet.RecordCount() > held;
}

}  // namespace

bool ScanForRecord(const platform::TwwCustomDBGrid& grid, platform::TDataSet& dataSet,
                   const platform::TField& field, TSearchMatcher& matcher, bool forward, bool fromBeginning) {
    dataSet.CheckBrowseMode();
    const DisabledControls still(dataSet);
    const platform::TBookmark start = dataSet.GetBookmark();
    const int step = forward ? 1 : -1;
    int row = dataSet.CurrentBufferRow() + step;
    if (fromBeginning) {
        if (forward)
            dataSet.First();
        else
            dataSet.Last();
        row = dataSet.CurrentBufferRow();
    }
    int found = MatchingRow(grid, dataSet, field, matcher, row, step);
    while (found < 0 && forward) {
        const int held = dataSet.RecordCount();
        if (!FetchedMore(dataSet)) break;
        found = MatchingRow(grid, dataSet, field, matcher, held, step);
    }
    if (found >= 0) {
        dataSet.SetRecNo(found + 1);
        return true;
    }
    if (dataSet.BookmarkValid(start) && dataSet.GetBookmark() != start) dataSet.GotoBookmark(start);
    return false;
}

}  // namespace framework
