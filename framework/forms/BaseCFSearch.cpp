// Quick locate on the maintenance window: Ctrl+F (mnSearch) on a grid runs the locate component with
// the form's texts, messages and fonts, and keeps the user's choice of smart matching on the server.
#include "framework/data/EventSuspension.h"
#include "framework/data/MessageFormat.h"
#include "framework/data/PropertyAccess.h"
#include "framework/forms/BaseCF.h"
#include "framework/language/CodeConverter.h"
#include "framework/query/QvSearch.h"
#include "framework/query/QvSearchDlg.h"
#include "framework/query/QvUserIntl.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/wwDBGrid.h"

namespace framework {
namespace {

using platform::DesignText;
using platform::TObject;

}  // namespace

// The texts are stored in design form. The dialog handlers convert them with DesignToScreen when
// they show them.
void TfrmBase::BuildQuickLocate() {
    QvUserIntl1 = new TQvUserIntl(this);
    QvUserIntl1->SetName("QvUserIntl1");
    platform::TFont* font = QvUserIntl1->DialogFont();
    font->SetName(DesignText("宋体"));
    // In VCL, a negative height sets the character height without the internal leading.
    font->SetHeight(-13);
    TQvUserMessages& messages = *QvUserIntl1->UserMessages();
    messages.SearchedTextBlank = DesignText("查找的值不可为空。");
    messages.SearchedTextNotFound = DesignText("\"%s\"没有找到");
    TQvUserDialogInfo& info = *QvUserIntl1->UserDialogInfo();
    info.BtnClose = DesignText("关闭(&O)");
    info.BtnNext = DesignText("下一个(&N)");
    info.ChkCaseSentitive = DesignText("区分大小写(&C)");
    info.ChkWholeWords = DesignText("全字匹配(&W)");
    info.ChkSmartMatch = DesignText("智能匹配");
    info.GrpDirection = DesignText("方向");
    info.GrpFields = DesignText("字段(&S)");
    info.GrpOptions = DesignText("选项");
    info.GrpOrigin = DesignText("区域");
    info.LblSearchText = DesignText("查找的值(&T)");
    info.RbBackward = DesignText("向上(&B)");
    info.RbForward = DesignText("向下(&D)");
    info.RbFromCursor = DesignText("从当前位置查找(&F)");
    info.RbFromBeginning = DesignText("从头开始查找(&E)");

    qvSearchDialog1 = new TqvSearchDialog(this);
    qvSearchDialog1->SetName("qvSearchDialog1");
    qvSearchDialog1->SetCaption(DesignText("快速定位"));
    // The dialog's own messages are switched off. BeforeSearch and AfterSearch show theirs through
    // Broker.
    qvSearchDialog1->SetShowMessages(false);
    qvSearchDialog1->SetUserIntl(QvUserIntl1);
    qvSearchDialog1->OnInitDialog =
        platform::MakeMethod(this, "qvSearchDialog1InitDialog", &TfrmBase::qvSearchDialog1InitDialog);
    qvSearchDialog1->BeforeSearch =
        platform::MakeMethod(this, "qvSearchDialog1BeforeSearch", &TfrmBase::qvSearchDialog1BeforeSearch);
    qvSearchDialog1->AfterSearch =
        platform::MakeMethod(this, "qvSearchDialog1AfterSearch", &TfrmBase::qvSearchDialog1AfterSearch);
    qvSearchDialog1->OnSelectField =
        platform::MakeMethod(this, "qvSearchDialog1SelectField", &TfrmBase::qvSearchDialog1SelectField);
}

platform::TwwCustomDBGrid* TfrmBase::ActiveGrid() const {
    // Walks up from the focused control, so a focused editor inside a grid still finds the grid.
    // Returns null when nothing is focused or no ancestor is a grid.
    for (platform::TWinControl* control = ActiveControl(); control; control = control->Parent())
        if (auto* grid = dynamic_cast<platform::TwwCustomDBGrid*>(control)) return grid;
    return nullptr;
}

void TfrmBase::MenuItem11Click(TObject*) {
    mnSearch->SetEnabled(ActiveGrid() != nullptr);
}

void TfrmBase::mnSearchClick(TObject*) {
    platform::TwwCustomDBGrid* grid = ActiveGrid();
    // Without a focused grid, no dialog opens.
    if (!grid) return;
    qvSearchDialog1->SetSearchGrid(grid);
    qvSearchDialog1->SetSmartMatch(SmartLocate);
    {
        // The search reads the rows itself; fetching the next packet on a scroll would fight it.
        const EventSuspension scrolling =
            MainDataSet() ? SuspendNamedEvents(MainDataSet(), {"BeforeScroll"}) : EventSuspension();
        qvSearchDialog1->Execute();
    }
    // The setting is saved only when the user toggled smart matching during this search.
    if (qvSearchDialog1->SmartMatch() != SmartLocate) {
        SmartLocate = qvSearchDialog1->SmartMatch();
        SaveInputSetting(kQuickLocateSettings, kSmartMatchItem, SmartLocate);
    }
}

void TfrmBase::qvSearchDialog1InitDialog(TObject*, TfrmSearchDlg* dialog) {
    // The dialog takes the tool bar's font.
    dialog->Font()->Assign(*ToolBar1->Font());
    std::string caption = ScreenToDesign(qvSearchDialog1->Caption());
    // Under system code page 950, the caption gets an extra conversion.
    if (SystemCodePage() == "950") caption = QvConverter->ConvertText(2, caption);
    dialog->SetCaption(caption);
    for (int i = 0; i < dialog->ComponentCount(); ++i) {
        platform::TComponent* component = dialog->Components(i);
        // Every captioned control in the dialog is converted from design text to screen text.
        if (HasProperty(component, "Caption"))
            SetStringProperty(component, "Caption", DesignToScreen(GetStringProperty(component, "Caption")));
    }
    try {
        const platform::TField* selected = qvSearchDialog1->SearchGrid()->SelectedField();
        // Preselects the grid's current column when the dialog lists it, so the search starts on
        // that field.
        const int index = selected ? dialog->FieldNames()->IndexOf(selected->FieldName()) : -1;
        if (index >= 0) dialog->cbbFields->SetItemIndex(index);
    } catch (const std::exception&) {
        // The list keeps its first field.
    }
}

void TfrmBase::qvSearchDialog1BeforeSearch(TObject*, TfrmSearchDlg* dialog) {
    if (!dialog->cbbText->Text().empty()) return;
    Broker->ShowMsg("E", "000032",
                    {platform::Variant(DesignToScreen(QvUserIntl1->UserMessages()->SearchedTextBlank))});
    // Abort stops the search silently after the message.
    platform::Abort();
}

void TfrmBase::qvSearchDialog1AfterSearch(TObject*, TfrmSearchDlg* dialog, bool& found) {
    if (found) return;
    const std::string message = DesignToScreen(QvUserIntl1->UserMessages()->SearchedTextNotFound);
    // The searched text replaces the %s in the not-found message.
    Broker->ShowMsg(
        "E", "000032",
        {platform::Variant(FormatMessage(message, {platform::Variant(dialog->cbbText->Text())}))});
}

void TfrmBase::qvSearchDialog1SelectField(TObject*, TfrmSearchDlg*, const std::string& fieldName,
                                          const std::string&) {
    platform::TwwCustomDBGrid* grid = qvSearchDialog1->SearchGrid();
    platform::TDataSet* dataSet = grid ? grid->DataSet() : nullptr;
    // Moves the grid to the chosen field. Names that the dataset lacks leave the grid unchanged.
    if (platform::TField* field = dataSet ? dataSet->FindField(fieldName) : nullptr)
        grid->SetSelectedField(field);
}

}  // namespace framework
