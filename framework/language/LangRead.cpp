/*
 * Applies a language-file element's attributes to one component through ApplyLanguagePath. Texts
 * are read in the interface's code page when it is GB or BIG5, and in the process code page
 * otherwise. TReaderFactory picks the reader by the component's class and hands it the code page
 * before returning it. The combo box readers restore the selected index after a full read, so
 * translating the items keeps the selection.
 */
#include "framework/language/LangRead.h"

#include "framework/language/LangPropertyPath.h"
#include "platform/core/CodePage.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/wwDBComboBox.h"

#include <vector>

namespace framework {

TComponentRead::TComponentRead(platform::TComponent* component, platform::XmlNode element)
    : component_(component), element_(element) {}

// The attributes are fetched anew on each call; a negative or too large position applies nothing.
void TComponentRead::ReadAttribute(int position) {
    const std::vector<platform::XmlAttribute> attributes = element_.Attributes(TextCodePage());
    if (position >= 0 && position < static_cast<int>(attributes.size())) ApplyAttribute(attributes[position]);
}

// Only the first attribute whose name matches exactly, case included, is applied.
void TComponentRead::ReadAttribute(std::string_view name) {
    for (const platform::XmlAttribute& attribute : element_.Attributes(TextCodePage()))
        if (attribute.name == name) {
            ApplyAttribute(attribute);
            return;
        }
}

void TComponentRead::ReadAll() {
    for (const platform::XmlAttribute& attribute : element_.Attributes(TextCodePage()))
        ApplyAttribute(attribute);
}

void TComponentRead::ApplyAttribute(const platform::XmlAttribute& attribute) {
    ApplyLanguagePath(component_, attribute.name, attribute.value);
}

unsigned TComponentRead::TextCodePage() const {
    // A GB system running the BIG5 interface (or the other way round) shows BIG5 (GB) texts. They are
    // read from the file in that code page directly: a way through the process code page would lose
    // the characters it lacks.
    const bool chinese = textCodePage_ == platform::kCodePageGb || textCodePage_ == platform::kCodePageBig5;
    // Example: 950 reads in 950, while 0 or 1252 falls back to the process code page.
    return chinese ? textCodePage_ : platform::AnsiCodePage();
}

template <class ComboBox>
void TItemIndexKeepingRead<ComboBox>::ReadAll() {
    // The static cast relies on the component being of that class, as CreateReader ensures;
    // SetComponent can break this.
    auto* comboBox = static_cast<ComboBox*>(GetComponent());
    const int32_t itemIndex = comboBox->ItemIndex();
    TComponentRead::ReadAll();
    comboBox->SetItemIndex(itemIndex);
}

// Explicit instantiations, since the template's ReadAll is defined only in this file.
template class TItemIndexKeepingRead<platform::TCustomComboBox>;
template class TItemIndexKeepingRead<platform::TwwDBCustomComboBox>;

std::unique_ptr<ILangRead> TReaderFactory::CreateReader(platform::TComponent* component,
                                                        platform::XmlNode element, unsigned textCodePage) {
    std::unique_ptr<TComponentRead> reader;
    // The data-aware combo box is tested before the plain one; every other component gets the
    // generic reader.
    if (dynamic_cast<platform::TwwDBCustomComboBox*>(component))
        reader = std::make_unique<TwwDBCustomComboBoxRead>(component, element);
    else if (dynamic_cast<platform::TCustomComboBox*>(component))
        reader = std::make_unique<TCustomComboBoxRead>(component, element);
    else
        reader = std::make_unique<TComponentRead>(component, element);
    reader->SetTextCodePage(textCodePage);
    return reader;
}

}  // namespace framework
