/*
 * A picker dialog that lists special characters from fixed sets, chosen with a drop-down. A set's
 * UTF-8 string is split into UTF-16 units. Each unit is listed only if it survives a round trip
 * through the shell language's Show and Read. The pick comes back as shown text together with the
 * set number, so a caller can reopen at the same set.
 */
#include "host/helm/services/CharacterPicker.h"

#include "host/helm/services/OwnedObject.h"
#include "host/helm/services/ShellLanguage.h"
#include "platform/core/CodePage.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScopedUpdate.h"
#include "platform/vcl/Strings.h"

#include <string_view>

namespace helm {

using namespace platform;

namespace {

// One selectable set, with a name in each language and its characters.
struct CharacterSet {
    std::string_view chinese;
    std::string_view english;
    std::string_view characters;  // UTF-8
};

// The order here is the set numbering: entry 0 is set 1 and matches combo index 0.
constexpr CharacterSet kSets[kCharacterSets] = {
    {"标点符号", "Punctuation", "，。、；：？！…—·“”‘’（）【】《》「」『』"},
    {"数学符号", "Mathematics", "±×÷∶∧∨∑∏∪∩∈∷√⊥∥∠⌒⊙∫∮≡≌≈∽∝≠≮≯≤≥∞∵∴"},
    {"单位符号", "Units", "°′″＄￡￥‰％℃¤￠"},
    {"序号", "Numbering", "①②③④⑤⑥⑦⑧⑨⑩ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩ"},
    {"特殊符号", "Symbols", "§№☆★○●◎◇◆□■△▲※→←↑↓〓"},
};

}  // namespace

QVR_PUBLISHED(TfrmCharacters, p) {}

TfrmCharacters::TfrmCharacters(TComponent* owner, const ShellLanguage& language, int set)
    : TfrmPicker(owner, language, language.Text("特殊字符", "Special characters")), language_(language) {
    SetName("frmCharacters");
    cboSet = platform::MakeControl<TComboBox>(this, this, "cboSet");
    cboSet->SetStyle(csDropDownList);
    cboSet->SetAlign(alTop);
    for (const CharacterSet& each : kSets) cboSet->Items()->Add(language.Text(each.chinese, each.english));
    // Combo indices count from 0 and sets from 1, hence the +1.
    cboSet->OnSelect = [this](TObject*) { ShowSet(cboSet->ItemIndex() + 1); };
    lbCharacters = platform::MakeControl<TListBox>(this, this, "lbCharacters");
    lbCharacters->SetAlign(alClient);
    lbCharacters->OnDblClick = [this](TObject*) { Accept(); };
    ShowSet(set);
}

void TfrmCharacters::ShowSet(int set) {
    // A number out of range, such as 0 or 6, falls back to set 1.
    set_ = set >= 1 && set <= kCharacterSets ? set : 1;
    cboSet->SetItemIndex(set_ - 1);
    ScopedUpdate<TStrings> update(*lbCharacters->Items());
    lbCharacters->Items()->Clear();
    // Each UTF-16 unit is tried on its own.
    for (const char16_t character : Utf8ToWide(kSets[set_ - 1].characters)) {
        // A character the windows' code page lacks would only show as "?".
        const std::string shown = language_.Show(Variant(std::u16string(1, character)));
        // A character the round trip changes is skipped, so a set can list fewer characters than
        // its string holds.
        if (language_.Read(shown).AsWideString() == std::u16string(1, character))
            lbCharacters->Items()->Add(shown);
    }
}

std::string TfrmCharacters::Picked() const {
    const int index = lbCharacters->ItemIndex();
    // With no selection the index is -1 and the result is empty, which makes HasPick false.
    return index >= 0 && index < lbCharacters->Count() ? lbCharacters->Items()->Strings(index) : "";
}

bool TfrmCharacters::HasPick() const {
    return !Picked().empty();
}

std::optional<CharacterPick> PickCharacter(const ShellLanguage& language, int set) {
    auto form = CreateOwned<TfrmCharacters>(nullptr, language, set);
    if (form->ShowModal() != mrOk) return std::nullopt;
    // CurrentSet is the set last shown, which may differ from the one the caller passed.
    return CharacterPick{form->Picked(), form->CurrentSet()};
}

}  // namespace helm
