#pragma once
// Page controls: a tab bar over the pages, which are the page control's child views. A tab click is the
// model's ClickTab, which OnChanging may veto; the tab bar then shows the model's page again.

#include "platform/qt/ControlView.h"

#include <vector>

class QTabBar;

namespace platform {

class TControl;
class TTabSheet;

class PageControlView : public ControlView {
  public:
    PageControlView(TControl& control, QWidget* parent);
    bool ModelTakesMouse(const QWidget* target) const override;
    QTabBar* TabBar() const { return tabBar_; }

  protected:
    void SyncContent() override;

  private:
    QTabBar* tabBar_;
    /// The pages whose tabs show, in tab order.
    std::vector<TTabSheet*> tabPages_;
};

}  // namespace platform
