/*
 * Connects one dataset to a list of data links. The dataset calls DataEvent. DataEvent either
 * recomputes the cached state through UpdateState or passes the event to every link and then
 * raises the matching handler. UpdateState runs whenever the dataset, Enabled or the dataset's own
 * state changes, and links hear deUpdateState before OnStateChange fires. Links join and leave
 * through AddLink and RemoveLink. A free notification clears the dataset pointer when the dataset
 * goes away first.
 */
#include "platform/db/DataSource.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {

QVR_PUBLISHED(TDataSource, p) {
    p.Object("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    p.Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled);
    p.Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit);
    p.Event("OnDataChange", &TDataSource::OnDataChange);
    p.Event("OnStateChange", &TDataSource::OnStateChange);
    p.Event("OnUpdateData", &TDataSource::OnUpdateData);
}

QVR_PUBLISHED(TwwDataSource, p) {}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
    // Destroying comes before detaching, so the UpdateState run by SetDataSet(nullptr) can see
    // csDestroying: links are still told, but no handler is raised.
    Destroying();
    SetDataSet(nullptr);
    while (!links_.empty()) links_.back()->SetDataSource(nullptr);
}

// The old dataset is detached and its free notification dropped before the pointer changes, so
// UpdateState reads the new dataset's state. For example, clearing a browsing dataset moves the
// state from dsBrowse to dsInactive.
void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) {
        dataSet_->DetachDataSource(this);
        RemoveFreeNotification(dataSet_);
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->AttachDataSource(this);
        dataSet_->FreeNotification(this);
    }
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    UpdateState();
}

void TDataSource::Edit() {
    // state_ is dsBrowse only while a dataset is set, so dataSet_ is not null here. A dataset
    // already in dsEdit or dsInsert is left alone.
    if (autoEdit_ && state_ == dsBrowse) dataSet_->Edit();
}

void TDataSource::UpdateState() {
    // A disabled source reports dsInactive even when its dataset is in dsEdit.
    const TDataSetState state = enabled_ && dataSet_ ? dataSet_->State() : dsInactive;
    if (state == state_) return;
    const TDataSetState prior = state_;
    state_ = state;
    NotifyLinks(deUpdateState, nullptr);
    if (ComponentState().Contains(csDestroying)) return;
    OnStateChange(this);
    // Leaving dsInactive, whether by opening or enabling, also raises OnDataChange with no field,
    // so handlers load the current record.
    if (prior == dsInactive) OnDataChange(this, nullptr);
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    // While the state is inactive, because of no dataset or Enabled false, only deUpdateState gets
    // through.
    if (state_ == dsInactive) return;
    NotifyLinks(event, field);
    switch (event) {
        case deFieldChange:
            OnDataChange(this, field);
            break;
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            OnDataChange(this, nullptr);
            break;
        case deUpdateRecord:
            OnUpdateData(this);
            break;
        // Events such as deCheckBrowseMode or deFocusControl reach the links but raise no handler.
        default:
            break;
    }
}

void TDataSource::AddLink(TDataLink* link) {
    // Adding a link twice keeps a single entry.
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
    std::erase(links_, link);
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field) {
    // A link's handler may unlink links, itself or others: each is told only while it is still
    // linked. Links keep their order (new ones come last), so each is looked for from where the one
    // before it was found, and in the whole list only when it is not there (unlinked, or linked anew).
    const std::vector<TDataLink*> links = links_;
    size_t next = 0;
    for (TDataLink* link : links) {
        // min keeps the start inside the list after handlers removed links. With links [A,B,C], if
        // A's handler unlinks B, neither search finds B, so B is skipped. C is then found at index
        // 1.
        auto found = std::find(links_.begin() + static_cast<std::ptrdiff_t>(std::min(next, links_.size())),
                               links_.end(), link);
        if (found == links_.end()) found = std::find(links_.begin(), links_.end(), link);
        if (found == links_.end()) continue;
        next = static_cast<size_t>(found - links_.begin()) + 1;
        link->DataEvent(event, field);
    }
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The dataset is being destroyed, so the pointer is only cleared; DetachDataSource is not
    // called.
    if (operation == opRemove && component == dataSet_) {
        dataSet_ = nullptr;
        UpdateState();
    }
}

}  // namespace platform
