// Cascading deletes over a master with a nested dataset column: detail rows go first, last row first,
// with their controls disabled, and the four delete and scroll events stay silent when asked.
#include "framework/data/CascadeDelete.h"

#include "framework/data/PropertyAccess.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetField.h"
#include "platform/db/Field.h"
#include "platform/db/ProviderProtocol.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace framework {
namespace {

using platform::TClientDataSet;
using platform::TDataSet;
using platform::TMethod;

// These are the events DeleteCascade may suspend. Both CountDeleteEvents and DeleteHandlers walk
// this list.
const std::vector<std::string> kDeleteEvents{"AfterDelete", "AfterScroll", "BeforeDelete", "BeforeScroll"};

/// Orders O1 (lines pen, ink) and O2 (line paper), applied, so deletions show in the delta.
class CascadeDeleteTest : public ::testing::Test {
  protected:
    CascadeDeleteTest() {
        platform::TFieldDef lines("LINES", platform::ftDataSet);
        lines.childDefs = {platform::TFieldDef("LINE", platform::ftInteger),
                           platform::TFieldDef("ITEM", platform::ftString, 10)};
        orders_.SetName("cdsMain");
        orders_.FieldDefs()->SetList({platform::TFieldDef("ORDERNO", platform::ftString, 4, true), lines});
        orders_.CreateDataSet();
        // LINES is a nested dataset column, so lines_ always shows the detail rows of the current
        // order.
        lines_.SetDataSetField(static_cast<platform::TDataSetField*>(orders_.FieldByName("LINES")));
        lines_.Open();
        AddOrder("O1", {"pen", "ink"});
        AddOrder("O2", {"paper"});
        // Merging the change log makes the rows count as already applied. A later delete then
        // appears in the delta as a delete entry instead of cancelling an insert.
        orders_.MergeChangeLog();
        orders_.First();
    }

    // Appends a master row, then posts its numbered detail rows before posting the master. LINE
    // counts from 1 within each order.
    void AddOrder(const std::string& number, const std::vector<std::string>& items) {
        orders_.Append();
        orders_.FieldByName("ORDERNO")->SetAsString(number);
        int line = 0;
        for (const auto& item : items) {
            lines_.Append();
            lines_.FieldByName("LINE")->SetAsInteger(++line);
            lines_.FieldByName("ITEM")->SetAsString(item);
            lines_.Post();
        }
        orders_.Post();
    }

    /// Counts every call of the four events of `dataSet` under "<dataset>.<event>".
    void CountDeleteEvents(TDataSet& dataSet, const std::string& label) {
        // Every call increments calls_ under a label such as "orders.BeforeDelete". An empty map
        // therefore means no event fired.
        for (const auto& event : kDeleteEvents)
            SetEventByName(&dataSet, event,
                           platform::MakeMethod(&dataSet, event, [this, label, event](TDataSet*) {
                               ++calls_[label + "." + event];
                           }));
    }

    // Captures the four handlers in kDeleteEvents order. Comparing two captures shows whether the
    // suspended handlers were put back.
    std::vector<TMethod> DeleteHandlers(const TDataSet& dataSet) {
        std::vector<TMethod> handlers;
        for (const auto& event : kDeleteEvents) handlers.push_back(GetEventByName(&dataSet, event));
        return handlers;
    }

    // This moves the detail cursor, which the tests accept since they only read it afterwards.
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (lines_.First(); !lines_.Eof(); lines_.Next())
            items.push_back(lines_.FieldByName("ITEM")->AsString());
        return items;
    }

    TClientDataSet orders_{nullptr};
    TClientDataSet lines_{nullptr};
    // The map is keyed "<label>.<event>" and counts calls of the delete and scroll events.
    std::map<std::string, int> calls_;
};

using Texts = std::vector<std::string>;

TEST_F(CascadeDeleteTest, DeletesTheDetailsThenTheRowWithoutTheSuspendedEvents) {
    CountDeleteEvents(orders_, "orders");
    CountDeleteEvents(lines_, "lines");
    const auto orderHandlers = DeleteHandlers(orders_);
    const auto lineHandlers = DeleteHandlers(lines_);

    // The third argument true suspends the four events. Nothing is counted, and the handlers are
    // the same afterwards.
    EXPECT_TRUE(DeleteCascade(&orders_, true, true));

    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(DeleteHandlers(orders_), orderHandlers);
    EXPECT_EQ(DeleteHandlers(lines_), lineHandlers);
    EXPECT_EQ(orders_.RecordCount(), 1);
    EXPECT_EQ(orders_.FieldByName("ORDERNO")->AsString(), "O2");
    EXPECT_EQ(Items(), Texts{"paper"});

    // The first delta entry is the O1 delete. Its nested part for LINES carries two entries of its
    // own, one per detail line.
    const platform::Variant entry = orders_.Delta()[platform::wire::kDeltaEntries][0];
    EXPECT_EQ(entry[platform::wire::kEntryKind].AsInteger(), platform::ukDelete);
    const platform::Variant lineEntries =
        entry[platform::wire::kEntryNested][0][1][platform::wire::kDeltaEntries];
    EXPECT_EQ(lineEntries.HighBound() - lineEntries.LowBound() + 1, 2);
}

// BeforeDelete on the details runs while controls are disabled. The order recorded proves the last
// detail line goes first and the master row last.
TEST_F(CascadeDeleteTest, DetailsGoLastRowFirstWithTheirControlsDisabled) {
    std::vector<std::string> deleted;
    lines_.BeforeDelete = [&](TDataSet* dataSet) {
        EXPECT_TRUE(dataSet->ControlsDisabled());
        deleted.push_back(dataSet->FieldByName("ITEM")->AsString());
    };
    orders_.BeforeDelete = [&](TDataSet* dataSet) {
        deleted.push_back(dataSet->FieldByName("ORDERNO")->AsString());
    };

    // Events are not suspended here, so the BeforeDelete handlers run and record each row.
    DeleteCascade(&orders_, true, false);

    EXPECT_EQ(deleted, (Texts{"ink", "pen", "O1"}));
    EXPECT_FALSE(lines_.ControlsDisabled());
}

// On a nested dataset the second argument decides the extent. False deletes only the current row,
// pen. True empties it and leaves both orders in place.
TEST_F(CascadeDeleteTest, ANestedDataSetLosesAllItsRowsOnlyWithTheNestedFlag) {
    DeleteCascade(&lines_, false, false);
    EXPECT_EQ(Items(), Texts{"ink"});
    DeleteCascade(&lines_, true, false);
    EXPECT_EQ(Items(), Texts{});
    EXPECT_EQ(orders_.RecordCount(), 2);
}

TEST_F(CascadeDeleteTest, AFailureRestoresEventsAndControls) {
    CountDeleteEvents(orders_, "orders");
    CountDeleteEvents(lines_, "lines");
    const auto orderHandlers = DeleteHandlers(orders_);
    const auto lineHandlers = DeleteHandlers(lines_);
    // A read-only detail makes the first detail delete throw EDatabaseError. The master row then
    // stays, and the events and controls are restored on the way out.
    lines_.SetReadOnly(true);

    EXPECT_THROW(DeleteCascade(&orders_, true, true), platform::EDatabaseError);

    EXPECT_EQ(DeleteHandlers(orders_), orderHandlers);
    EXPECT_EQ(DeleteHandlers(lines_), lineHandlers);
    EXPECT_FALSE(lines_.ControlsDisabled());
    EXPECT_EQ(orders_.RecordCount(), 2);
}

// A null dataset returns false at once.
TEST_F(CascadeDeleteTest, NoDataSetIsFalse) {
    EXPECT_FALSE(DeleteCascade(nullptr, true, true));
}

}  // namespace
}  // namespace framework
