/*
 * An owner-drawn menu item is a QWidgetAction whose widget, ItemPicture, runs the item's
 * OnDrawItem on a model TCanvas and replays the recorded operations with a QPainter. Hovering
 * repaints the widget, which switches between the normal and the selected look. A left-button
 * release hides the enclosing menus and then triggers the action, and the caller's triggered
 * connection clicks the item.
 */
#include "platform/qt/OwnerDrawnMenuItem.h"

#include "platform/qt/CanvasReplay.h"
#include "platform/qt/GuardedCall.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"

#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWidgetAction>

#include <memory>

namespace platform {
namespace {

// The item's own painting, normal or selected.
class ItemPicture : public QWidget {
  public:
    // The minimum size is the caption width plus 40 and the font height plus 8. A caption 60
    // pixels wide in a font 15 pixels high gives 100 by 23.
    ItemPicture(TMenuItem& item, const TFont* font, QAction& action)
        : item_(item), alive_(item.Alive()), font_(font), action_(action) {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        const QFontMetrics metrics(font ? ToQFont(*font) : QFont());
        setMinimumSize(metrics.horizontalAdvance(DecodeText(item.Caption(), font)) + 40,
                       metrics.height() + 8);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // Once the item is freed, the widget paints nothing.
        if (!*alive_) return;
        // The item is drawn selected only while the mouse is over the widget. The enter and leave
        // events repaint it so the look follows the mouse.
        const bool selected = underMouse();
        TCanvas canvas;
        const TFont standard;
        // Without a font, a default TFont is used. The picture starts on the menu colour.
        canvas.StartPicture(font_ ? *font_ : standard, clMenu);
        const TRect rect{0, 0, width(), height()};
        GuardedCall([&] { item_.OnDrawItem(&item_, &canvas, rect, selected); });
        QPainter painter(this);
        ReplayCanvas(painter, canvas.Operations());
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    // Only the left button chooses the item. Every QMenu up the parent chain is hidden, which also
    // closes the nested submenus.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // The menu closes as after any choice; the click runs once it is gone.
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(up)) menu->hide();
        action_.trigger();
    }

  private:
    TMenuItem& item_;
    std::shared_ptr<const bool> alive_;
    const TFont* font_;
    QAction& action_;
};

}  // namespace

QAction* AddOwnerDrawnItem(QMenu& menu, TMenuItem& item, const TFont* font) {
    // The menu owns the action, and the action owns the widget as its default widget.
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(new ItemPicture(item, font, *action));
    action->setEnabled(item.Enabled());
    menu.addAction(action);
    return action;
}

}  // namespace platform
