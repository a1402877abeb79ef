/*
 * Turns the listed classes into packages of texts to translate. CollectPackages makes each class's
 * design instance, reads its design texts and menus, and drops texts the code sets while starting.
 * It then keeps only the texts the class introduces over its parent's instance. Messages are
 * attached to the package of their class, and a package is added for a class that is not listed.
 * Nothing is collected unless the ANSI code page is 936.
 */
#include "tools/langgen/LangPackages.h"

#include "platform/core/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ClassInfo.h"
#include "platform/vcl/Component.h"
#include "tools/langgen/LangClasses.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace tools::langgen {
namespace {

using TextKey = std::pair<std::string, std::string>;  // element, path

// "Items_3": a line of the component's own string list.
bool IsLinePath(const std::string& path) {
    // "Items_3" is true. "Items_" is false, "Items_3a" is false, and "Font.Name_1" is false
    // because of the dot.
    const size_t underscore = path.rfind('_');
    return path.find('.') == std::string::npos && underscore != std::string::npos &&
           underscore + 1 < path.size() &&
           std::all_of(path.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, path.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

struct FreeComponent {
    void operator()(platform::TComponent* component) const {
        platform::Free(component);
        // The application's queued messages are processed after each free, before the next
        // instance is made.
        platform::Application().ProcessMessages();
    }
};

struct Instance {
    std::vector<DesignText> texts;
    std::vector<std::vector<std::string>> menus;
};

// The texts and menus of a new instance; nullopt (with a note) when the class cannot be made.
std::optional<Instance> InstanceTexts(const LanguageClass& type, std::vector<std::string>& problems) {
    const std::string& name = type.type->Name();
    try {
        // The unique_ptr frees the instance even when collection throws, and the catch below also
        // covers a failing create.
        const std::unique_ptr<platform::TComponent, FreeComponent> instance(type.create());
        std::vector<std::string> unnamed;
        std::vector<DesignText> texts = CollectDesignTexts(*instance, unnamed);
        std::erase_if(texts,
                      [](const DesignText& text) { return IsSetWhileStarting(text.element, text.path); });
        for (const std::string& note : unnamed)
            problems.push_back(name + ": " + note + " carries Chinese texts that no language file can reach");
        return Instance{std::move(texts), CollectMenus(*instance)};
    } catch (const std::exception& error) {
        problems.push_back(name + ": cannot be created: " + error.what());
        return std::nullopt;
    }
}

}  // namespace

std::vector<DesignText> IntroducedTexts(const std::string& className, const std::vector<DesignText>& own,
                                        const std::vector<DesignText>* base,
                                        std::vector<std::string>& problems) {
    std::map<TextKey, std::string> inherited;
    if (base)
        for (const DesignText& text : *base) inherited.emplace(TextKey{text.element, text.path}, text.text);

    std::vector<DesignText> introduced;
    std::set<TextKey> ownKeys;
    std::set<std::string> ownElements;
    for (const DesignText& text : own) {
        ownKeys.insert({text.element, text.path});
        ownElements.insert(text.element);
        const auto before = inherited.find({text.element, text.path});
        // A text is introduced when its key is new or its value changed, and either the new text
        // or the ancestor's needs translation. For example, a parent Caption "确定" changed to "OK"
        // is kept, so that this class's file sets "OK" over the ancestor's translation.
        const bool changed = before == inherited.end() || before->second != text.text;
        const bool ancestorTranslates = before != inherited.end() && NeedsTranslation(before->second);
        if (changed && (NeedsTranslation(text.text) || ancestorTranslates)) introduced.push_back(text);
    }
    // A string-list line that the parent translates but that this class's shorter list lacks would
    // be appended by the ancestor's file.
    if (base)
        for (const DesignText& text : *base)
            if (NeedsTranslation(text.text) && IsLinePath(text.path) && ownElements.contains(text.element) &&
                !ownKeys.contains({text.element, text.path}))
                problems.push_back(
                    className + ": " + text.element + "." + text.path +
                    " comes from an ancestor's language file but the list is shorter here; the "
                    "line would be appended");
    return introduced;
}

std::vector<LangPackage> CollectPackages(const std::vector<LangMessage>& messages,
                                         std::vector<std::string>& problems) {
    if (platform::AnsiCodePage() != platform::kCodePageGb) {
        // All design texts are read as code page 936, so nothing is collected under any other code
        // page.
        problems.push_back("design texts are read in code page 936; run with QVR_ACP=936");
        return {};
    }
    std::vector<LangPackage> packages;
    std::map<const platform::ClassInfo*, std::vector<DesignText>> instanceTexts;
    for (const LanguageClass& type : LanguageClasses()) {
        std::optional<Instance> instance = InstanceTexts(type, problems);
        if (!instance) continue;
        const std::string& name = type.type->Name();
        const auto parent = instanceTexts.find(type.type->Parent());
        // A parent that is not listed, or that could not be made, gives no base, so every text
        // that needs translation counts as introduced.
        const std::vector<DesignText>* base = parent == instanceTexts.end() ? nullptr : &parent->second;
        packages.push_back(
            {name, IntroducedTexts(name, instance->texts, base, problems), {}, std::move(instance->menus)});
        // The full texts are stored, not only the introduced ones, so grandchildren are compared
        // with everything their parent shows.
        instanceTexts.emplace(type.type, std::move(instance->texts));
    }
    for (const LangMessage& message : messages) {
        auto package = std::find_if(packages.begin(), packages.end(),
                                    [&](const LangPackage& p) { return p.className == message.package; });
        if (package == packages.end())
            package = packages.insert(packages.end(), {message.package, {}, {}, {}});
        package->messages.push_back(message);
    }
    return packages;
}

}  // namespace tools::langgen
