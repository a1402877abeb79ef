// The editing states Browse, Edit and Insert: the state shown in the status bar, Esc, the save
// question on closing, and the help identifier while browsing.
#include "framework/data/BaseCD.h"
#include "framework/forms/BaseCF.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/StatusBar.h"

namespace framework {
namespace {

struct StateTexts {
    const char* english;
    const char* chinese;
};

// Indexed by ShowState's kind - 1.
constexpr StateTexts kStateTexts[] = {{"Browse", "浏览"}, {"Edit", "更改"}, {"Insert", "新增"}};

}  // namespace

void TfrmBase::SetEditState(TEditState state) {
    EditState = state;
    ShowState(static_cast<int>(state) + 1);
}

void TfrmBase::ShowState(int kind) {
    if (kind >= 1 && kind <= 3) {
        const StateTexts& texts = kStateTexts[kind - 1];
        const std::string codePage = UICodePage();
        std::string text;
        if (codePage != "950" && codePage != "936")
            text = texts.english;
        else
            text = ConvertedOnce ? DesignToScreen(platform::DesignText(texts.chinese))
                                 : platform::DesignText(texts.chinese);
        Status->Panels()->Items(0)->SetText(text);
    }
    // Adding and saving change the rows shown without a scroll that would count them.
    if (platform::TDataSet* dataSet = MainDataSet()) ShowRecordCounter(*dataSet);
    UpdateActions();
}

bool TfrmBase::MainEditing() const {
    const platform::TDataSet* dataSet = MainDataSet();
    return dataSet && (dataSet->State() == platform::dsEdit || dataSet->State() == platform::dsInsert);
}

void TfrmBase::FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift) {
    TfrmRadical::FormKeyDown(sender, key, shift);
    if (key != platform::VK_ESCAPE) return;
    if (EditState == esBrowse)
        DoExitForm();
    else
        DoCancel(true);
}

void TfrmBase::FormCloseQuery(platform::TObject*, bool& canClose) {
    if (EditState == esBrowse) return;
    const int16_t answer = Broker->ShowMsg("D", EditState == esInsert ? "000001" : "000002");
    switch (answer) {
        case platform::mrYes:
            canClose = DoSave();
            break;
        case platform::mrNo:
            canClose = DoCancel(false);
            break;
        default:
            canClose = false;
            break;
    }
}

void TfrmBase::GetHelpId(const std::string& base, std::string& id) {
    if (EditState == esBrowse)
        id = base + "0000";
    else
        TfrmRadical::GetHelpId(base, id);
}

}  // namespace framework
