/*
 * Walks an ownership tree depth first, applying to each component the element named after it. The
 * factory makes a fresh reader for each element, and the load events are called around each
 * application. Forms and data modules first get the document's root element, then their own
 * element.
 */
#include "framework/language/LangReader.h"

#include "framework/language/LangRead.h"
#include "framework/language/LangXPath.h"
#include "platform/core/AnsiString.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Strings.h"

#include <algorithm>

namespace framework {

TLangReader::TLangReader(std::shared_ptr<const platform::XmlDocument> document,
                         const platform::TStrings& excluded, TLoadComponentEvent beforeLoad,
                         TLoadComponentEvent afterLoad, unsigned textCodePage)
    : document_(std::move(document)),
      beforeLoad_(std::move(beforeLoad)),
      afterLoad_(std::move(afterLoad)),
      textCodePage_(textCodePage) {
    // The names are copied trimmed, so later edits to the source list reach this reader only
    // through SetExcluded.
    SetExcluded(excluded);
}

void TLangReader::SetExcluded(const platform::TStrings& excluded) {
    excluded_.clear();
    for (int i = 0; i < excluded.Count(); ++i) excluded_.push_back(platform::Trim(excluded[i]));
}

// A case-insensitive linear scan; the stored names are trimmed, but the looked-up name is not.
bool TLangReader::IsExcluded(const std::string& name) const {
    return std::any_of(excluded_.begin(), excluded_.end(),
                       [&](const std::string& excluded) { return platform::SameText(excluded, name); });
}

void TLangReader::Apply(platform::TComponent* component, platform::XmlNode element) const {
    // An exception from the reader skips afterLoad_ for this component and stops the walk.
    beforeLoad_(component, element);
    TReaderFactory::CreateReader(component, element, textCodePage_)->ReadAll();
    afterLoad_(component, element);
}

void TLangReader::ReadComponent(platform::TComponent* component) {
    // The root element goes first, so the component's own element, applied next, wins where both
    // set the same property.
    const bool isRoot = component->InheritsFrom("TCustomForm") || component->InheritsFrom("TDataModule");
    if (const platform::XmlNode root = document_->DocumentElement(); isRoot && root) Apply(component, root);

    const std::string& name = component->Name();
    if (!name.empty() && !IsExcluded(name)) {
        const std::string xpath = ElementXPath(name);
        // A name that is no identifier gets an empty expression and selects nothing.
        if (const platform::XmlNode element =
                xpath.empty() ? platform::XmlNode() : document_->SelectSingleNode(xpath))
            Apply(component, element);
    }
    // Owned components are visited even when this one was excluded or had no element.
    for (int i = 0; i < component->ComponentCount(); ++i) ReadComponent(component->Components(i));
}

}  // namespace framework
