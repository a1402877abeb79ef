/*
 * Records, per node id, the property texts last sent to the browser and turns each round of
 * reports into a delta. Report writes a node's changed and dropped properties and marks its id as
 * seen. Finish lists the recorded ids not seen as gone, writes both lists and clears the round.
 */
#include "platform/web/ViewDiff.h"

namespace platform::web {

// A name set again replaces its text where it first stood, so the order follows the first setting
// and no name appears twice.
NodeProps& NodeProps::Raw(std::string_view name, std::string json) {
    for (auto& [key, value] : items_)
        if (key == name) {
            value = std::move(json);
            return *this;
        }
    items_.emplace_back(std::string(name), std::move(json));
    return *this;
}

void ViewDiff::Report(int id, const NodeProps& props) {
    // A node reported twice in one round (a control reached twice) keeps its first report.
    if (!reported_.insert(id).second) return;
    // operator[] makes an empty record for a node not sent before, so every property it reports
    // counts as changed.
    auto& known = sent_[id];
    JsonWriter node;
    node.BeginObject().Key("id").Int(id);
    bool any = false;
    for (const auto& [name, json] : props.Items()) {
        const auto found = known.find(name);
        if (found != known.end() && found->second == json) continue;
        node.Key(name).Raw(json);
        known[name] = json;
        any = true;
    }
    // A property sent before but missing now is written as null and dropped from the record.
    for (auto it = known.begin(); it != known.end();) {
        bool still = false;
        for (const auto& item : props.Items()) still = still || item.first == it->first;
        if (still) {
            ++it;
            continue;
        }
        node.Key(it->first).Null();
        it = known.erase(it);
        any = true;
    }
    node.EndObject();
    // A node with no properties at all has nothing to differ, so it is written every time it is
    // reported; this is how a new, empty node reaches the browser.
    if (any || known.empty()) changed_.push_back(node.Take());
}

bool ViewDiff::Finish(JsonWriter& out) {
    std::vector<int> gone;
    for (auto it = sent_.begin(); it != sent_.end();) {
        if (reported_.contains(it->first)) {
            ++it;
            continue;
        }
        // These ids must be collected before reported_ is cleared, which would otherwise leave
        // every node unseen.
        gone.push_back(it->first);
        it = sent_.erase(it);
    }
    reported_.clear();
    const bool any = !changed_.empty() || !gone.empty();
    out.Key("n").BeginArray();
    for (const std::string& node : changed_) out.Raw(node);
    out.EndArray();
    out.Key("d").BeginArray();
    for (const int id : gone) out.Int(id);
    out.EndArray();
    changed_.clear();
    return any;
}

}  // namespace platform::web
