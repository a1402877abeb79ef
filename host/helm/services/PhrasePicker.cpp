/*
 * Implements the common-phrase picker. The list shows the given phrases in their order, so the
 * index the user selects is also the index into the caller's vector. PickPhrase returns that index
 * after an accepted modal run.
 */
#include "host/helm/services/PhrasePicker.h"

#include "host/helm/services/OwnedObject.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Strings.h"

#include <algorithm>

namespace helm {

using namespace platform;

QVR_PUBLISHED(TfrmPhrase, p) {}

TfrmPhrase::TfrmPhrase(TComponent* owner, const ShellLanguage& language,
                       const std::vector<std::string>& phrases, const std::string& current)
    : TfrmPicker(owner, language, language.Text("常用语", "Common phrases")) {
    SetName("frmPhrase");
    lbPhrase = platform::MakeControl<TListBox>(this, this, "lbPhrase");
    lbPhrase->SetAlign(alClient);
    lbPhrase->OnDblClick = [this](TObject*) { Accept(); };
    for (const std::string& phrase : phrases) lbPhrase->Items()->Add(phrase);
    const auto found = std::find(phrases.begin(), phrases.end(), current);
    // The first phrase equal to current is selected; with no match none is, and OK only beeps
    // until the user picks one.
    lbPhrase->SetItemIndex(found != phrases.end() ? static_cast<int32_t>(found - phrases.begin()) : -1);
}

bool TfrmPhrase::HasPick() const {
    return lbPhrase->ItemIndex() >= 0;
}

std::optional<size_t> PickPhrase(const ShellLanguage& language, const std::vector<std::string>& phrases,
                                 const std::string& current) {
    auto form = CreateOwned<TfrmPhrase>(nullptr, language, phrases, current);
    if (form->ShowModal() != mrOk) return std::nullopt;
    // Accept sets mrOk only when HasPick holds, so the index here is not negative.
    return static_cast<size_t>(form->lbPhrase->ItemIndex());
}

}  // namespace helm
