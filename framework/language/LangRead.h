#pragma once
// Readers that apply one element of a language file to one component: every attribute of the element
// sets the property its name leads to (see LangPropertyPath.h).

#include "platform/xml/XmlNode.h"

#include <memory>
#include <string_view>

namespace platform {
class TComponent;
class TCustomComboBox;
class TwwDBCustomComboBox;
}  // namespace platform

namespace framework {

/// Applies an element to a component.
class ILangRead {
  public:
    virtual ~ILangRead() = default;
    virtual platform::TComponent* GetComponent() const = 0;
    virtual platform::XmlNode GetNode() const = 0;
    virtual void SetComponent(platform::TComponent* component) = 0;
    virtual void SetNode(platform::XmlNode node) = 0;
    /// Applies the attribute at that position, or of that name, when there is one.
    virtual void ReadAttribute(int position) = 0;
    virtual void ReadAttribute(std::string_view name) = 0;
    /// Applies every attribute in document order.
    virtual void ReadAll() = 0;
};

/// The reader of any component.
class TComponentRead : public ILangRead {
  public:
    TComponentRead(platform::TComponent* component, platform::XmlNode element);

    platform::TComponent* GetComponent() const override { return component_; }
    platform::XmlNode GetNode() const override { return element_; }
    void SetComponent(platform::TComponent* component) override { component_ = component; }
    void SetNode(platform::XmlNode node) override { element_ = node; }
    void ReadAttribute(int position) override;
    void ReadAttribute(std::string_view name) override;
    void ReadAll() override;

    /// The interface's code page: with 936 or 950 the file's texts are stored in that code page, with
    /// 0 (and any other code page) in the process code page.
    void SetTextCodePage(unsigned codePage) { textCodePage_ = codePage; }

  protected:
    /// Stores one attribute's text by its property path.
    virtual void ApplyAttribute(const platform::XmlAttribute& attribute);

  private:
    /// The code page the file's texts are read in.
    unsigned TextCodePage() const;

    platform::TComponent* component_;
    platform::XmlNode element_;
    unsigned textCodePage_ = 0;
};

/// A combo box reader: translating the items must not lose the selected item.
template <class ComboBox>
class TItemIndexKeepingRead : public TComponentRead {
  public:
    using TComponentRead::TComponentRead;
    void ReadAll() override;
};

class TCustomComboBoxRead final : public TItemIndexKeepingRead<platform::TCustomComboBox> {
  public:
    using TItemIndexKeepingRead::TItemIndexKeepingRead;
};

/// The same for the grid package's data-aware combo box.
class TwwDBCustomComboBoxRead final : public TItemIndexKeepingRead<platform::TwwDBCustomComboBox> {
  public:
    using TItemIndexKeepingRead::TItemIndexKeepingRead;
};

/// Picks the reader class for a component.
class TReaderFactory {
  public:
    static std::unique_ptr<ILangRead> CreateReader(platform::TComponent* component, platform::XmlNode element,
                                                   unsigned textCodePage = 0);
};

}  // namespace framework
