/*
 * Mirrors a TPageControl's visible tabs in a QTabBar inside a plain container widget. SyncContent
 * rebuilds the tabs only when their captions differ, refreshes tabPages_ so that tab indexes map
 * to sheets, selects the model's active page, and sizes the bar to the strip above DisplayRect. A
 * user's click goes to ClickTab, and the next sync puts the bar back on whatever page the model
 * then has.
 */
#include "platform/qt/PageControlView.h"
#include "platform/qt/GuardedCall.h"

#include "platform/vcl/PageControl.h"

#include <QTabBar>

namespace platform {

PageControlView::PageControlView(TControl& control, QWidget* parent)
    : ControlView(control, new QWidget(parent)), tabBar_(new QTabBar(Widget())) {
    tabBar_->setDrawBase(true);
    tabBar_->setExpanding(false);
    // `tabBarClicked` comes from the user only.
    QObject::connect(tabBar_, &QTabBar::tabBarClicked, tabBar_, [this](int index) {
        // The index is -1 for a click outside any tab. It is also checked against tabPages_, which
        // can be shorter than the bar between syncs.
        if (!ControlAlive() || index < 0 || index >= static_cast<int>(tabPages_.size())) return;
        TTabSheet* page = tabPages_[static_cast<size_t>(index)];
        GuardedCall([&] { static_cast<TPageControl&>(Control()).ClickTab(page); });
    });
}

// Only the tab bar belongs to Qt; the container's other clicks go to the model.
bool PageControlView::ModelTakesMouse(const QWidget* target) const {
    return target != tabBar_;
}

void PageControlView::SyncContent() {
    const auto& model = static_cast<const TPageControl&>(Control());
    std::vector<TTabSheet*> pages;
    QStringList captions;
    for (int i = 0; i < model.PageCount(); ++i) {
        TTabSheet* page = model.Pages(i);
        if (!page->TabVisible()) continue;
        pages.push_back(page);
        // Qt reads accelerator marks as the model does.
        captions << Text(page->Caption());
    }
    QStringList shown;
    for (int i = 0; i < tabBar_->count(); ++i) shown << tabBar_->tabText(i);
    // Only the captions are compared. If a different set of pages shows under the same captions,
    // the tabs stay as they are and only tabPages_ changes.
    if (shown != captions) {
        while (tabBar_->count() > 0) tabBar_->removeTab(0);
        for (const QString& caption : captions) tabBar_->addTab(caption);
    }
    tabPages_ = std::move(pages);
    // It stays -1 when the active page is hidden or there is none, so no tab is selected.
    int current = -1;
    for (size_t i = 0; i < tabPages_.size(); ++i)
        if (tabPages_[i] == model.ActivePage()) current = static_cast<int>(i);
    if (tabBar_->currentIndex() != current) tabBar_->setCurrentIndex(current);
    // The bar spans the control's width and reaches down to the top of the display area: a width
    // of 300 with a display top of 24 gives a 300 by 24 bar at the origin.
    const QRect tabs(0, 0, model.Width(), model.DisplayRect().Top);
    if (tabBar_->geometry() != tabs) tabBar_->setGeometry(tabs);
}

}  // namespace platform
