// Saved query schemes: the panel that lists the user's schemes of the program, saves the dialog's
// page under a name, opens, deletes and renames schemes, and restores a scheme into the dialog. The
// server keeps the schemes (LoadTable, InsertConTable, DeleteConTable, ChangeConName); the data
// module's cdsSaveCondition mirrors them.
#include "framework/query/QvQBE.h"

#include "framework/data/Brokers.h"
#include "framework/data/RadicalCD.h"
#include "framework/data/ShellTexts.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeConverter.h"
#include "framework/query/DocuConditionCF.h"
#include "framework/query/QBESchemeText.h"
#include "framework/query/QueryHost.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/Strings.h"

namespace framework {
namespace {

using platform::Variant;

// Compared with the name's size in bytes, as lstConditionEdited measures it.
constexpr size_t kMaxSchemeName = 20;

// True for empty text and for text of whitespace only.
bool IsBlank(std::string_view text) {
    return platform::TrimmedView(text).empty();
}

// The server's answer as text; empty and null as "".
std::string AnswerText(const Variant& answer) {
    return brokers::TextFromShell(answer);
}

}  // namespace

// ---- listing

void TQBEForm::ListSchemes() {
    // Reloads the scheme list from the server. Without a module, broker or dispatch server it
    // leaves the list empty; failures of the calls are raised again as platform::Exception with
    // the same message.
    TdmRadical* module = HostModule();
    TBrokers* broker = HostBroker();
    const platform::TViewStyle style = lstCondition->ViewStyle();
    const platform::ScopedCursor hourglass;
    // The view style and the cursor come back whatever happens while the list fills.
    struct RestoreStyle {
        platform::TListView* list;
        platform::TViewStyle style;
        ~RestoreStyle() { list->SetViewStyle(style); }
    } restore{lstCondition, style};
    lstCondition->SetViewStyle(platform::vsList);
    lstCondition->Items()->Clear();
    if (!module || !broker || !module->AppServer.IsDispatch()) return;
    try {
        // The server is asked for this user's schemes of this program before the mirror dataset is
        // read.
        platform::OleCall(module->AppServer, "LoadTable",
                          {brokers::ForShell(Variant::ArrayOf({broker->UserID, broker->ProgramID}))});
        platform::TwwClientDataSet& saved = *module->cdsSaveCondition;
        // Closing and reopening makes cdsSaveCondition fetch the rows the server now holds.
        saved.Close();
        saved.Open();
        for (saved.First(); !saved.Eof(); saved.Next()) {
            const std::string name = saved.FieldByName("NCONDITION")->AsString();
            platform::TListItem* item = lstCondition->Items()->Add();
            // The first time the dialog's conversion for the screen follows and converts the list too.
            item->SetCaption(prepared_ ? DataToScreenText(name) : name);
            item->SubItems()->Add(
                platform::DateTimeToStr(CompactToDate(saved.FieldByName("CREATE_DATE")->AsString())));
            item->SetImageIndex(0);
        }
    } catch (const std::exception& error) {
        throw platform::Exception(error.what());
    }
}

// Moves cdsSaveCondition to the row keyed by name, user and program, in that key order; false
// without module or broker, or while the dataset is closed. The caption is converted to data text
// first, as names are stored that way.
bool TQBEForm::FindScheme(const std::string& caption) {
    TdmRadical* module = HostModule();
    TBrokers* broker = HostBroker();
    if (!module || !broker || !module->cdsSaveCondition->Active()) return false;
    const std::string name = ScreenToDataText(caption);
    return module->cdsSaveCondition->FindKey(
        {Variant(name), Variant(broker->UserID), Variant(broker->ProgramID)});
}

// ---- saving

std::string TQBEForm::SchemeText() const {
    // Page 0 encodes the grid; any other page index, the detail page included, encodes the
    // advanced and detail texts. Both carry the row-limit text.
    if (ActivePageIndex() == 0) return EncodeGridScheme({cbTopRow->Text(), GridRows()});
    return EncodeAdvancedScheme(
        {cbTopRow->Text(), Memo1->Text(), SortEntries(), chkBody->Checked(), Memo2->Text()});
}

void TQBEForm::btnInsertClick(platform::TObject*) {
    // The grid gives up the focus only with a value it takes.
    try {
        // EAbort here means the grid refused its pending value, and nothing is saved.
        if (lstCondition->CanFocus()) lstCondition->SetFocus();
    } catch (const platform::EAbort&) {
        return;
    }
    // Still focused means the grid kept the focus, so the save stops.
    if (sg1->Focused()) return;
    TBrokers* broker = HostBroker();
    TdmRadical* module = HostModule();
    if (!broker || !module) return;
    // Lets the name dialog ask the broker whether this user already has a scheme of that name for
    // this program; the dialog decides replace.
    const auto exists = [this, broker](const std::string& name) {
        Variant result;
        return broker->CheckValue(
            "DOCUS", "01", Variant::ArrayOf({ScreenToDataText(name), broker->UserID, broker->ProgramID}),
            result);
    };
    std::string name;
    bool replace = false;
    // Cancelling or an empty name saves nothing.
    if (!AskSchemeName(this, Caption(), exists, name, replace) || name.empty()) return;

    bool saved = false;
    try {
        // Field order for InsertConTable: name, user, today as yyyymmdd, program, scheme text,
        // page index, replace flag; texts go in data text.
        const Variant scheme = Variant::ArrayOf(
            {Variant(ScreenToDataText(name)), Variant(broker->UserID),
             Variant(platform::FormatDateTime("yyyymmdd", platform::Date())), Variant(broker->ProgramID),
             Variant(ScreenToDataText(SchemeText())), Variant(int32_t{ActivePageIndex()}), Variant(replace)});
        // An empty answer means success; any answer text, or an exception, shows SaveFailed and
        // leaves the list as it is.
        saved =
            AnswerText(platform::OleCall(module->AppServer, "InsertConTable", {brokers::ForShell(scheme)}))
                .empty();
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved) {
        ShowError(TQbeMessage::SaveFailed);
        return;
    }
    // After a save the list is reloaded and the host is told the schemes changed.
    ListSchemes();
    Host()->QuerySchemesChanged();
}

// ---- opening and restoring

void TQBEForm::btnOpenClick(platform::TObject*) {
    platform::TListItem* item = lstCondition->Selected();
    TdmRadical* module = HostModule();
    // Needs a selected item whose row FindScheme can position; otherwise nothing happens and no
    // message is shown.
    if (!item || !module || !FindScheme(item->Caption())) return;
    platform::TwwClientDataSet& saved = *module->cdsSaveCondition;
    if (!ApplyScheme(saved.FieldByName("ActivePage")->AsInteger(),
                     saved.FieldByName("VCONDITION")->AsString()))
        ShowError(TQbeMessage::OpenFailed);
}

// Indices outside 0 to 2 are refused before anything changes. The page is switched and the default
// button updated before the text is restored, so the page changes even when decoding fails; any
// exception counts as failure.
bool TQBEForm::ApplyScheme(int pageIndex, const std::string& text) {
    try {
        platform::TTabSheet* pages[] = {TabSheet1, TabSheet2, TabSheet3};
        if (pageIndex < 0 || pageIndex > 2) return false;
        if (pageIndex == 2) TabSheet3->SetTabVisible(true);
        ExtPageControl1->SetActivePage(pages[pageIndex]);
        UpdateDefaultButton();
        return pageIndex == 0 ? RestoreGridScheme(text) : RestoreAdvancedScheme(text);
    } catch (const std::exception&) {
        return false;
    }
}

bool TQBEForm::RestoreGridScheme(const std::string& text) {
    const auto scheme = DecodeGridScheme(text);
    // Text that does not decode leaves the grid untouched.
    if (!scheme) return false;
    // A row on a field the dialog does not offer (another language's label, a field since removed)
    // would drop out of the condition and widen the query: such a scheme is refused, the grid untouched.
    for (const QbeGridRow& cells : scheme->rows) {
        const std::string label = platform::Trim(DataToScreenText(cells.field));
        if (!label.empty() && !fields_.FindByLabel(label)) return false;
    }
    ResetGrid();
    // Restoring starts from an emptied grid and the scheme's row limit.
    SetTopRows(TopRowsOf(scheme->topRows));
    int32_t row = sg1->FixedRows();
    for (const QbeGridRow& cells : scheme->rows) {
        // The first condition goes into the row ResetGrid leaves; each later one appends a row, so
        // three conditions use rows 1 to 3.
        if (row > sg1->FixedRows()) AppendRow();
        ChooseField(row, DataToScreenText(cells.field));
        sg1->SetCells(1, row, DataToScreenText(cells.op));
        sg1->SetCells(2, row, DataToScreenText(cells.value));
        sg1->SetCells(3, row, DataToScreenText(cells.connector));
        ++row;
    }
    // Value cells holding only spaces are emptied.
    for (row = sg1->FixedRows(); row < sg1->RowCount(); ++row)
        if (IsBlank(sg1->Cells(2, row))) sg1->SetCells(2, row, "");
    return true;
}

bool TQBEForm::RestoreAdvancedScheme(const std::string& text) {
    const auto scheme = DecodeAdvancedScheme(text);
    if (!scheme) return false;
    // Sort entries are replaced, not merged; Memo2 is set even when the scheme has no detail part.
    ListBox2->Clear();
    SetTopRows(TopRowsOf(scheme->topRows));
    Memo1->SetText(DataToScreenText(scheme->where));
    for (const QbeSortEntry& entry : scheme->sort) {
        const int index = ListBox2->Items()->Add(DataToScreenText(entry.text));
        ListBox2->SetChecked(index, entry.descending);
    }
    chkBody->SetChecked(scheme->detail);
    TabSheet3->SetTabVisible(scheme->detail);
    Memo2->SetText(DataToScreenText(scheme->detailWhere));
    return true;
}

// ---- deleting and renaming

void TQBEForm::btnDeleteClick(platform::TObject*) {
    // Deletes the selected scheme after a yes to the prompt with its name appended. A non-empty
    // server answer is raised as an exception, and the list is then not reloaded.
    platform::TListItem* item = lstCondition->Selected();
    TBrokers* broker = HostBroker();
    TdmRadical* module = HostModule();
    if (!item || !broker || !module) return;
    const std::string name = item->Caption();
    if (ShowMessageDialog(Message(TQbeMessage::DeletePrompt) + name, platform::mtConfirmation,
                          {platform::mbYes, platform::mbNo}) != platform::mrYes)
        return;
    const Variant key = Variant::ArrayOf({ScreenToDataText(name), broker->UserID, broker->ProgramID});
    const std::string answer =
        AnswerText(platform::OleCall(module->AppServer, "DeleteConTable", {brokers::ForShell(key)}));
    if (!answer.empty()) throw platform::Exception(answer);
    ListSchemes();
    Host()->QuerySchemesChanged();
}

// text is the edited caption by reference; refuse shows the message and sets it back, so the item
// keeps its old caption.
void TQBEForm::lstConditionEdited(platform::TObject*, platform::TListItem* item, std::string& text) {
    const std::string oldCaption = item->Caption();
    const auto refuse = [&](TQbeMessage line) {
        ShowError(line);
        text = oldCaption;
    };
    // Checked in order: blank, longer than kMaxSchemeName, used by another item; an unchanged name
    // then needs no server call.
    if (IsBlank(text)) return refuse(TQbeMessage::EmptyName);
    if (text.size() > kMaxSchemeName) return refuse(TQbeMessage::NameTooLong);
    for (int i = 0; i < lstCondition->Items()->Count(); ++i) {
        const platform::TListItem* other = lstCondition->Items()->Item(i);
        if (other != item && other->Caption() == text) return refuse(TQbeMessage::NameTaken);
    }
    if (text == oldCaption) return;
    TBrokers* broker = HostBroker();
    TdmRadical* module = HostModule();
    if (!broker || !module) return refuse(TQbeMessage::RenameFailed);
    const auto key = [&](const std::string& caption) {
        return Variant::ArrayOf({ScreenToDataText(caption), broker->UserID, broker->ProgramID});
    };
    // The server gets the old and new keys; after a non-empty answer, the caption is set back and
    // the answer raised.
    const std::string answer =
        AnswerText(platform::OleCall(module->AppServer, "ChangeConName", {key(oldCaption), key(text)}));
    if (!answer.empty()) {
        refuse(TQbeMessage::RenameFailed);
        throw platform::Exception(answer);
    }
    // The mirror row is renamed too, so FindScheme finds the new name without reloading the list.
    if (FindScheme(oldCaption)) {
        platform::TwwClientDataSet& saved = *module->cdsSaveCondition;
        saved.Edit();
        saved.FieldByName("NCONDITION")->SetAsString(ScreenToDataText(text));
        saved.Post();
    }
    Host()->QuerySchemeRenamed(oldCaption, text);
}

// ---- views

void TQBEForm::SetViewStyle(int style) {
    // The menu array follows the view style order vsIcon, vsSmallIcon, vsList, vsReport, so the
    // item at the style's index is the only one checked.
    lstCondition->SetViewStyle(static_cast<platform::TViewStyle>(style));
    platform::TMenuItem* items[] = {miViewIcon, miViewSmallIcon, miViewList, miViewReport};
    for (int i = 0; i < 4; ++i) items[i]->SetChecked(i == style);
}

void TQBEForm::ViewIconExecute(platform::TObject*) {
    SetViewStyle(platform::vsIcon);
}

void TQBEForm::ViewSmallIconExecute(platform::TObject*) {
    SetViewStyle(platform::vsSmallIcon);
}

void TQBEForm::ViewListExecute(platform::TObject*) {
    SetViewStyle(platform::vsList);
}

void TQBEForm::ViewReportExecute(platform::TObject*) {
    SetViewStyle(platform::vsReport);
}

void TQBEForm::ToolButton1Click(platform::TObject* sender) {
    // The button itself steps on through the styles, from small icons at the first press.
    static constexpr void (TQBEForm::*kSteps[])(platform::TObject*) = {
        &TQBEForm::ViewIconExecute, &TQBEForm::ViewSmallIconExecute, &TQBEForm::ViewListExecute,
        &TQBEForm::ViewReportExecute};
    // Counts presses only; menu choices leave it alone. From 0 the first press gives 1, small
    // icons; from 3 it wraps to 0, large icons.
    viewStep_ = (viewStep_ + 1) % 4;
    (this->*kSteps[viewStep_])(sender);
}

}  // namespace framework
