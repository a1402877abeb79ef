/*
 * Builds the options dialog entirely in code: a General page of input check boxes and a Display
 * page whose number and money panels are switched by a list. FormCreate sets the defaults, then
 * FormShow loads the stored settings from the broker and the owning TfrmBase, shows the matching
 * panel, refreshes the format examples and snapshots every check box. On OK, each box is compared
 * with that snapshot and only changed settings are written through the SetUserDefine service, with
 * failures collected in saveErrors_. The colour-management and fast-input boxes exist only when
 * kCurrentRevision is non-zero, so the code that touches them checks them for null.
 */
#include "framework/display/OptionsCF.h"

#include "framework/data/BaseCD.h"
#include "framework/data/Brokers.h"
#include "framework/data/NumberSettings.h"
#include "framework/forms/BaseCF.h"
#include "framework/kernel/Revision.h"
#include "framework/language/CodeConverter.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/db/FormatFloat.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/MakeControl.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StringList.h"

namespace framework {
namespace {

using platform::DesignText;
using platform::TObject;
using platform::Variant;

// What the options of every program are saved under; reading always asks with the real program.
constexpr const char* kEveryProgram = "********************";
// This value is formatted in both example labels.
constexpr double kExampleValue = 9999999.9;
// These money places apply when there is no module or broker, or when the currency lookup returns
// a negative count.
constexpr int kDefaultMoneyDigits = 2;

// Every check box gets a fixed height of 17, and its caption passes through DesignText.
platform::TCheckBox* MakeCheckBox(platform::TComponent* owner, platform::TWinControl* parent,
                                  const char* name, const char* caption, int32_t left, int32_t top,
                                  int32_t width) {
    auto* box = platform::MakeControl<platform::TCheckBox>(owner, parent, name, left, top, width, 17);
    box->SetCaption(DesignText(caption));
    return box;
}

// These strings are both the snapshot values and the values sent when saving, so Changed compares
// like with like.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// "#,##0.000": the thousands separator when asked for, `places` behind the point.
std::string ExampleOf(bool thousands, const std::string& places) {
    // With thousands on and places "000", the mask is "#,##0.000", giving 9,999,999.900 with the
    // default separators. With thousands off and "###", the mask is "##0.###", giving 9999999.9.
    return platform::FormatFloat("#" + std::string(thousands ? "," : "") + "##0." + places, kExampleValue);
}

}  // namespace

QVR_PUBLISHED(TfrmOptions, p) {}

// snapshot_ is allocated here because TakeSnapshot and Changed both rely on it.
TfrmOptions::TfrmOptions(platform::TComponent* owner)
    : TfrmQVDialog(owner), snapshot_(std::make_unique<platform::TStringList>()) {
    SetName("frmOptions");
    SetPosition(platform::poDesktopCenter);
    SetClientWidth(474);
    SetClientHeight(272);

    pgMain = platform::MakeControl<platform::TPageControl>(this, this, "pgMain", 8, 8, 458, 218);
    BuildGeneralPage();
    BuildDisplayPage();

    btnOK = platform::MakeControl<platform::TButton>(this, this, "btnOK", 304, 238, 75, 25);
    btnOK->SetCaption(DesignText("确定"));
    btnOK->SetDefault(true);
    // OK has no modal result of its own; btnOKClick sets mrOk and then saves. Cancel closes
    // through its modal result alone, so nothing is saved.
    btnOK->OnClick = platform::MakeMethod(this, "btnOKClick", &TfrmOptions::btnOKClick);
    btnCancel = platform::MakeControl<platform::TButton>(this, this, "btnCancel", 390, 238, 75, 25);
    btnCancel->SetCaption(DesignText("取消"));
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(platform::mrCancel);

    // The hidden memo holds the dialog's design-text caption, which FormCreate reads from its
    // first line.
    mmoMsg = platform::MakeControl<platform::TMemo>(this, this, "mmoMsg", 8, 238, 40, 20);
    mmoMsg->SetVisible(false);
    mmoMsg->Lines()->Add(DesignText("选项"));
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::BuildGeneralPage() {
    tsGeneral = new platform::TTabSheet(this);
    tsGeneral->SetName("tsGeneral");
    tsGeneral->SetPageControl(pgMain);
    tsGeneral->SetCaption(DesignText("常规"));
    chkKeepOnAdd = MakeCheckBox(this, tsGeneral, "chkKeepOnAdd", "保存后继续录入下一笔(&N)", 24, 20, 260);
    chkFocusPageOne = MakeCheckBox(this, tsGeneral, "chkFocusPageOne", "修改时转至第一页(&F)", 24, 48, 260);
    // Without kCurrentRevision the colour-management and fast-input boxes and their notes are not
    // created, and later code checks the boxes before use.
    if (!kCurrentRevision) return;
    const auto note = [this](const char* name, int32_t top) {
        // Each note is a red label right of its check box, placed two pixels lower than the box's
        // top.
        auto* label = platform::MakeControl<platform::TLabel>(this, tsGeneral, name, 204, top + 2, 160, 13);
        label->SetCaption(DesignText("(下次开启生效)"));
        label->Font()->SetColor(platform::clRed);
        return label;
    };
    // Wide enough for the English captions; the notes stand right of them.
    chkColorManage = MakeCheckBox(this, tsGeneral, "chkColorManage", "启用颜色管理", 24, 76, 176);
    lblColorManageNote = note("lblColorManageNote", 76);
    chkFastInput = MakeCheckBox(this, tsGeneral, "chkFastInput", "启用模糊输入", 24, 104, 176);
    lblFastInputNote = note("lblFastInputNote", 104);
}

void TfrmOptions::BuildDisplayPage() {
    tsDisplay = new platform::TTabSheet(this);
    tsDisplay->SetName("tsDisplay");
    tsDisplay->SetPageControl(pgMain);
    tsDisplay->SetCaption(DesignText("显示"));
    // Item 0 shows the number panel and item 1 shows the money panel; see lstTypeClick.
    lstType = platform::MakeControl<platform::TListBox>(this, tsDisplay, "lstType", 8, 8, 96, 132);
    lstType->Items()->Add(DesignText("数值"));
    lstType->Items()->Add(DesignText("金额"));
    lstType->OnClick = platform::MakeMethod(this, "lstTypeClick", &TfrmOptions::lstTypeClick);

    // Both panels share one position and size and overlap, so only the one for the selected item
    // is made visible. Each holds a group box with an empty example label that RefreshExamples
    // fills.
    const auto panel = [this](const char* name, const char* group, const char* example,
                              platform::TGroupBox*& box, platform::TLabel*& label) {
        auto* made = platform::MakeControl<platform::TPanel>(this, tsDisplay, name, 112, 8, 330, 132);
        made->SetCaption("");
        made->SetBevelOuter(platform::bvNone);
        box = platform::MakeControl<platform::TGroupBox>(this, made, group, 0, 0, 330, 56);
        box->SetCaption(DesignText("示例"));
        label = platform::MakeControl<platform::TLabel>(this, box, example, 16, 24, 290, 16);
        label->SetCaption("");
        return made;
    };
    pnlNumber =
        panel("pnlNumber", "grpNumberExample", "lblNumberExample", grpNumberExample, lblNumberExample);
    // The earlier revision words the number panel's thousands option as the amount panel does.
    chkNumberThousand =
        MakeCheckBox(this, pnlNumber, "chkNumberThousand",
                     kCurrentRevision ? "使用(,)千位分隔符(&U)" : "使用千位分隔符(,)(&U)", 8, 72, 240);
    chkNumberAutoZero = MakeCheckBox(this, pnlNumber, "chkNumberAutoZero", "小数位自动补零(&Z)", 8, 100, 240);
    pnlMoney = panel("pnlMoney", "grpMoneyExample", "lblMoneyExample", grpMoneyExample, lblMoneyExample);
    chkMoneyThousand = MakeCheckBox(this, pnlMoney, "chkMoneyThousand", "使用千位分隔符(,)(&U)", 8, 72, 240);
    chkMoneyAutoZero = MakeCheckBox(this, pnlMoney, "chkMoneyAutoZero", "小数位自动补零(&Z)", 8, 100, 240);
    // A click on any of the four boxes redraws both examples.
    for (platform::TCheckBox* box :
         {chkNumberThousand, chkNumberAutoZero, chkMoneyThousand, chkMoneyAutoZero})
        box->OnClick = platform::MakeMethod(this, "chkNumberClick", [this](TObject*) { RefreshExamples(); });

    lblFormatNote =
        platform::MakeControl<platform::TLabel>(this, tsDisplay, "lblFormatNote", 8, 148, 434, 36);
    lblFormatNote->SetAutoSize(false);
    lblFormatNote->SetWordWrap(true);
    lblFormatNote->SetCaption(
        DesignText("数值格式用于一般数字的表示。\r\n金额格式则提供了单价、金额的专用格式\r\n"));
}

// The caption comes from the memo's first line through ScreenToDesign. Under system code page
// "950" it is converted again by ConvertText with 2.
void TfrmOptions::FormCreate(TObject* sender) {
    TfrmQVDialog::FormCreate(sender);
    std::string caption =
        QvConverter->ScreenToDesign(Variant(mmoMsg->Lines()->Count() > 0 ? (*mmoMsg->Lines())[0] : ""))
            .ToStr();
    if (SystemCodePage() == "950") caption = QvConverter->ConvertText(2, caption);
    SetCaption(caption);
    pgMain->SetActivePage(tsGeneral);
    pnlNumber->SetVisible(false);
    pnlMoney->SetVisible(false);
    // Item 0 is selected, but both panels stay hidden until FormShow calls lstTypeClick.
    lstType->SetItemIndex(0);
    // With nothing stored every option is on but colour management.
    for (platform::TCheckBox* box : {chkKeepOnAdd, chkFocusPageOne, chkFastInput, chkNumberThousand,
                                     chkNumberAutoZero, chkMoneyThousand, chkMoneyAutoZero})
        if (box) box->SetChecked(true);
    if (chkColorManage) chkColorManage->SetChecked(false);
}

// LoadSettings overwrites the defaults before the snapshot is taken. Snapshotting earlier would
// make every loaded value look changed on OK.
void TfrmOptions::FormShow(TObject* sender) {
    TfrmQVDialog::FormShow(sender);
    LoadSettings();
    lstTypeClick(lstType);
    RefreshExamples();
    TakeSnapshot();
}

void TfrmOptions::LoadSettings() {
    if (Broker) {
        // The number options change only when a read succeeds; otherwise the FormCreate defaults
        // stay.
        if (const auto numbers = ReadNumberFieldSettings(*Broker)) {
            chkNumberAutoZero->SetChecked(numbers->quantityAutoZero);
            chkNumberThousand->SetChecked(numbers->quantityThousands);
            chkMoneyAutoZero->SetChecked(numbers->moneyAutoZero);
            chkMoneyThousand->SetChecked(numbers->moneyThousands);
        }
    }
    // Input settings come only from an owning TfrmBase. Each default argument matches what
    // FormCreate checked.
    auto* form = dynamic_cast<TfrmBase*>(Owner());
    if (!form) return;
    chkKeepOnAdd->SetChecked(form->GetInputSetting("InputSettings002", "IsKeepOnAdd", true));
    chkFocusPageOne->SetChecked(form->GetInputSetting("InputSettings001", "IsFocusPageOne", true));
    if (chkColorManage)
        chkColorManage->SetChecked(form->GetInputSetting("InputSettings003", "IsColorManage", false));
    if (chkFastInput)
        chkFastInput->SetChecked(form->GetInputSetting("InputSettings004", "FastInputEnabled", true));
}

void TfrmOptions::lstTypeClick(TObject*) {
    pnlNumber->SetVisible(lstType->ItemIndex() == 0);
    pnlMoney->SetVisible(lstType->ItemIndex() == 1);
}

// The places are the money entry of the currency digits for the "SYS003" system value.
int TfrmOptions::MoneyDigits() const {
    const auto* form = dynamic_cast<const TfrmBase*>(Owner());
    TdmBase* module = form ? form->BaseModule() : nullptr;
    if (!module || !Broker) return kDefaultMoneyDigits;
    const int digits = module->CurrencyDigits(Broker->GetSysValue("SYS003")).digits[cdtMoney];
    return digits >= 0 ? digits : kDefaultMoneyDigits;
}

// The number example always has three places, zeros or '#'. The money example has MoneyDigits
// places. For example, with 2 places and auto-zero off the mask is "##0.##", giving 9999999.9.
void TfrmOptions::RefreshExamples() {
    lblNumberExample->SetCaption(
        ExampleOf(chkNumberThousand->Checked(), chkNumberAutoZero->Checked() ? "000" : "###"));
    lblMoneyExample->SetCaption(
        ExampleOf(chkMoneyThousand->Checked(),
                  std::string(static_cast<size_t>(MoneyDigits()), chkMoneyAutoZero->Checked() ? '0' : '#')));
}

// Records "Name=True/False" for every check box the form owns, so Changed can look each box up by
// its name.
void TfrmOptions::TakeSnapshot() {
    snapshot_->Clear();
    for (int i = 0; i < ComponentCount(); ++i)
        if (const auto* box = dynamic_cast<const platform::TCheckBox*>(Components(i)))
            snapshot_->Add(box->Name() + "=" + TrueFalse(box->Checked()));
}

// A null box never counts as changed, so boxes that were never created are skipped on save. A box
// missing from the snapshot gives an empty value and therefore counts as changed.
bool TfrmOptions::Changed(const platform::TCheckBox* box) const {
    return box && snapshot_->Values(box->Name()) != TrueFalse(box->Checked());
}

// A non-empty answer from the service is kept as error text, as is the text of any thrown
// std::exception. Nothing is shown to the user here.
void TfrmOptions::Save(const std::string& program, const std::string& path, const std::string& value) {
    if (!Broker) return;
    try {
        const Variant answer = Broker->CallService(
            "SetUserDefine", Variant::ArrayOf({Broker->CompanyID, Broker->UserID, program, path, value}));
        if (!answer.IsEmptyOrNull() && !answer.ToStr().empty()) saveErrors_.push_back(answer.ToStr());
    } catch (const std::exception& error) {
        saveErrors_.push_back(error.what());
    }
}

void TfrmOptions::btnOKClick(TObject*) {
    // The modal result is set before saving, so the dialog closes even when a save fails.
    SetModalResult(platform::mrOk);
    const std::string program = Broker ? Broker->ProgramID : std::string();
    const struct {
        platform::TCheckBox* box;
        const char* path;
        std::string program;
    } general[] = {{chkKeepOnAdd, "InputSettings002/IsKeepOnAdd", kEveryProgram},
                   {chkFocusPageOne, "InputSettings001/IsFocusPageOne", kEveryProgram},
                   {chkColorManage, "InputSettings003/IsColorManage", program},
                   {chkFastInput, "InputSettings004/FastInputEnabled", program}};
    // The first two options are stored under kEveryProgram, and colour management and fast input
    // are stored under the current program.
    for (const auto& option : general)
        if (Changed(option.box)) Save(option.program, option.path, TrueFalse(option.box->Checked()));
    // The four number options are saved together as one document at path "." whenever any one of
    // them changed.
    if (Changed(chkNumberAutoZero) || Changed(chkNumberThousand) || Changed(chkMoneyAutoZero) ||
        Changed(chkMoneyThousand))
        Save(kEveryProgram, ".",
             NumberFieldSettingsDocument({chkNumberAutoZero->Checked(), chkNumberThousand->Checked(),
                                          chkMoneyAutoZero->Checked(), chkMoneyThousand->Checked()}));
}

}  // namespace framework
