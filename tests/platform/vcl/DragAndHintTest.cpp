/*
 * Checks drag and drop between check list boxes and the hint window on a shown headless form. The
 * fixture holds a three-item list with 18-pixel items, and ItemPoint gives a point inside an item,
 * used both as a drag start and as a drop or mouse-move target. Handlers append to the shared log
 * so event order can be compared.
 */
#include <gtest/gtest.h>

#include "platform/vcl/CheckListBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/UserInput.h"
#include "tests/platform/vcl/Headless.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class DragAndHintTest : public HeadlessTest {
  protected:
    DragAndHintTest() {
        list = new TCheckListBox(&form);
        list->SetParent(&form);
        list->SetItemHeight(18);
        for (const char* item : {"A", "B", "C"}) list->Items()->Add(item);
        form.Show();
    }

    // Item n spans y = 18n to 18n + 17, so y = 18n + 5 lies inside it; item 2 gives (30, 41).
    TPoint ItemPoint(int index) const { return {30, 18 * index + 5}; }

    TForm form{nullptr};
    TCheckListBox* list;
    Log log;
};

}  // namespace

TEST_F(DragAndHintTest, AnAutomaticDragDropsWhereTheTargetAccepts) {
    // OnDragOver accepts only drags whose source is the list itself, and OnDragDrop logs the item
    // under the drop point.
    list->OnDragOver = [&](TObject* sender, TObject* source, int32_t, int32_t, TDragState, bool& accept) {
        accept = source == sender;
    };
    list->OnDragDrop = [&](TObject*, TObject* source, int32_t x, int32_t y) {
        log.push_back("drop " + std::to_string(list->ItemAtPos({x, y})));
    };
    list->OnClick = [&](TObject*) { log.push_back("click"); };
    EXPECT_FALSE(DragControl(*list, ItemPoint(0), *list, ItemPoint(2))) << "manual drag mode";
    // Drops whatever the manual attempt logged, so only the automatic drag's events are compared.
    log.clear();
    list->SetDragMode(dmAutomatic);
    EXPECT_TRUE(DragControl(*list, ItemPoint(1), *list, ItemPoint(2)));
    EXPECT_EQ(list->ItemIndex(), 1) << "the press selected the dragged item";
    EXPECT_EQ(log, (Log{"click", "drop 2"})) << "the press selects, the release is no click";

    auto* other = new TCheckListBox(&form);
    other->SetParent(&form);
    other->SetLeft(200);
    EXPECT_FALSE(DragControl(*list, ItemPoint(0), *other, ItemPoint(0))) << "no OnDragOver: refused";
    // A disabled source starts no drag, even onto itself.
    list->SetEnabled(false);
    EXPECT_FALSE(DragControl(*list, ItemPoint(0), *list, ItemPoint(1)));
}

TEST_F(DragAndHintTest, HintWindowsShowWhereTheyArePut) {
    auto* hint = new THintWindow(&form);
    EXPECT_FALSE(hint->Active());
    EXPECT_FALSE(hint->Visible());
    // CalcHintRect measures the text within a maximum width; 1000 gives its natural size, which is
    // then used to place the hint at (100, 50).
    const TRect size = hint->CalcHintRect(1000, "field text");
    EXPECT_GT(size.Width(), 0);
    EXPECT_EQ(hint->CalcHintRect(20, "field text").Width(), 20) << "at most the width given";
    hint->ActivateHint(Bounds(100, 50, size.Width(), size.Height()), "field text");
    EXPECT_TRUE(hint->Active());
    EXPECT_EQ(hint->Caption(), "field text");
    EXPECT_EQ(hint->Left(), 100);
    // ReleaseHandle makes the hint inactive again.
    hint->ReleaseHandle();
    EXPECT_FALSE(hint->Active());

    int32_t moved = -1;
    list->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t y) { moved = y; };
    // The move is delivered in list coordinates, so the handler sees item 2's y, 41.
    EXPECT_TRUE(MoveMouseOver(*list, ItemPoint(2)));
    EXPECT_EQ(moved, ItemPoint(2).Y);
}
