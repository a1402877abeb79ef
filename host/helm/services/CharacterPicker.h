#pragma once
// The character picker: special characters (punctuation, mathematics, units, numbering, symbols) that
// keyboards lack, one set at a time. Component names: cboSet, lbCharacters, btnOK, btnCancel.

#include "host/helm/services/PickerForm.h"

#include <optional>
#include <string>

namespace platform {
class TComboBox;
class TListBox;
}  // namespace platform

namespace helm {

/// The sets, numbered from 1.
inline constexpr int kCharacterSets = 5;

class TfrmCharacters : public TfrmPicker {
    QVR_CLASS(TfrmCharacters, TfrmPicker)

  public:
    /// Shows set `set` (1 to kCharacterSets; any other number shows set 1).
    TfrmCharacters(platform::TComponent* owner, const ShellLanguage& language, int set);

    platform::TComboBox* cboSet;
    platform::TListBox* lbCharacters;

    /// The set shown, from 1.
    int CurrentSet() const { return set_; }
    /// The character picked (as the window shows it), empty when none is.
    std::string Picked() const;

  protected:
    bool HasPick() const override;

  private:
    void ShowSet(int set);

    const ShellLanguage& language_;
    int set_ = 1;
};

struct CharacterPick {
    /// As the window shows it.
    std::string character;
    int set = 1;
};

/// Shows the picker modally, starting with set `set`; nullopt when the user cancelled.
std::optional<CharacterPick> PickCharacter(const ShellLanguage& language, int set);

}  // namespace helm
