#pragma once
// Applies a language file to a component tree: the root element to a form or data module, each
// component's element (found by the component's name) to the component, then the same for every
// component it owns.

#include "platform/vcl/Event.h"
#include "platform/xml/XmlDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class TComponent;
class TStrings;
}  // namespace platform

namespace framework {

/// procedure (xComponent: TComponent; xComponentNode: element), around applying one element.
using TLoadComponentEvent = platform::Event<"TLoadComponentEvent", platform::TComponent*, platform::XmlNode>;

class TLangReader {
  public:
    /// `excluded` names components that keep their texts (compared ignoring case and blanks around).
    /// `textCodePage`: the interface's code page the texts are stored in (see TComponentRead).
    TLangReader(std::shared_ptr<const platform::XmlDocument> document, const platform::TStrings& excluded,
                TLoadComponentEvent beforeLoad, TLoadComponentEvent afterLoad, unsigned textCodePage = 0);
    virtual ~TLangReader() = default;
    TLangReader(const TLangReader&) = delete;
    TLangReader& operator=(const TLangReader&) = delete;

    /// Translates `component` and everything it owns, in ownership order. An excluded component is
    /// skipped, the components it owns are not.
    virtual void ReadComponent(platform::TComponent* component);

    /// Replaces the copy of the exclusion list.
    void SetExcluded(const platform::TStrings& excluded);

  private:
    bool IsExcluded(const std::string& name) const;
    void Apply(platform::TComponent* component, platform::XmlNode element) const;

    std::shared_ptr<const platform::XmlDocument> document_;
    std::vector<std::string> excluded_;
    TLoadComponentEvent beforeLoad_;
    TLoadComponentEvent afterLoad_;
    unsigned textCodePage_;
};

}  // namespace framework
