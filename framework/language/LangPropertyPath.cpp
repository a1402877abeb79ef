#include "framework/language/LangPropertyPath.h"

#include "framework/data/PropertyAccess.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Collection.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/ScopedUpdate.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TreeView.h"

#include <charconv>
#include <optional>
#include <vector>

namespace framework {
namespace {

using platform::SameText;
using platform::TPersistent;

/// One segment of a path: "Items_3" is Items with index 3. A suffix after the last "_" that is no
/// number leaves the name without an index and marks the segment as the end of the walk.
struct PathSegment {
    std::string name;
    std::optional<int> index;
    bool hasSuffix = false;
};

PathSegment ParseSegment(std::string_view text) {
    const std::string_view trimmed = platform::TrimmedView(text);
    const size_t underscore = trimmed.rfind('_');
    if (underscore == std::string_view::npos) return {std::string(trimmed), std::nullopt, false};
    PathSegment segment{std::string(trimmed.substr(0, underscore)), std::nullopt, true};
    const std::string_view digits = trimmed.substr(underscore + 1);
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() && index >= 0)
        segment.index = index;
    return segment;
}

std::vector<PathSegment> ParsePath(std::string_view path) {
    std::vector<PathSegment> segments;
    for (size_t start = 0;;) {
        const size_t dot = path.find('.', start);
        segments.push_back(ParseSegment(path.substr(start, dot - start)));
        if (dot == std::string_view::npos) return segments;
        start = dot + 1;
    }
}

bool CanStepByIndex(const PathSegment& segment) {
    return segment.index && (SameText(segment.name, "Items") || SameText(segment.name, "Columns"));
}

template <class List, class Item>
TPersistent* ItemOrSelf(TPersistent* self, int count, int index, Item (List::*item)(int) const,
                        const List& list) {
    return index < count ? (list.*item)(index) : self;
}

/// Where an accepted "Items_n" or "Columns_n" segment leads from `current`; an index beyond the count
/// stays at `current`. nullptr when the segment names nothing.
TPersistent* StepByIndex(TPersistent* current, const PathSegment& segment) {
    const int index = *segment.index;
    if (auto* collection = dynamic_cast<platform::TCollection*>(current))
        return ItemOrSelf(current, collection->Count(), index, &platform::TCollection::Items, *collection);
    if (auto* listView = dynamic_cast<platform::TCustomListView*>(current)) {
        if (SameText(segment.name, "Columns"))
            return ItemOrSelf(current, listView->Columns()->Count(), index, &platform::TListColumns::Items,
                              *listView->Columns());
        return ItemOrSelf(current, listView->Items()->Count(), index, &platform::TListItems::Item,
                          *listView->Items());
    }
    if (auto* treeView = dynamic_cast<platform::TCustomTreeView*>(current);
        treeView && SameText(segment.name, "Items"))
        return ItemOrSelf(current, treeView->Items()->Count(), index, &platform::TTreeNodes::Item,
                          *treeView->Items());
    if (dynamic_cast<platform::TListItems*>(current)) return current;
    return GetObjectProperty(current, segment.name);
}

/// Lines a language file may add to a string list by naming a line beyond its end: no list of a
/// form comes near, and "Items_99999999" must not allocate a hundred million lines.
constexpr int kMaxPaddedLines = 4096;

/// Line `index` of a string list, padding the list with empty lines up to it; an index beyond the
/// list and beyond kMaxPaddedLines is ignored.
void StoreLine(platform::TStrings& lines, int index, const std::string& value) {
    if (index >= lines.Count() && index >= kMaxPaddedLines) return;
    const platform::ScopedUpdate<platform::TStrings> update(lines);
    while (lines.Count() <= index) lines.Add("");
    lines.SetStrings(index, value);
}

void StoreValue(TPersistent* target, const PathSegment& property, const std::string& value) {
    if (auto* lines = dynamic_cast<platform::TStrings*>(target)) {
        if (property.index) StoreLine(*lines, *property.index, value);
    } else if (auto* item = dynamic_cast<platform::TListItem*>(target);
               item && SameText(property.name, "Caption")) {
        item->SetCaption(value);
    } else if (auto* node = dynamic_cast<platform::TTreeNode*>(target);
               node && SameText(property.name, "Text")) {
        node->SetText(value);
    } else {
        SetPropertyByPath(target, property.name, value);
    }
}

}  // namespace

void SetPropertyByPath(platform::TObject* object, std::string_view path, const std::string& text) {
    const size_t dot = path.find('.');
    if (dot != std::string_view::npos) {
        SetPropertyByPath(GetObjectProperty(object, path.substr(0, dot)), path.substr(dot + 1), text);
        return;
    }
    // The registry resolves colour and cursor identifiers and ignores blanks around ordinal texts.
    try {
        platform::SetPropValue(object, path, platform::Variant(text));
    } catch (const platform::Exception&) {
    }
}

void ApplyLanguagePath(TPersistent* component, std::string_view path, const std::string& value) {
    const std::vector<PathSegment> segments = ParsePath(path);
    TPersistent* current = component;
    bool leftComponent = false;
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        const PathSegment& segment = segments[i];
        if (segment.hasSuffix && !CanStepByIndex(segment)) {
            // The walk ends here and this segment names the property.
            StoreValue(current, {segment.name, std::nullopt, false}, value);
            return;
        }
        current =
            segment.hasSuffix ? StepByIndex(current, segment) : GetObjectProperty(current, segment.name);
        if (!current) return;
        leftComponent = true;
    }
    const PathSegment& last = segments.back();
    if (!leftComponent && last.index) {
        current = GetObjectProperty(current, last.name);
        if (!current) return;
    }
    StoreValue(current, last, value);
}

}  // namespace framework
