/*
 * Chooses which Qt view class wraps a control, by testing the control's dynamic type, and creates
 * that view with its widget under the given parent. The tests run in a fixed order and the first
 * match wins, so a class must be tested before any class it derives from, or its controls would
 * get the base family's view. A control that matches no test gets a ContainerView.
 */
#include "platform/qt/ViewFactory.h"

#include "platform/qt/ButtonViews.h"
#include "platform/qt/ChoiceViews.h"
#include "platform/qt/EditViews.h"
#include "platform/qt/GridView.h"
#include "platform/qt/ItemViews.h"
#include "platform/qt/PageControlView.h"
#include "platform/qt/StaticViews.h"
#include "platform/qt/StatusBarView.h"
#include "platform/qt/ToolBarView.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/Grid.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/wwDBComboBox.h"

namespace platform {
namespace {

// True when the control's dynamic type is Model or derives from it.
template <class Model>
bool Is(const TControl& control) {
    return dynamic_cast<const Model*>(&control) != nullptr;
}

}  // namespace

// Every path returns a newly made view, so the result is never nullptr, and the caller owns it.
// When adding a family, place its test above the test of any class it derives from.
std::unique_ptr<ControlView> MakeView(TControl& control, QWidget* parent) {
    // Derived families before their bases: a memo is an edit, a bitmap button a button.
    if (Is<TCustomMemo>(control)) return std::make_unique<MemoView>(control, parent);
    // Tested ahead of TCustomEdit and TCustomComboBox, so this combo box gets its own view even if
    // it derives from either of them.
    if (Is<TwwDBCustomComboBox>(control)) return std::make_unique<DataComboView>(control, parent);
    if (Is<TCustomEdit>(control)) return std::make_unique<EditView>(control, parent);
    // Placed after TCustomEdit, so a control that is both an edit and a combo box becomes an
    // EditView.
    if (Is<TCustomComboBox>(control)) return std::make_unique<ComboBoxView>(control, parent);
    if (Is<TCustomListBox>(control)) return std::make_unique<ListBoxView>(control, parent);
    if (Is<TCustomCheckBox>(control)) return std::make_unique<CheckBoxView>(control, parent);
    if (Is<TRadioButton>(control)) return std::make_unique<RadioButtonView>(control, parent);
    // TBitBtn comes before TButton, so a bitmap button does not fall through to a plain
    // ButtonView.
    if (Is<TBitBtn>(control)) return std::make_unique<BitBtnView>(control, parent);
    if (Is<TButton>(control)) return std::make_unique<ButtonView>(control, parent);
    if (Is<TSpeedButton>(control)) return std::make_unique<SpeedButtonView>(control, parent);
    if (Is<TCustomGrid>(control)) return std::make_unique<GridView>(control, parent);
    if (Is<TCustomListView>(control)) return std::make_unique<ListViewView>(control, parent);
    if (Is<TCustomTreeView>(control)) return std::make_unique<TreeViewView>(control, parent);
    if (Is<TGauge>(control)) return std::make_unique<GaugeView>(control, parent);
    if (Is<TPageControl>(control)) return std::make_unique<PageControlView>(control, parent);
    if (Is<TToolBar>(control)) return std::make_unique<ToolBarView>(control, parent);
    // The toolbar test comes first, so this test only sees controls that are not toolbars
    // themselves.
    if (Is<TToolButton>(control)) return std::make_unique<ToolButtonView>(control, parent);
    if (Is<TStatusBar>(control)) return std::make_unique<StatusBarView>(control, parent);
    if (Is<TCustomLabel>(control)) return std::make_unique<LabelView>(control, parent);
    if (Is<TCustomGroupBox>(control)) return std::make_unique<GroupBoxView>(control, parent);
    // The fallback covers every other control, including forms and panels, as a plain container.
    return std::make_unique<ContainerView>(control, parent);
}

}  // namespace platform
