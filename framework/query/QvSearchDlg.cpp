/*
 * Builds the locate window's controls in code, fills them from a TqvSearchDialog in Prepare, and
 * on Next turns their state into a TSearchRequest for the component's Locate. Prepare has to run
 * before the window is shown or used, because FormShow, cbbFieldsChange and btnNextClick
 * dereference searchDialog_ without a check. cbbFields shows display labels while fieldNames_
 * holds the field names at the same indexes, which is how SelectedFieldName maps a chosen line
 * back to its field. Captions start as the TQvUserDialogInfo defaults and are replaced in FormShow
 * when the component has a TQvUserIntl.
 */
#include "framework/query/QvSearchDlg.h"

#include "framework/data/MessageFormat.h"
#include "framework/query/QvSearch.h"
#include "framework/query/QvUserIntl.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MakeControl.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StringList.h"

namespace framework {
namespace {

using platform::TObject;

// The layout: the text on top, fields and options side by side, direction and origin below them,
// the buttons at the bottom right.
constexpr int32_t kClientWidth = 339;
constexpr int32_t kClientHeight = 216;
// Left groups run from 8 to 8 + 164 = 172, ending at kRightColumn; right groups start 5 later at
// 177 and are 154 wide, ending at 331, which leaves the same 8-pixel margin on the right of the
// 339-pixel client area.
constexpr int32_t kLeftColumn = 8;
constexpr int32_t kRightColumn = 172;
constexpr int32_t kColumnWidth = 159;

}  // namespace

QVR_PUBLISHED(TfrmSearchDlg, p) {}

TfrmSearchDlg::TfrmSearchDlg(platform::TComponent* owner)
    : TForm(owner), fieldNames_(std::make_unique<platform::TStringList>()) {
    SetName("frmSearchDlg");
    SetBorderStyle(platform::bsDialog);
    SetFormStyle(platform::fsStayOnTop);
    SetPosition(platform::poDesktopCenter);
    SetKeyPreview(true);
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);
    // BuildControls has to come first, since ApplyCaptions writes through the control pointers it
    // assigns.
    BuildControls();
    ApplyCaptions(TQvUserDialogInfo());
    OnShow = platform::MakeMethod(this, "FormShow", &TfrmSearchDlg::FormShow);
    OnActivate = platform::MakeMethod(this, "FormActivate", &TfrmSearchDlg::FormActivate);
}

TfrmSearchDlg::~TfrmSearchDlg() = default;

void TfrmSearchDlg::BuildControls() {
    using namespace platform;
    lblText = platform::MakeControl<TLabel>(this, this, "lblText", kLeftColumn, 12, 70, 13);
    // The text box starts at x = 84 and is 339 - 84 - 8 = 247 wide, so it ends at the right
    // margin.
    cbbText =
        platform::MakeControl<TComboBox>(this, this, "cbbText", 84, 8, kClientWidth - 84 - kLeftColumn, 21);
    // The label's accelerator key moves focus to the text box.
    lblText->SetFocusControl(cbbText);
    cbbText->OnKeyDown = MakeMethod(this, "cbbTextKeyDown", &TfrmSearchDlg::cbbTextKeyDown);

    grpFields =
        platform::MakeControl<TGroupBox>(this, this, "grpFields", kLeftColumn, 36, kColumnWidth + 5, 80);
    cbbFields = platform::MakeControl<TComboBox>(this, grpFields, "cbbFields", 8, 20, kColumnWidth - 11, 21);
    // Owner-drawn with a fixed item height, which FormShow sets from the height of the dialog
    // font's text.
    cbbFields->SetStyle(csOwnerDrawFixed);
    cbbFields->SetDropDownCount(12);
    cbbFields->OnChange = MakeMethod(this, "cbbFieldsChange", &TfrmSearchDlg::cbbFieldsChange);

    grpOptions = platform::MakeControl<TGroupBox>(this, this, "grpOptions", kRightColumn + 5, 36,
                                                  kColumnWidth - 5, 80);
    chkCase = platform::MakeControl<TCheckBox>(this, grpOptions, "chkCase", 8, 16, kColumnWidth - 21, 17);
    chkWholeWords =
        platform::MakeControl<TCheckBox>(this, grpOptions, "chkWholeWords", 8, 36, kColumnWidth - 21, 17);
    chkSmart = platform::MakeControl<TCheckBox>(this, grpOptions, "chkSmart", 8, 56, kColumnWidth - 21, 17);

    grpDirection =
        platform::MakeControl<TGroupBox>(this, this, "grpDirection", kLeftColumn, 122, kColumnWidth + 5, 58);
    rbForward =
        platform::MakeControl<TRadioButton>(this, grpDirection, "rbForward", 8, 16, kColumnWidth - 11, 17);
    rbBackward =
        platform::MakeControl<TRadioButton>(this, grpDirection, "rbBackward", 8, 35, kColumnWidth - 11, 17);

    grpOrigin = platform::MakeControl<TGroupBox>(this, this, "grpOrigin", kRightColumn + 5, 122,
                                                 kColumnWidth - 5, 58);
    rbCursor = platform::MakeControl<TRadioButton>(this, grpOrigin, "rbCursor", 8, 16, kColumnWidth - 21, 17);
    rbBeginning =
        platform::MakeControl<TRadioButton>(this, grpOrigin, "rbBeginning", 8, 35, kColumnWidth - 21, 17);
    rbBeginning->OnClick = MakeMethod(this, "rbBeginningClick", &TfrmSearchDlg::rbBeginningClick);

    // Next sits at x = 339 - 150 - 14 = 175 and Close at 339 - 75 - 8 = 256, which leaves a
    // 6-pixel gap between them.
    btnNext = platform::MakeControl<TButton>(this, this, "btnNext", kClientWidth - 2 * 75 - 14, 186, 75, 25);
    // As the default button, Next is pressed by Enter anywhere on the form.
    btnNext->SetDefault(true);
    btnNext->OnClick = MakeMethod(this, "btnNextClick", &TfrmSearchDlg::btnNextClick);
    btnClose =
        platform::MakeControl<TButton>(this, this, "btnClose", kClientWidth - 75 - kLeftColumn, 186, 75, 25);
    // Esc presses Close, and its click sets the form's modal result to mrCancel.
    btnClose->SetCancel(true);
    btnClose->SetModalResult(mrCancel);
}

void TfrmSearchDlg::ApplyCaptions(const TQvUserDialogInfo& info) {
    lblText->SetCaption(info.LblSearchText);
    grpOptions->SetCaption(info.GrpOptions);
    chkCase->SetCaption(info.ChkCaseSentitive);
    chkWholeWords->SetCaption(info.ChkWholeWords);
    chkSmart->SetCaption(info.ChkSmartMatch);
    grpFields->SetCaption(info.GrpFields);
    grpDirection->SetCaption(info.GrpDirection);
    rbForward->SetCaption(info.RbForward);
    rbBackward->SetCaption(info.RbBackward);
    grpOrigin->SetCaption(info.GrpOrigin);
    rbCursor->SetCaption(info.RbFromCursor);
    rbBeginning->SetCaption(info.RbFromBeginning);
    btnNext->SetCaption(info.BtnNext);
    btnClose->SetCaption(info.BtnClose);
}

// Each radio button is checked by an equality test, so a direction or origin other than the two
// listed leaves both buttons of that pair unchecked.
void TfrmSearchDlg::Prepare(TqvSearchDialog& dialog, const platform::TDataSet& dataSet) {
    searchDialog_ = &dialog;
    SetCaption(dialog.Caption());
    cbbText->SetComboText(dialog.SearchText());
    chkCase->SetChecked(dialog.CaseSensitive());
    chkWholeWords->SetChecked(dialog.WholeWordsOnly());
    chkSmart->SetChecked(dialog.SmartMatch());
    rbForward->SetChecked(dialog.Direction() == sdForward);
    rbBackward->SetChecked(dialog.Direction() == sdBackward);
    rbCursor->SetChecked(dialog.Origin() == soFromCursor);
    rbBeginning->SetChecked(dialog.Origin() == soFromBeginning);
    // The lines are sorted by display label (see FillFields) when the component's SortFields is
    // sfSortByFieldName; otherwise they keep the dataset's field order.
    FillFields(dataSet, dialog.SortFields() == sfSortByFieldName);
}

// Only visible fields are listed; a hidden field can never be chosen or searched.
void TfrmSearchDlg::FillFields(const platform::TDataSet& dataSet, bool sortByLabel) {
    // "label TAB name" lines, so that sorting them sorts by label.
    platform::TStringList lines;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const platform::TField& field = *dataSet.Fields(i);
        if (field.Visible()) lines.Add(field.DisplayLabel() + "\t" + field.FieldName());
    }
    if (sortByLabel) lines.Sort();
    cbbFields->Items()->Clear();
    // Both lists are cleared and refilled together so that line i of cbbFields and entry i of
    // fieldNames_ always name the same field.
    fieldNames_->Clear();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines[i];
        // The split is at the last tab; for example "Due date\tDUE_DT" splits at 8 into label "Due
        // date" and name "DUE_DT", even when the label holds a tab of its own.
        const size_t tab = line.rfind('\t');
        cbbFields->Items()->Add(line.substr(0, tab));
        fieldNames_->Add(line.substr(tab + 1));
    }
    // The first field is preselected; with no visible field the index is -1 and SelectedFieldName
    // returns empty.
    cbbFields->SetItemIndex(cbbFields->Items()->Count() > 0 ? 0 : -1);
}

std::string TfrmSearchDlg::SelectedFieldName() const {
    const int index = cbbFields->ItemIndex();
    // Any out-of-range index, including -1 for no selection, gives an empty name.
    return index >= 0 && index < fieldNames_->Count() ? (*fieldNames_)[index] : std::string();
}

// The font and captions from the component's TQvUserIntl replace the defaults the constructor set.
void TfrmSearchDlg::FormShow(TObject*) {
    if (const TQvUserIntl* intl = searchDialog_->UserIntl()) {
        Font()->Assign(*intl->DialogFont());
        ApplyCaptions(*intl->UserDialogInfo());
    }
    // The canvas measures in the dialog font, so the item height fits it: a text height of 13
    // gives items 15 pixels high.
    Canvas()->Font()->Assign(*Font());
    cbbFields->SetItemHeight(Canvas()->TextHeight("A") + 2);
    // Called last, so the handler sees the final font and captions and can still change them.
    searchDialog_->OnInitDialog(searchDialog_, this);
}

void TfrmSearchDlg::FormActivate(TObject*) {
    // CanFocus guards against focusing a control that cannot take focus.
    if (cbbText->CanFocus()) cbbText->SetFocus();
}

// Keys other than Esc and Enter are left untouched; for these two, key is set to 0 after the
// click, so the combo box does not handle them as well.
void TfrmSearchDlg::cbbTextKeyDown(TObject*, uint16_t& key, platform::TShiftState) {
    if (key == platform::VK_ESCAPE)
        btnClose->Click();
    else if (key == platform::VK_RETURN)
        btnNext->Click();
    else
        return;
    key = 0;
}

void TfrmSearchDlg::cbbFieldsChange(TObject*) {
    const int index = cbbFields->ItemIndex();
    // The label comes from the combo and the name from fieldNames_; with no selection both are
    // empty.
    const std::string label = index >= 0 ? (*cbbFields->Items())[index] : std::string();
    searchDialog_->OnSelectField(searchDialog_, this, SelectedFieldName(), label);
}

void TfrmSearchDlg::rbBeginningClick(TObject*) {
    // When rbBeginning ends up unchecked, rbCursor is checked, so the origin pair keeps one choice
    // checked.
    if (!rbBeginning->Checked()) rbCursor->SetChecked(true);
}

// The text is read after BeforeSearch, so whatever the hook leaves in cbbText is what gets checked
// and searched.
void TfrmSearchDlg::btnNextClick(TObject*) {
    TqvSearchDialog& dialog = *searchDialog_;
    dialog.BeforeSearch(&dialog, this);
    const std::string text = cbbText->Text();
    // The blank check only happens when messages are shown; otherwise an empty text goes on to the
    // search.
    if (dialog.ShowMessages() && text.empty()) {
        ShowOwnMessage(dialog.Messages().SearchedTextBlank, true);
        cbbText->SetFocus();
        return;
    }
    dialog.SearchedDataSet();
    // A search from the beginning runs once; the origin then switches to the cursor so that the
    // next Next continues from the match. If nothing is found, a second search runs from the
    // cursor.
    if (rbBeginning->Checked()) {
        const bool found = Search(true);
        rbBeginning->SetChecked(false);
        rbCursor->SetChecked(true);
        if (found) return;
    }
    bool found = Search(false);
    dialog.AfterSearch(&dialog, this, found);
    if (!found && dialog.ShowMessages())
        ShowOwnMessage(FormatMessage(dialog.Messages().SearchedTextNotFound, {platform::Variant(text)}),
                       false);
}

bool TfrmSearchDlg::Search(bool fromBeginning) {
    TSearchRequest request;
    request.fieldName = SelectedFieldName();
    request.text = cbbText->Text();
    request.rules = {chkCase->Checked(), chkWholeWords->Checked(), chkSmart->Checked()};
    // Backward only when rbBackward is checked; any other state, including neither button checked,
    // searches forward.
    request.direction = rbBackward->Checked() ? sdBackward : sdForward;
    request.fromBeginning = fromBeginning;
    return searchDialog_->Locate(request);
}

void TfrmSearchDlg::ShowOwnMessage(const std::string& text, bool error) {
    // An error gets mtError and everything else mtInformation; either way the dialog has an OK
    // button only.
    platform::MessageDlg(text, error ? platform::mtError : platform::mtInformation, {platform::mbOK});
}

}  // namespace framework
