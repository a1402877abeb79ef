/*
 * Builds the classification entry window: header editors for kind, code, short name, full name and
 * remark, plus a hidden combo box the grid uses for the kind. FormCreate creates the data module
 * and binds every control to its field before the inherited creation runs. After initialization
 * the letter kinds may be removed, and the header's kind box is widened to fit its longest item.
 * Printing covers the whole result, or, between BeginBatchPrint and EndBatchPrint, collects each
 * current row's key and prints them together at the end.
 */
#include "jobs/partner-classification/Ptci08CF.h"

#include "framework/controls/FDBGrid.h"
#include "framework/controls/QvrEdit.h"
#include "framework/data/Brokers.h"
#include "framework/data/PropertyAccess.h"
#include "jobs/partner-classification/Ptci08CD.h"
#include "platform/core/AnsiString.h"
#include "platform/core/DesignText.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/UiBackend.h"
#include "platform/vcl/wwDBComboBox.h"

#include <algorithm>

namespace jobs {
namespace {

using namespace platform::literals;

// The classification kinds: what the lists show, and the value MR001 keeps.
struct Kind {
    const char* shown;
    const char* value;
};

// FillKinds stores each entry as shown text, a tab, then the value kept in MR001.
constexpr Kind kKinds[] = {
    {"1:渠道", "1"},         {"2:类型", "2"},     {"3:地区", "3"},         {"4:国家", "4"},
    {"5:路线", "5"},         {"6:其他", "6"},     {"7:提成", "7"},         {"8:活动", "8"},
    {"9:供应商分类", "9"},   {"A:来源", "A"},     {"B:行业", "B"},         {"C:市场活动性质", "C"},
    {"D:业务活动方式", "D"}, {"E:问题分类", "E"}, {"F:问题处理方式", "F"},
};

// The kinds "A" to "F" follow the first nine.
constexpr int kFirstLetterKind = 9;
// The six entries from index 9 are kinds A to F. AfterInitialize deletes index 9 six times, since
// each deletion moves the next entry down into that slot.
constexpr int kLetterKinds = 6;

constexpr int32_t kEditHeight = 21;

// Room a combo box needs beside its text: the drop-down button, the frame and the text's margins.
constexpr int32_t kComboChrome = 30;

// Widens a combo box to show its longest item whole, in the interface's language: the kind's code
// before the colon is what tells the kinds apart.
void FitToLongestItem(platform::TwwDBCustomComboBox& box) {
    // Measures every shown item in the box's font. Example: widest 90 px with width 102 gives 120
    // > 102, so the width becomes 120; the box only ever grows.
    int32_t widest = 0;
    for (int i = 0; i < box.Items()->Count(); ++i)
        widest = std::max(widest, platform::CurrentBackend().TextExtent(*box.Font(), box.ShownText(i)).cx);
    if (widest + kComboChrome > box.Width()) box.SetWidth(widest + kComboChrome);
}

void FillKinds(platform::TStrings& items) {
    for (const Kind& kind : kKinds) items.Add(platform::DesignText(kind.shown) + "\t" + kind.value);
}

// Every editor is owned by the form, placed on `parent`, given the same 21-pixel height, and
// captioned with its label through DesignText.
template <class Edit>
Edit* NewEdit(platform::TComponent* owner, platform::TWinControl* parent, const char* name, const char* label,
              int32_t left, int32_t top, int32_t width) {
    auto* edit = new Edit(owner);
    edit->SetName(name);
    edit->SetParent(parent);
    edit->SetBounds(left, top, width, kEditHeight);
    edit->SetCaption(platform::DesignText(label));
    return edit;
}

}  // namespace

QVR_PUBLISHED(TfrmPtci08, p) {}

TfrmPtci08::TfrmPtci08(platform::TComponent* owner) : TfrmSingle(owner) {
    SetName("frmPtci08");
    SetCaption("交易对象分类录入作业"_gb);
    SetBounds(Left(), Top(), 548, 319);
    SetPosition(platform::poDesktopCenter);
    pnlHead->SetHeight(0);
    pgHead->SetActivePage(tbsHead1);

    cboMR001 = NewEdit<framework::TQvDBComboBox>(this, tbsHead1, "cboMR001", "分类方式", 62, 14, 102);
    cboMR001->SetStyle(platform::csDropDownList);
    cboMR001->SetMapList(true);
    cboMR001->SetAllowClearKey(false);
    cboMR001->SetShowMatchText(true);
    cboMR001->SetDropDownCount(10);
    // Both kind boxes get the same fifteen entries, so header and grid agree. AfterInitialize
    // trims both together.
    FillKinds(*cboMR001->Items());
    edMR002 = NewEdit<framework::TQvDBEdit>(this, tbsHead1, "edMR002", "编号", 62, 49, 68);
    edMR003 = NewEdit<framework::TQvDBEdit>(this, tbsHead1, "edMR003", "简称", 62, 84, 81);
    edMR004 = NewEdit<framework::TQvDBEdit>(this, tbsHead1, "edMR004", "全称", 62, 118, 362);
    edMR005 = NewEdit<framework::TQvBtnDBEdit>(this, tbsHead1, "edMR005", "备注", 62, 153, 362);
    edMR005->SetHint("[F2]常用语查询"_gb);
    edMR005->SetButtonHint("常用语查询"_gb);
    edMR005->SetGlyphIndex(11);

    gdHead->SetBounds(gdHead->Left(), gdHead->Top(), 532, 181);
    // Hidden; the data module's control type entry for MR001 names this box as the grid's editor
    // for that column.
    cboMR001G = new platform::TwwDBComboBox(this);
    cboMR001G->SetName("cboMR001G");
    cboMR001G->SetParent(tbsBrowse);
    cboMR001G->SetVisible(false);
    cboMR001G->SetStyle(platform::csDropDownList);
    cboMR001G->SetMapList(true);
    cboMR001G->SetDropDownCount(8);
    FillKinds(*cboMR001G->Items());
}

// nullptr when DataModule is absent or not a TdmPtci08.
TdmPtci08* TfrmPtci08::dmPtci08() const {
    return dynamic_cast<TdmPtci08*>(DataModule);
}

const platform::ClassInfo& TfrmPtci08::DataModuleClass() const {
    return TdmPtci08::StaticClass();
}

void TfrmPtci08::FormCreate(platform::TObject* sender) {
    // The data module must exist before BindControls reads dsMain. Controls are bound before the
    // inherited FormCreate runs.
    CreateDataModule();
    BindControls();
    TfrmSingle::FormCreate(sender);
    VersionStamp = kVersionStamp;
}

void TfrmPtci08::BindControls() {
    const auto bind = [this](auto* control, const char* field) {
        control->SetDataSource(dmPtci08()->dsMain);
        control->SetDataField(field);
    };
    bind(cboMR001, "MR001");
    bind(edMR002, "MR002");
    bind(edMR003, "MR003");
    bind(edMR004, "MR004");
    bind(edMR005, "MR005");
    bind(cboMR001G, "MR001");
}

void TfrmPtci08::InitVariables() {
    TfrmSingle::InitVariables();
    // New records start at the kind; edits start at the short name, after the key fields MR001 and
    // MR002.
    FirstAddControl = cboMR001;
    FirstEditControl = edMR003;
    dmPtci08()->SetKeyFields("MR001,MR002");
    MergeRequiredFields("CdsMain:MR001");
}

void TfrmPtci08::F2Lookup(uint16_t& key, platform::TWinControl* control) {
    TfrmSingle::F2Lookup(key, control);
    // After the inherited handling, only a control bound to MR005 opens the phrase picker.
    if (platform::Trim(framework::GetStringProperty(control, "DataField")) == "MR005")
        PickPhrase(dmPtci08()->cdsMain->FieldByName("MR005"));
}

void TfrmPtci08::AfterInitialize() {
    TfrmSingle::AfterInitialize();
    // With sys088 at N, kinds A to F leave both lists.
    if (Broker->GetSysValue("sys088") == "N")
        for (platform::TStrings* items : {cboMR001->Items(), cboMR001G->Items()})
            for (int i = 0; i < kLetterKinds; ++i) items->Delete(kFirstLetterKind);
    // Only the header box is widened; the grid's box keeps its width.
    FitToLongestItem(*cboMR001);
}

// ---- printing

bool TfrmPtci08::DoPrint() {
    // Inside a batch the current row's key is only recorded; printing waits for EndBatchPrint.
    if (batchRows_) {
        batchRows_->push_back(CurrentRowKey());
        return true;
    }
    // Outside a batch, an empty key list prints the whole result.
    return PrintResultList({});
}

void TfrmPtci08::BeginBatchPrint() {
    // Starts a batch with an empty list; a second call discards rows already collected.
    batchRows_.emplace();
}

void TfrmPtci08::EndBatchPrint() {
    // Moving out leaves the optional engaged, so reset is needed to end the batch. A batch that
    // collected no rows prints nothing rather than the whole result.
    const std::vector<std::string> rows = std::move(batchRows_).value_or(std::vector<std::string>{});
    batchRows_.reset();
    if (!rows.empty()) PrintResultList(rows);
}

}  // namespace jobs
