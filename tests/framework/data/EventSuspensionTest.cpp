// Event suspension: the events named go silent while the guard lives and come back exactly as they
// were, unassigned ones included, also when the work in between fails.
#include "framework/data/EventSuspension.h"

#include "framework/data/PropertyAccess.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "tests/platform/db/DbTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace framework {
namespace {

using platform::TDataSet;
using platform::TMethod;

// The ten dataset events SuspendDataSetEvents must silence; BeforeDelete is not among them.
const std::vector<std::string> kTenEvents{"AfterEdit",    "AfterInsert",  "AfterOpen",  "AfterPost",
                                          "BeforeEdit",   "BeforeInsert", "BeforeOpen", "BeforePost",
                                          "BeforeScroll", "AfterScroll"};

/// Handlers on some of a dataset's events (every other one of the ten stays unassigned, so that
/// restoring must also keep events empty), each counting its calls by name.
class EventSuspensionTest : public ::testing::Test {
  protected:
    // Gets two rows, then handlers on the even-indexed names only: AfterEdit, AfterOpen,
    // BeforeEdit, BeforeOpen and BeforeScroll.
    EventSuspensionTest() : dataSet_(dbtest::MakeLocalDataSet()) {
        dataSet_->CreateDataSet();
        dbtest::AppendRows(*dataSet_, {{"A", "one", 1}, {"B", "two", 2}});
        for (size_t i = 0; i < kTenEvents.size(); i += 2) Count(dataSet_.get(), kTenEvents[i]);
        // BeforeDelete lies outside the ten, so the tests can see that such events keep firing.
        Count(dataSet_.get(), "BeforeDelete");  // not one of the ten
    }

    // Assigns a counting handler through the name-based setter; the method carries the event name,
    // which Code() later reads back.
    void Count(platform::TObject* object, const std::string& event) {
        SetEventByName(object, event,
                       platform::MakeMethod(object, event, [this, event](TDataSet*) { ++calls_[event]; }));
    }

    // Takes the handlers by name, empty ones included, so comparing two such maps shows whether
    // each event was restored.
    std::map<std::string, TMethod> Handlers(const platform::TObject* object,
                                            const std::vector<std::string>& names) {
        std::map<std::string, TMethod> handlers;
        for (const auto& name : names) handlers[name] = GetEventByName(object, name);
        return handlers;
    }

    /// Moves, edits and deletes, which fire every dataset event there is.
    void Exercise() {
        dataSet_->Last();
        dataSet_->First();
        dataSet_->Edit();
        dataSet_->Post();
        // Insert followed by Cancel leaves both rows in place, so Delete still has a row to
        // remove.
        dataSet_->Insert();
        dataSet_->Cancel();
        dataSet_->Delete();
    }

    std::unique_ptr<platform::TClientDataSet> dataSet_;
    std::map<std::string, int> calls_;
};

TEST_F(EventSuspensionTest, TheTenDataSetEventsGoSilentAndComeBackAsTheyWere) {
    const auto before = Handlers(dataSet_.get(), kTenEvents);
    {
        // The guard lives until the closing brace, where it restores the handlers.
        const auto suspended = SuspendDataSetEvents(dataSet_.get());
        for (const auto& name : kTenEvents) EXPECT_FALSE(GetEventByName(dataSet_.get(), name)) << name;
        Exercise();
        // BeforeDelete fired once because it is outside the ten; nothing else fired.
        EXPECT_EQ(calls_, (std::map<std::string, int>{{"BeforeDelete", 1}}));
    }
    EXPECT_EQ(Handlers(dataSet_.get(), kTenEvents), before);
    Exercise();
    // BeforeScroll fires again once its handler is back.
    EXPECT_GT(calls_["BeforeScroll"], 0);
}

TEST_F(EventSuspensionTest, HandlersComeBackWhenTheWorkFails) {
    const auto before = Handlers(dataSet_.get(), kTenEvents);
    try {
        const auto suspended = SuspendDataSetEvents(dataSet_.get());
        // Abort throws EAbort, so the guard is destroyed during unwinding, before the catch runs.
        platform::Abort();
    } catch (const platform::EAbort&) {
    }
    EXPECT_EQ(Handlers(dataSet_.get(), kTenEvents), before);
}

TEST_F(EventSuspensionTest, NamedEventsPassOverNamesTheObjectLacks) {
    {
        // Names match in any letter case, as beforedelete shows, and a name the object lacks, such
        // as OnNothing, is skipped without error.
        const auto suspended =
            SuspendNamedEvents(dataSet_.get(), {"beforedelete", "OnNothing", "AfterInsert"});
        EXPECT_FALSE(dataSet_->BeforeDelete);
        EXPECT_TRUE(dataSet_->BeforeScroll);  // not named
        Exercise();
        EXPECT_EQ(calls_.count("BeforeDelete"), 0u);
    }
    // The same handler is back, known by the code name it was created with.
    EXPECT_EQ(GetEventByName(dataSet_.get(), "BeforeDelete").Code(), "BeforeDelete");
    EXPECT_FALSE(dataSet_->AfterInsert);  // was unassigned and stays so
}

TEST_F(EventSuspensionTest, DataSourceEventsIncludeItsDataSets) {
    platform::TDataSource source(nullptr);
    source.SetDataSet(dataSet_.get());
    int changes = 0;
    source.OnDataChange = [&](platform::TObject*, platform::TField*) { ++changes; };
    {
        // Silences the source's own events along with those of its dataset.
        const auto suspended = SuspendDataSourceEvents(&source);
        EXPECT_FALSE(source.OnDataChange);
        EXPECT_FALSE(source.OnStateChange);
        Exercise();
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(calls_.count("BeforeScroll"), 0u);
    }
    // OnDataChange returns, while OnStateChange stays empty as it was before.
    EXPECT_TRUE(source.OnDataChange);
    EXPECT_FALSE(source.OnStateChange);
    dataSet_->First();
    EXPECT_GT(changes, 0);
    // First fires BeforeScroll exactly once, so none were counted while suspended.
    EXPECT_EQ(calls_["BeforeScroll"], 1);
}

TEST_F(EventSuspensionTest, AMovedGuardRestoresOnce) {
    const auto before = Handlers(dataSet_.get(), kTenEvents);
    auto first = SuspendDataSetEvents(dataSet_.get());
    {
        // Moving hands the held handlers to second; first holds nothing after that, so Restore on
        // it changes nothing.
        const EventSuspension second(std::move(first));
        first.Restore();  // holds nothing any more
        // Still suspended, because first's Restore did nothing.
        EXPECT_FALSE(dataSet_->BeforeScroll);
    }
    // second restored the handlers once, when it left its scope.
    EXPECT_EQ(Handlers(dataSet_.get(), kTenEvents), before);
}

}  // namespace
}  // namespace framework
