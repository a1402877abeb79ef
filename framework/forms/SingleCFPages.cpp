// The pages of the single-table window: the rights that keep the user off pages, Ctrl+Tab between
// them, and Enter walking through the fields and the pages to the save.
#include "framework/data/SingleCD.h"
#include "framework/forms/SingleCF.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Grid.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StringList.h"

#include <algorithm>

namespace framework {
namespace {

using platform::TTabSheet;
using platform::TWinControl;

// Only the first sixteen pages have an end control.
constexpr int kPagesWithEnds = 16;

// True only while the dataset is in edit or insert state; a null dataset gives false, so
// FormKeyPress leaves Enter to the base form when there is no main dataset.
bool IsRecordEditing(const platform::TDataSet* dataSet) {
    return dataSet && (dataSet->State() == platform::dsEdit || dataSet->State() == platform::dsInsert);
}

}  // namespace

void TfrmSingle::ShowPage(TTabSheet* page) {
    pgHead->SetActivePage(page);
}

void TfrmSingle::FocusIfPossible(TWinControl* control) {
    if (control && control->CanFocus()) control->SetFocus();
}

// ---- page rights

void TfrmSingle::pgHeadChanging(platform::TObject*, bool&) {
    // Remembers the page being left before the switch happens, so pgHeadChange can send the user
    // back to it when the new page is refused.
    PreviousPage = pgHead->ActivePage();
}

void TfrmSingle::pgHeadChange(platform::TObject*) {
    if (!SingleModule()) return;
    TTabSheet* page = pgHead->ActivePage();
    if (!page) return;
    const int index = page->PageIndex();
    // While a record is being edited and FocusPageOne is set, the browse page is refused, keeping
    // the user on the detail pages.
    const bool browseWhileEditing = EditState != esBrowse && page == tbsBrowse && FocusPageOne;
    // Rights 16 to 29 keep the user off pages 1 to 14.
    const bool blocked = index >= 1 && index <= 14 && HasRight(15 + index);
    // Example: switching to page index 3 while right 18 is held goes back to PreviousPage; with no
    // PreviousPage recorded, the switch stands.
    if ((browseWhileEditing || blocked) && PreviousPage) ShowPage(PreviousPage);
}

// A page's end control is the visible, enabled windowed control with the highest TabOrder among
// the page's direct controls. UDF and browse pages are skipped. LastDetailControl ends up as the
// end of the last page that has one.
void TfrmSingle::FindPageEnds() {
    PageEndControls().Clear();
    LastDetailControl = nullptr;
    for (int i = 0; i < std::min(pgHead->PageCount(), kPagesWithEnds); ++i) {
        TTabSheet* page = pgHead->Pages(i);
        if (page == tbsUDF || page == tbsBrowse) continue;
        TWinControl* end = nullptr;
        for (int c = 0; c < page->ControlCount(); ++c) {
            auto* control = dynamic_cast<TWinControl*>(page->Controls(c));
            if (control && control->Visible() && control->Enabled() &&
                (!end || control->TabOrder() > end->TabOrder()))
                end = control;
        }
        // A page with no such control adds no name and leaves LastDetailControl as it was.
        if (!end) continue;
        PageEndControls().Add(end->Name());
        LastDetailControl = end;
    }
}

// Matching is by name only, so an unnamed control never counts as a page end.
bool TfrmSingle::IsPageEnd(const TWinControl& control) const {
    return !control.Name().empty() && PageEndControls().IndexOf(control.Name()) >= 0;
}

// Searches backward from the browse page and returns the nearest tab that is visible; returns
// nullptr when none is.
TTabSheet* TfrmSingle::LastPageBeforeBrowse() const {
    for (int i = tbsBrowse->PageIndex() - 1; i >= 0; --i)
        if (pgHead->Pages(i)->TabVisible()) return pgHead->Pages(i);
    return nullptr;
}

// While editing, paging wraps among the detail pages. Example: with browse at index 4, going
// forward from page 3 returns to page 0, and going back from page 0 reaches the last visible page
// before browse. Otherwise the control's own next or previous page is chosen.
void TfrmSingle::TurnPage(bool forward) {
    const TTabSheet* active = pgHead->ActivePage();
    const bool editing = EditState != esBrowse;
    if (editing && active && forward && active->PageIndex() == tbsBrowse->PageIndex() - 1) {
        pgHead->ClickTab(pgHead->Pages(0));
    } else if (editing && active && !forward && active->PageIndex() == 0) {
        if (TTabSheet* last = LastPageBeforeBrowse()) pgHead->ClickTab(last);
    } else {
        pgHead->SelectNextPage(forward);
    }
}

// ---- keys

void TfrmSingle::FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift) {
    using namespace platform;
    // Enter on a grid in the browse page opens the first page; pgHeadChange is called so the page
    // rights apply to this switch as they would to a tab click.
    if (key == VK_RETURN && pgHead->ActivePage() == tbsBrowse &&
        dynamic_cast<TCustomGrid*>(ActiveControl())) {
        ShowPage(pgHead->Pages(0));
        pgHeadChange(pgHead);
        // Zeroing the key keeps the base form from handling it as well.
        key = 0;
        return;
    }
    if (shift.Contains(ssCtrl) && (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT)) {
        // Ctrl+PageDown and Ctrl+Tab go forward; Ctrl+PageUp and Ctrl+Shift+Tab go back.
        TurnPage(key == VK_NEXT || (key == VK_TAB && !shift.Contains(ssShift)));
        key = 0;
        return;
    }
    TfrmBase::FormKeyDown(sender, key, shift);
}

void TfrmSingle::FormKeyPress(platform::TObject* sender, char& key) {
    TWinControl* control = ActiveControl();
    // On a control that takes calculator keys, these characters open the calculator instead of
    // being typed.
    if ((key == '+' || key == '*' || key == '/') && control && TakesCalculatorKeys(control)) {
        key = 0;
        Calculator(control);
        return;
    }
    if (key == '\r' && control && IsRecordEditing(MainDataSet())) {
        // A memo takes Enter as a line break.
        if (control->ClassType().InheritsFrom("TCustomMemo")) return;
        // A true result means Enter was used to move on or save.
        if (EnterKey(control)) {
            key = 0;
            return;
        }
    }
    TfrmBase::FormKeyPress(sender, key);
}

// The save check comes first because the last detail control is also a page end and would
// otherwise just turn the page. A false result leaves Enter to the base form.
bool TfrmSingle::EnterKey(TWinControl* control) {
    if (control == LastDetailControl) {
        DoSave();
        return true;
    }
    if (IsPageEnd(*control)) {
        pgHead->SelectNextPage(true);
        return true;
    }
    if (control->ClassType().InheritsFrom("TRadioButton")) {
        const TWinControl* group = control->Parent();
        // Enter on a radio button moves to the next control, or to the next page when the button's
        // group is a page end.
        if (group && IsPageEnd(*group))
            pgHead->SelectNextPage(true);
        else
            SelectNext(control, true, true);
        return true;
    }
    return false;
}

}  // namespace framework
