#pragma once
// What the browser already has: the properties last sent for every node (a form, a control, a
// hint window), so that an update carries only the nodes that are new, the properties that
// changed and the nodes that went. A round reports every node that shows now; those not reported
// are gone.

#include "platform/web/Json.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::web {

/// A node's properties as JSON texts by name, in the order they were set.
class NodeProps {
  public:
    NodeProps& Raw(std::string_view name, std::string json);
    NodeProps& Str(std::string_view name, std::string_view utf8) { return Raw(name, JsonString(utf8)); }
    NodeProps& Int(std::string_view name, int64_t value) { return Raw(name, std::to_string(value)); }
    NodeProps& Bool(std::string_view name, bool value) { return Raw(name, value ? "true" : "false"); }
    /// A colour or other text that may be empty: null then.
    NodeProps& OptStr(std::string_view name, std::string_view utf8) {
        return Raw(name, utf8.empty() ? "null" : JsonString(utf8));
    }

    const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }

  private:
    std::vector<std::pair<std::string, std::string>> items_;
};

class ViewDiff {
  public:
    /// The node as it is now; what differs from what was sent goes into this round's update.
    void Report(int id, const NodeProps& props);
    /// Ends the round: writes members "n" (the nodes, new ones whole, known ones with their changed
    /// properties, a property that went as null) and "d" (ids gone) into an open object, and
    /// answers whether there was anything to write.
    bool Finish(JsonWriter& out);
    /// The browser starts afresh (a reload): the next round sends every node whole.
    void Reset() { sent_.clear(); }
    /// Whether a node was sent and not yet gone.
    bool Knows(int id) const { return sent_.contains(id); }

  private:
    std::map<int, std::map<std::string, std::string, std::less<>>> sent_;
    std::set<int> reported_;
    std::vector<std::string> changed_;
};

}  // namespace platform::web
