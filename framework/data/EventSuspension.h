#pragma once
// Event suspension while the framework moves through or changes rows itself: the handlers are saved
// and cleared, and the guard puts them back when it ends, also when an error ends the work early.
//
//     const auto suspended = SuspendDataSetEvents(cdsMain);
//     cdsMain->Last();                                     // no scroll handler runs
//
// Handlers go back exactly as they were, unassigned ones included. Names match ignoring case.

#include "platform/vcl/Method.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
class TDataSource;
class TObject;
}  // namespace platform

namespace framework {

class EventSuspension {
  public:
    /// Holds nothing yet.
    EventSuspension() = default;
    EventSuspension(EventSuspension&& other) noexcept;
    EventSuspension& operator=(EventSuspension&&) = delete;
    EventSuspension(const EventSuspension&) = delete;
    EventSuspension& operator=(const EventSuspension&) = delete;
    ~EventSuspension() { Restore(); }

    /// Saves and clears each named event that `object` has; names it does not have are passed over.
    void Suspend(platform::TObject* object, std::span<const std::string_view> names);
    /// Puts every saved handler back now; the guard holds nothing afterwards.
    void Restore() noexcept;

  private:
    struct SavedEvent {
        platform::TObject* object;
        std::string name;
        platform::TMethod handler;
    };

    std::vector<SavedEvent> saved_;
};

/// The named events of `object` (of any class: datasets, data sources, fields).
[[nodiscard]] EventSuspension SuspendNamedEvents(platform::TObject* object,
                                                 std::initializer_list<std::string_view> names);
/// AfterEdit, AfterInsert, AfterOpen, AfterPost, BeforeEdit, BeforeInsert, BeforeOpen, BeforePost,
/// BeforeScroll and AfterScroll.
[[nodiscard]] EventSuspension SuspendDataSetEvents(platform::TDataSet* dataSet);
/// The data source's dataset's events as above, plus the data source's OnDataChange and OnStateChange.
[[nodiscard]] EventSuspension SuspendDataSourceEvents(platform::TDataSource* dataSource);

}  // namespace framework
