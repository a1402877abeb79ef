/*
 * Saves and clears event handlers on datasets, data sources or any object with published method
 * properties, and puts them back when the guard ends. Suspend appends to one list, so a single
 * guard can hold handlers from several objects, as SuspendDataSourceEvents does with the dataset
 * and then its data source. Restore writes every entry back and empties the list. The factory
 * functions return the guard by move, and the moved-from guard is emptied so that only one
 * destructor restores.
 */
#include "framework/data/EventSuspension.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Properties.h"

#include <array>

namespace framework {

namespace {

constexpr std::array<std::string_view, 10> kDataSetEvents{
    "AfterEdit",    "AfterInsert", "AfterOpen",  "AfterPost",    "BeforeEdit",
    "BeforeInsert", "BeforeOpen",  "BeforePost", "BeforeScroll", "AfterScroll"};
constexpr std::array<std::string_view, 2> kDataSourceEvents{"OnDataChange", "OnStateChange"};

}  // namespace

EventSuspension::EventSuspension(EventSuspension&& other) noexcept : saved_(std::move(other.saved_)) {
    // A moved-from vector is left in an unspecified state; clearing it keeps the source's
    // destructor from writing handlers back a second time.
    other.saved_.clear();
}

void EventSuspension::Suspend(platform::TObject* object, std::span<const std::string_view> names) {
    // Read every handler before clearing any: a name of another property kind raises, and then
    // nothing has changed yet.
    const size_t first = saved_.size();
    // Names the object does not publish are skipped, so one name list serves classes that lack
    // some of the events.
    for (std::string_view name : names)
        if (platform::IsPublishedProp(object, name))
            saved_.push_back({object, std::string(name), platform::GetMethodProp(object, name)});
    // Starting at `first` clears only the handlers this call saved, leaving entries from earlier
    // calls on other objects as they are.
    for (size_t i = first; i < saved_.size(); ++i)
        platform::SetMethodProp(saved_[i].object, saved_[i].name, platform::TMethod());
}

void EventSuspension::Restore() noexcept {
    // Each handler goes back into the event it was taken from, so it always fits.
    for (const SavedEvent& event : saved_) platform::SetMethodProp(event.object, event.name, event.handler);
    // An emptied list makes a second Restore, such as the destructor after an explicit call, do
    // nothing.
    saved_.clear();
}

EventSuspension SuspendNamedEvents(platform::TObject* object, std::initializer_list<std::string_view> names) {
    EventSuspension suspension;
    suspension.Suspend(object, std::span(names.begin(), names.size()));
    return suspension;
}

EventSuspension SuspendDataSetEvents(platform::TDataSet* dataSet) {
    EventSuspension suspension;
    suspension.Suspend(dataSet, kDataSetEvents);
    return suspension;
}

EventSuspension SuspendDataSourceEvents(platform::TDataSource* dataSource) {
    EventSuspension suspension;
    // A null data source yields an empty guard that restores nothing.
    if (!dataSource) return suspension;
    suspension.Suspend(dataSource->DataSet(), kDataSetEvents);
    suspension.Suspend(dataSource, kDataSourceEvents);
    return suspension;
}

}  // namespace framework
