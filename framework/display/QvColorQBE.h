#pragma once
// The colour filter dialog "颜色筛选": one check box per colour condition of the grid, painted in the
// condition's colours; the ticked ones restrict the browse to the records that meet them. It works on
// its own copy of the conditions and hands the ticks back on OK only.

#include "framework/display/libColormanage.h"
#include "framework/forms/QVForm.h"

#include <vector>

namespace platform {
class TBitBtn;
class TCheckBox;
class TPanel;
class TScrollBox;
}  // namespace platform

namespace framework {

class TColorQBEForm : public TQVForm {
    QVR_CLASS(TColorQBEForm, TQVForm)

  public:
    explicit TColorQBEForm(platform::TComponent* owner);

    /// The switch of colour management; its panel stays hidden.
    platform::TPanel* pnlTop;
    platform::TCheckBox* chkColorManage;
    platform::TScrollBox* boxMain;
    platform::TBitBtn* BBOK;
    platform::TBitBtn* BBCancel;

    /// One check box "chkColor" + i per condition, 20 pixels apart, in the condition's colours; once.
    void BuildBoxes(const std::vector<TColorCondition>& conditions);
    /// Runs the dialog with the boxes ticked from `conditions`; on OK the conditions take the ticks
    /// and `colorManage` the switch, and the result is true.
    bool Execute(bool& colorManage, std::vector<TColorCondition>& conditions);

  private:
    std::vector<platform::TCheckBox*> boxes_;
};

}  // namespace framework
