// Batch processing over the rows selected in the grid: the batch menu, selecting every row, and
// printing the selected rows.
#include "framework/controls/FDBGrid.h"
#include "framework/data/DisabledControls.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/ToolBar.h"

namespace framework {

void TfrmSingle::UpdateBatchMenu() {
    miBBPrint->SetEnabled(miDirectPrint->Enabled() && btnPrint->Enabled() && !VoucherFormatKey.empty());
    miBBSelectAll->SetEnabled(EditState == esBrowse && miBBPrint->Enabled());
    miBBUnSelectAll->SetEnabled(miBBSelectAll->Enabled());
    if (TdmSingle* module = SingleModule()) module->ShowSelection(miBBSelectAll->Enabled());
}

void TfrmSingle::P1Click(platform::TObject*) {
    UpdateBatchMenu();
}

void TfrmSingle::miBBPrintClick(platform::TObject*) {
    platform::TwwClientDataSet* main = MainDataSet();
    if (!main || selectionOrder_.empty()) return;
    {
        const DisabledControls still(*main);
        // The marks go also when a print fails: the batch is done either way.
        struct EndBatch {
            TfrmSingle& form;
            ~EndBatch() {
                form.EndBatchPrint();
                form.ClearSelection();
            }
        } endBatch{*this};
        BeginBatchPrint();
        for (const std::string& key : std::vector<std::string>(selectionOrder_))
            if (GoToRowKey(key)) DoPrint();
    }
    UpdateActions();
}

void TfrmSingle::miBBSelectAllClick(platform::TObject*) {
    ShowPage(tbsBrowse);
    TdmSingle* module = SingleModule();
    platform::TwwClientDataSet* main = MainDataSet();
    if (!module || !main || !main->Active()) return;
    // Only the rows already fetched: walking the rows must not fetch further packets.
    struct RestoreFetching {
        bool& fetchOnScroll;
        bool saved;
        ~RestoreFetching() { fetchOnScroll = saved; }
    } restore{module->FetchOnScroll, module->FetchOnScroll};
    module->FetchOnScroll = false;
    const platform::TBookmark start = main->GetBookmark();
    {
        const DisabledControls still(*main);
        for (main->First(); !main->Eof(); main->Next()) SelectRow(RowKey(*main));
        main->GotoBookmark(start);
    }
    gdHead->Invalidate();
    UpdateActions();
}

void TfrmSingle::miBBUnSelectAllClick(platform::TObject*) {
    ClearSelection();
    UpdateActions();
}

}  // namespace framework
