#include "framework/language/LangRead.h"

#include "framework/language/LangPropertyPath.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/wwDBComboBox.h"

#include <vector>

namespace framework {

TComponentRead::TComponentRead(platform::TComponent* component, platform::XmlNode element)
    : component_(component), element_(element) {}

void TComponentRead::ReadAttribute(int position) {
    const std::vector<platform::XmlAttribute> attributes = element_.Attributes();
    if (position >= 0 && position < static_cast<int>(attributes.size())) ApplyAttribute(attributes[position]);
}

void TComponentRead::ReadAttribute(std::string_view name) {
    if (const auto value = element_.GetAttribute(name)) ApplyAttribute({std::string(name), *value});
}

void TComponentRead::ReadAll() {
    for (const platform::XmlAttribute& attribute : element_.Attributes()) ApplyAttribute(attribute);
}

void TComponentRead::ApplyAttribute(const platform::XmlAttribute& attribute) {
    ApplyLanguagePath(component_, attribute.name, attribute.value);
}

template <class ComboBox>
void TItemIndexKeepingRead<ComboBox>::ReadAll() {
    auto* comboBox = static_cast<ComboBox*>(GetComponent());
    const int32_t itemIndex = comboBox->ItemIndex();
    TComponentRead::ReadAll();
    comboBox->SetItemIndex(itemIndex);
}

template class TItemIndexKeepingRead<platform::TCustomComboBox>;
template class TItemIndexKeepingRead<platform::TwwDBCustomComboBox>;

std::unique_ptr<ILangRead> TReaderFactory::CreateReader(platform::TComponent* component,
                                                        platform::XmlNode element) {
    if (dynamic_cast<platform::TwwDBCustomComboBox*>(component))
        return std::make_unique<TwwDBCustomComboBoxRead>(component, element);
    if (dynamic_cast<platform::TCustomComboBox*>(component))
        return std::make_unique<TCustomComboBoxRead>(component, element);
    return std::make_unique<TComponentRead>(component, element);
}

}  // namespace framework
