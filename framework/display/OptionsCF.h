#pragma once
// The per-user options of a maintenance window: keep adding after a save, edit on the first page,
// colour management and fuzzy input (taking effect at the next opening), and the number and amount
// formats with an example of each. The values are the user's settings on the application server;
// the dialog loads them when it shows and, on OK, saves those the user changed. The window that
// opened it applies them (TfrmSingle::ApplyOptions reads the check boxes by name).
//
// The earlier revision's dialog has neither the colour-management nor the fuzzy-input option.

#include "framework/forms/QVDialogCF.h"

#include <string>

namespace platform {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TPanel;
class TStringList;
class TTabSheet;
}  // namespace platform

namespace framework {

class TfrmOptions : public TfrmQVDialog {
    QVR_CLASS(TfrmOptions, TfrmQVDialog)

  public:
    /// 474 by 272, centred on the desktop.
    explicit TfrmOptions(platform::TComponent* owner);
    ~TfrmOptions() override;

    platform::TPageControl* pgMain;
    platform::TTabSheet* tsGeneral;
    platform::TCheckBox* chkKeepOnAdd;
    platform::TCheckBox* chkFocusPageOne;
    /// Only in revision 9 and later (nullptr before), each with its note.
    platform::TCheckBox* chkColorManage = nullptr;
    platform::TLabel* lblColorManageNote = nullptr;
    platform::TCheckBox* chkFastInput = nullptr;
    platform::TLabel* lblFastInputNote = nullptr;
    platform::TTabSheet* tsDisplay;
    /// "数值" (numbers) and "金额" (amounts): which panel shows.
    platform::TListBox* lstType;
    platform::TPanel* pnlNumber;
    platform::TGroupBox* grpNumberExample;
    platform::TLabel* lblNumberExample;
    platform::TCheckBox* chkNumberThousand;
    platform::TCheckBox* chkNumberAutoZero;
    platform::TPanel* pnlMoney;
    platform::TGroupBox* grpMoneyExample;
    platform::TLabel* lblMoneyExample;
    platform::TCheckBox* chkMoneyThousand;
    platform::TCheckBox* chkMoneyAutoZero;
    platform::TLabel* lblFormatNote;
    platform::TButton* btnOK;
    platform::TButton* btnCancel;
    /// Hidden; its first line is the caption.
    platform::TMemo* mmoMsg;

    /// The check box states when the dialog showed ("chkKeepOnAdd=True" ...).
    const platform::TStringList& Snapshot() const { return *snapshot_; }
    /// Why saves failed, in order; collected, never shown.
    const std::vector<std::string>& SaveErrors() const { return saveErrors_; }

    /// The example texts: 9999999.9 in the number and the amount patterns.
    void RefreshExamples();

  protected:
    void FormCreate(platform::TObject* sender) override;
    void FormShow(platform::TObject* sender) override;

  private:
    void BuildGeneralPage();
    void BuildDisplayPage();
    /// The settings on the server into the check boxes; what cannot be read keeps its default.
    void LoadSettings();
    void TakeSnapshot();
    bool Changed(const platform::TCheckBox* box) const;
    /// Stores one value; a failure is collected.
    void Save(const std::string& program, const std::string& path, const std::string& value);
    /// The amount decimals of the company currency (2 when unknown).
    int MoneyDigits() const;

    void lstTypeClick(platform::TObject* sender);
    void btnOKClick(platform::TObject* sender);

    std::unique_ptr<platform::TStringList> snapshot_;
    std::vector<std::string> saveErrors_;
};

}  // namespace framework
