/*
 * Backs each shown form with a top-level FormWindow holding a menu bar and a FormClientView, the
 * root of the control views. Sync updates the menu bar, then the client view and, recursively, its
 * children; it reuses the views of controls still present and makes views for new ones, then sets
 * the title, frame and focus. The window's own events carry user actions back to the form: closing
 * asks the form to close, user resizes and moves set its client size and bounds, and window-state
 * changes set its WindowState. modelPlace_ together with the spontaneous() checks keeps the
 * window's moves and the model's moves from echoing back and forth.
 */
#include "platform/qt/FormView.h"
#include "platform/qt/GuardedCall.h"

#include "platform/qt/InputFilter.h"
#include "platform/qt/MenuBarView.h"
#include "platform/qt/QtLook.h"
#include "platform/qt/StaticViews.h"
#include "platform/qt/ViewFactory.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMoveEvent>

#include <algorithm>
#include <climits>
#include <functional>

namespace platform {
namespace {

// The form's client area under the menu bar.
class FormClientView : public ContainerView {
  public:
    FormClientView(TCustomForm& form, QWidget* window, const QMenuBar& menuBar)
        : ContainerView(form, window), menuBar_(menuBar) {}

  protected:
    QRect Bounds() const override {
        // The client area starts below the menu bar only while the bar is shown. Its size is the
        // form's client size, not the window's.
        const int top = menuBar_.isVisibleTo(menuBar_.parentWidget()) ? menuBar_.sizeHint().height() : 0;
        return QRect(0, top, Control().ClientWidth(), Control().ClientHeight());
    }

  private:
    const QMenuBar& menuBar_;
};

bool FixedSize(TFormBorderStyle style) {
    // Only the two sizeable styles let the user resize. Every other style gets a fixed size in
    // SyncFrame.
    return style != bsSizeable && style != bsSizeToolWin;
}

Qt::WindowFlags FlagsOf(TFormBorderStyle style) {
    // CustomizeWindowHint turns off the default decorations, so only the listed title, system menu
    // and close button appear.
    constexpr Qt::WindowFlags titled =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (style) {
        case bsNone:
            return Qt::Window | Qt::FramelessWindowHint;
        case bsSingle:
            return Qt::Window | titled | Qt::WindowMinMaxButtonsHint;
        case bsDialog:
            return Qt::Dialog | titled;
        case bsToolWindow:
            return Qt::Tool | titled;
        case bsSizeToolWin:
            // A sizeable tool window gets Qt's default tool decorations.
            return Qt::Tool;
        default:
            // bsSizeable, and any style not listed above, gets a plain window with the default
            // frame.
            return Qt::Window;
    }
}

// The count of live CloseHold objects. closeEvent ignores the close button while the count is
// above zero, so nested holds stack.
int closeHolds = 0;

TWindowState WindowStateOf(Qt::WindowStates states) {
    // The flags are checked in this order, so a window that is both minimised and maximised
    // reports minimised.
    if (states & Qt::WindowMinimized) return wsMinimized;
    if (states & Qt::WindowMaximized) return wsMaximized;
    return wsNormal;
}

Qt::WindowStates ToQt(TWindowState state) {
    if (state == wsMinimized) return Qt::WindowMinimized;
    if (state == wsMaximized) return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

}  // namespace

class FormView::FormWindow : public QWidget {
  public:
    explicit FormWindow(TCustomForm& form) : form_(form) {}

  protected:
    // The model decides whether the form closes (OnCloseQuery); if it does, the backend drops this view.
    void closeEvent(QCloseEvent* event) override {
        // The event is ignored in every case, so Qt never closes the window by itself; the model's
        // Close is the only path.
        event->ignore();
        if (closeHolds > 0) return;
        GuardedCall([this] { form_.Close(); });
    }
    void resizeEvent(QResizeEvent* event) override {
        // Only spontaneous events, the ones that come from the window system, are passed to the
        // model.
        if (!event->spontaneous()) return;
        const auto* bar = findChild<QMenuBar*>();
        // The menu bar's height is taken off, because the form's client height excludes it.
        // Example: a window 480 high with a 24-pixel bar gives ClientHeight 456.
        const int menuHeight = bar && bar->isVisibleTo(this) ? bar->sizeHint().height() : 0;
        // OnResize handlers run here.
        GuardedCall([&] {
            if (form_.ClientWidth() != width()) form_.SetClientWidth(width());
            if (form_.ClientHeight() != height() - menuHeight) form_.SetClientHeight(height() - menuHeight);
        });
    }
    void moveEvent(QMoveEvent* event) override {
        // Moves while the window is minimised or maximised are the window system's, and they leave
        // the form's bounds alone.
        if (!event->spontaneous() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) return;
        GuardedCall([this] {
            // Only Left and Top change; the form keeps its own width and height.
            if (form_.Left() != x() || form_.Top() != y())
                form_.SetBounds(x(), y(), form_.Width(), form_.Height());
        });
        // `moved` records the position in modelPlace_, so the next SyncFrame does not move the
        // window back.
        if (moved) moved(pos());
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // QWidget::changeEvent runs first. After it, only state changes that come from the window
        // system reach the form.
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            form_.SetWindowState(WindowStateOf(windowState()));
    }

  public:
    /// The user moved the window; the form is where the window is now.
    std::function<void(QPoint)> moved;

  private:
    TCustomForm& form_;
};

FormView::CloseHold::CloseHold() {
    ++closeHolds;
}

FormView::CloseHold::~CloseHold() {
    --closeHolds;
}

FormView::FormView(TCustomForm& form, bool modal)
    : form_(form), window_(new FormWindow(form)), menuBar_(new QMenuBar(window_)) {
    // The object name is the form's Name, and kFormWindowProperty marks the widget as a form
    // window.
    window_->setObjectName(QString::fromStdString(form.Name()));
    window_->setProperty(kFormWindowProperty, true);
    if (modal) window_->setWindowModality(Qt::ApplicationModal);
    static_cast<FormWindow*>(window_)->moved = [this](QPoint place) { modelPlace_ = place; };
    // At the default positions the window system places the window.
    const bool systemPlaces = form.Position() == poDefault || form.Position() == poDefaultPosOnly;
    // At the default positions, modelPlace_ starts at the form's own place, so SyncFrame leaves
    // the window where the window system puts it. Otherwise INT_MIN matches no real place, so the
    // first SyncFrame moves the window to the form's Left and Top.
    modelPlace_ = systemPlaces ? QPoint(form.Left(), form.Top()) : QPoint(INT_MIN, INT_MIN);
    // The client view is placed in the window itself and sized by FormClientView::Bounds, below
    // the menu bar.
    client_ = std::make_unique<FormClientView>(form, window_, *menuBar_);
    // Sync runs before show, so the window first appears with its flags, size, place and content
    // already set.
    Sync();
    window_->show();
}

FormView::~FormView() {
    // The hook is cleared first, so no move event during teardown writes into the view being
    // destroyed.
    static_cast<FormWindow*>(window_)->moved = nullptr;
    // The control views go before the window, since their widgets are its descendants.
    client_.reset();
    window_->hide();
    // The window may be delivering the event that closed the form.
    window_->deleteLater();
}

// A depth-first search from the client view with an explicit stack. It returns the first view
// whose control has this address.
ControlView* FormView::ViewOf(const void* control) const {
    std::vector<ControlView*> pending{client_.get()};
    while (!pending.empty()) {
        ControlView* view = pending.back();
        pending.pop_back();
        if (&view->Control() == control) return view;
        for (auto& child : view->Children()) pending.push_back(child.get());
    }
    return nullptr;
}

void FormView::Sync() {
    SyncMenuBar(*menuBar_, form_.Menu());
    menuBar_->setVisible(form_.Menu() != nullptr);
    menuBar_->setGeometry(0, 0, form_.ClientWidth(), menuBar_->sizeHint().height());
    client_->Sync();
    SyncChildren(*client_);
    // A painting handler may have freed the form.
    if (!client_->ControlAlive()) return;
    window_->setWindowTitle(DecodeText(form_.Caption(), form_.Font()));
    SyncFrame();
    SyncFocus();
}

void FormView::SyncFrame() {
    // The window flags change only when the border style does. setWindowFlags hides a shown
    // window, so the window is shown again afterwards.
    if (frameStyle_ != form_.BorderStyle()) {
        frameStyle_ = form_.BorderStyle();
        const bool shown = window_->isVisible();
        window_->setWindowFlags(FlagsOf(form_.BorderStyle()));
        if (shown) window_->show();
    }
    const Qt::WindowStates states = window_->windowState();
    const Qt::WindowStates wanted = ToQt(form_.WindowState());
    // Only the minimised and maximised bits are compared and replaced; any other state bits the
    // window has are kept.
    if ((states & (Qt::WindowMinimized | Qt::WindowMaximized)) != wanted)
        window_->setWindowState((states & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | wanted);
    // A maximised or minimised window has the window system's size and place; the form follows it.
    if (wanted != Qt::WindowNoState) {
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    // The window also holds the menu bar, so its height is the form's client height plus the bar's
    // height when the form has a menu.
    const int menuHeight = form_.Menu() ? menuBar_->sizeHint().height() : 0;
    const QSize size(form_.ClientWidth(), form_.ClientHeight() + menuHeight);
    if (FixedSize(form_.BorderStyle())) {
        // setFixedSize sets both the minimum and the maximum size, so the user cannot resize the
        // window.
        if (window_->minimumSize() != size || window_->maximumSize() != size) window_->setFixedSize(size);
    } else {
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (window_->size() != size) window_->resize(size);
    const QPoint place(form_.Left(), form_.Top());
    // The window moves only when the form's place differs from the last one known. So an unchanged
    // model does not undo a place the user gave.
    if (place != modelPlace_) {
        modelPlace_ = place;
        window_->move(place);
    }
}

// Rebuilds the child list in the model's order. Old views whose controls are still present move
// across, new controls get views from MakeView, and old views left in `old` are destroyed when it
// goes out of scope at the end of the call.
void FormView::SyncChildren(ControlView& view) {
    auto* windowed = dynamic_cast<TWinControl*>(&view.Control());
    if (!windowed) return;
    // A moved-from vector is valid but unspecified, so clear makes sure the list starts empty.
    std::vector<std::unique_ptr<ControlView>> old = std::move(view.Children());
    std::vector<std::unique_ptr<ControlView>>& children = view.Children();
    children.clear();
    // The loop stops as soon as a handler run by a child's Sync frees this control.
    for (int i = 0; view.ControlAlive() && i < windowed->ControlCount(); ++i) {
        TControl* control = windowed->Controls(i);
        auto found = std::find_if(old.begin(), old.end(), [control](const auto& child) {
            // A view whose control has died is not reused, even if a new control has the same
            // address.
            return child && &child->Control() == control && child->ControlAlive();
        });
        children.push_back(found != old.end() ? std::move(*found) : MakeView(*control, view.ChildHost()));
        ControlView& child = *children.back();
        child.Sync();
        // Z-order: the last child is on top.
        child.Widget()->raise();
        // A control that paints itself may have been freed by its own painting handler.
        if (child.ControlAlive()) SyncChildren(child);
    }
}

void FormView::SyncFocus() {
    // Focus is set only on the active form, so syncing a background form never takes the focus.
    if (Screen().ActiveForm() != &form_) return;
    ControlView* view = form_.ActiveControl() ? ViewOf(form_.ActiveControl()) : nullptr;
    // Without an active control, or without a view for it, the window itself takes the focus.
    QWidget* target = view ? view->Widget() : window_;
    // hasFocus is checked first, so repeated syncs do not send focus again. A hidden widget cannot
    // take focus, so it is skipped.
    if (!target->hasFocus() && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
