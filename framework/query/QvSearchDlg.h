#pragma once
// The locate window of TqvSearchDialog: the text to find, the field, the options (case, whole words,
// smart matching), the direction and where the first search starts. Next searches; the window stays
// open until Close (or Esc), so the user can go from match to match. TqvSearchDialog::Execute creates,
// fills and frees it.

#include "platform/vcl/Form.h"

#include <memory>
#include <string>

namespace platform {
class TButton;
class TCheckBox;
class TComboBox;
class TDataSet;
class TGroupBox;
class TLabel;
class TRadioButton;
class TStringList;
}  // namespace platform

namespace framework {

class TqvSearchDialog;
class TQvUserDialogInfo;

class TfrmSearchDlg : public platform::TForm {
    QVR_CLASS(TfrmSearchDlg, platform::TForm)

  public:
    /// A stay-on-top dialog of 339 by 216 client pixels with the built-in (English) captions.
    explicit TfrmSearchDlg(platform::TComponent* owner);
    ~TfrmSearchDlg() override;

    platform::TLabel* lblText;
    /// The text; an edit-style combo box.
    platform::TComboBox* cbbText;
    platform::TGroupBox* grpOptions;
    platform::TCheckBox* chkCase;
    platform::TCheckBox* chkWholeWords;
    platform::TCheckBox* chkSmart;
    platform::TGroupBox* grpFields;
    /// The display labels of the searchable fields.
    platform::TComboBox* cbbFields;
    platform::TGroupBox* grpDirection;
    platform::TRadioButton* rbForward;
    platform::TRadioButton* rbBackward;
    platform::TGroupBox* grpOrigin;
    platform::TRadioButton* rbCursor;
    platform::TRadioButton* rbBeginning;
    platform::TButton* btnNext;
    platform::TButton* btnClose;

    /// The component the window searches for.
    TqvSearchDialog* SearchDialog() const { return searchDialog_; }
    /// The field name of each line of cbbFields.
    platform::TStringList* FieldNames() const { return fieldNames_.get(); }
    /// The field name of the chosen label; empty when none is chosen.
    std::string SelectedFieldName() const;

    /// Takes the text, the caption, the options and the field list from `dialog` and the visible
    /// fields of `dataSet` (sorted by label or in field order, as the component says).
    void Prepare(TqvSearchDialog& dialog, const platform::TDataSet& dataSet);
    void ApplyCaptions(const TQvUserDialogInfo& info);

  protected:
    void FormShow(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    /// Esc closes and Enter searches, whatever the combo box would make of them.
    void cbbTextKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void cbbFieldsChange(platform::TObject* sender);
    /// The two origins behave as a pair, also when the program unchecks rbBeginning.
    void rbBeginningClick(platform::TObject* sender);
    void btnNextClick(platform::TObject* sender);

  private:
    void BuildControls();
    void FillFields(const platform::TDataSet& dataSet, bool sortByLabel);
    /// One search with the window's settings, from the first record or after the cursor.
    bool Search(bool fromBeginning);
    /// A message of the window itself: an error or information with OK.
    void ShowOwnMessage(const std::string& text, bool error);

    TqvSearchDialog* searchDialog_ = nullptr;
    std::unique_ptr<platform::TStringList> fieldNames_;
};

}  // namespace framework
