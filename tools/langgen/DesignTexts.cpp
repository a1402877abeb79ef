#include "tools/langgen/DesignTexts.h"

#include "framework/data/RadicalCD.h"
#include "framework/query/QvUserIntl.h"
#include "platform/core/CodePage.h"
#include "platform/vcl/Collection.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tools::langgen {
namespace {

using platform::PropInfo;
using platform::TObject;
using platform::TPersistent;

// String properties that show text. "Text" of a component is its data, so only collection items
// (status panels) contribute theirs.
constexpr std::array<std::string_view, 5> kTextProperties = {"Caption", "Hint", "ButtonHint", "DisplayLabel",
                                                             "SimpleText"};
constexpr std::string_view kItemTextProperty = "Text";
// Sub-objects deeper than this (a column's title's font, ...) hold no texts.
constexpr int kMaxDepth = 3;

bool IsStringKind(platform::TTypeKind kind) {
    return kind == platform::tkString || kind == platform::tkLString || kind == platform::tkWString;
}

// Besides the usual names, any caption-typed property but a component's Text shows text (the locate
// window's captions and messages in its TQvUserIntl).
bool IsTextProperty(const PropInfo& property, bool collectionItem) {
    if (property.name == kItemTextProperty) return collectionItem;
    return std::find(kTextProperties.begin(), kTextProperties.end(), property.name) !=
               kTextProperties.end() ||
           property.type == &platform::CaptionType();
}

// Design texts are GB; the language files are UTF-8.
std::string Utf8OfDesign(const std::string& gb) {
    return platform::WideToUtf8(platform::MultiByteToWide(platform::kCodePageGb, gb).value_or(u""));
}

// A form or data module: it has language files of its own.
bool IsLanguageRoot(const platform::TComponent& component) {
    return component.InheritsFrom(platform::TCustomForm::StaticClass()) ||
           component.InheritsFrom(framework::TdmRadical::StaticClass()) ||
           component.InheritsFrom("TDataModule");
}

class Collector {
  public:
    Collector(std::vector<DesignText>& texts, std::vector<std::string>& unnamed)
        : texts_(texts), unnamed_(unnamed) {}

    void Root(const platform::TComponent& root) {
        Object(root, "", "", 0, false);
        // Only what the form owns: the parts of a component (a labelled edit's label, its button) show
        // what that component's own properties say, and their names repeat from component to component.
        for (int i = 0; i < root.ComponentCount(); ++i) {
            const platform::TComponent& component = *root.Components(i);
            if (!IsLanguageRoot(component)) Component(component, root);
        }
    }

  private:
    void Component(const platform::TComponent& component, const platform::TComponent& root) {
        const size_t before = texts_.size();
        Object(component, component.Name(), "", 0, false);
        if (component.InheritsFrom(framework::TQvUserIntl::StaticClass()))
            for (auto text = texts_.begin() + static_cast<std::ptrdiff_t>(before); text != texts_.end();
                 ++text)
                text->convertedWhenShown = true;
        if (!component.Name().empty()) return;
        // Nothing can address it: keep only a note when it would have needed a translation.
        const bool chinese = std::any_of(texts_.begin() + static_cast<std::ptrdiff_t>(before), texts_.end(),
                                         [](const DesignText& text) { return NeedsTranslation(text.text); });
        texts_.resize(before);
        if (chinese) unnamed_.push_back("an unnamed " + component.ClassName() + " of " + root.ClassName());
    }

    void Object(const TObject& object, const std::string& element, const std::string& prefix, int depth,
                bool collectionItem) {
        for (const PropInfo* property : platform::GetPropList(&object)) {
            if (!property->type) continue;
            if (IsStringKind(property->type->kind)) {
                if (IsTextProperty(*property, collectionItem))
                    Add(element, prefix + property->name,
                        platform::GetPropValue(&object, property->name).ToStr());
            } else if (property->type->kind == platform::tkClass && depth < kMaxDepth) {
                SubObject(platform::GetObjectProp(&object, property->name), element, prefix + property->name,
                          depth, prefix.empty());
            }
        }
    }

    // Only objects that belong to their owner: references to other components are theirs to carry.
    void SubObject(const TPersistent* object, const std::string& element, const std::string& path, int depth,
                   bool componentLevel) {
        if (!object || dynamic_cast<const platform::TComponent*>(object)) return;
        if (const auto* strings = dynamic_cast<const platform::TStrings*>(object)) {
            // The reader reaches a line only as "Name_n" of the component's own string list.
            if (componentLevel)
                for (int line = 0; line < strings->Count(); ++line)
                    Add(element, path + "_" + std::to_string(line), (*strings)[line]);
        } else if (const auto* collection = dynamic_cast<const platform::TCollection*>(object)) {
            for (int item = 0; item < collection->Count(); ++item)
                Object(*collection->Items(item), element, path + ".Items_" + std::to_string(item) + ".",
                       depth + 1, true);
        } else {
            Object(*object, element, path + ".", depth + 1, false);
        }
    }

    void Add(const std::string& element, std::string path, const std::string& design) {
        texts_.push_back({element, std::move(path), Utf8OfDesign(design)});
    }

    std::vector<DesignText>& texts_;
    std::vector<std::string>& unnamed_;
};

void AddMenu(const platform::TMenuItem& parent, std::vector<std::vector<std::string>>& menus) {
    if (parent.Count() == 0) return;
    std::vector<std::string>& captions = menus.emplace_back();
    for (int i = 0; i < parent.Count(); ++i) captions.push_back(Utf8OfDesign(parent.Items(i)->Caption()));
    for (int i = 0; i < parent.Count(); ++i) AddMenu(*parent.Items(i), menus);
}

}  // namespace

std::vector<std::vector<std::string>> CollectMenus(const platform::TComponent& root) {
    std::vector<std::vector<std::string>> menus;
    for (int i = 0; i < root.ComponentCount(); ++i)
        if (const auto* menu = dynamic_cast<const platform::TMenu*>(root.Components(i)))
            AddMenu(*menu->Items(), menus);
    return menus;
}

bool NeedsTranslation(const std::string& utf8) {
    return std::any_of(utf8.begin(), utf8.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::vector<DesignText> CollectDesignTexts(const platform::TComponent& root,
                                           std::vector<std::string>& unnamed) {
    std::vector<DesignText> texts;
    Collector(texts, unnamed).Root(root);
    return texts;
}

}  // namespace tools::langgen
