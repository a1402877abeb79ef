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

#include <algorithm>

namespace platform {
namespace {

// The form's client area under the menu bar.
class FormClientView : public ContainerView {
  public:
    FormClientView(TCustomForm& form, QWidget* window, const QMenuBar& menuBar)
        : ContainerView(form, window), menuBar_(menuBar) {}

  protected:
    QRect Bounds() const override {
        const int top = menuBar_.isVisibleTo(menuBar_.parentWidget()) ? menuBar_.sizeHint().height() : 0;
        return QRect(0, top, Control().ClientWidth(), Control().ClientHeight());
    }

  private:
    const QMenuBar& menuBar_;
};

}  // namespace

class FormView::FormWindow : public QWidget {
  public:
    explicit FormWindow(TCustomForm& form) : form_(form) {}

  protected:
    // The model decides whether the form closes (OnCloseQuery); if it does, the backend drops this view.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        GuardedCall([this] { form_.Close(); });
    }
    void resizeEvent(QResizeEvent* event) override {
        if (!event->spontaneous()) return;
        const auto* bar = findChild<QMenuBar*>();
        const int menuHeight = bar && bar->isVisibleTo(this) ? bar->sizeHint().height() : 0;
        if (form_.ClientWidth() != width()) form_.SetClientWidth(width());
        if (form_.ClientHeight() != height() - menuHeight) form_.SetClientHeight(height() - menuHeight);
    }

  private:
    TCustomForm& form_;
};

FormView::FormView(TCustomForm& form, bool modal)
    : form_(form), window_(new FormWindow(form)), menuBar_(new QMenuBar(window_)) {
    window_->setObjectName(QString::fromStdString(form.Name()));
    window_->setProperty(kFormWindowProperty, true);
    if (modal) window_->setWindowModality(Qt::ApplicationModal);
    client_ = std::make_unique<FormClientView>(form, window_, *menuBar_);
    Sync();
    window_->show();
}

FormView::~FormView() {
    client_.reset();
    window_->hide();
    // The window may be delivering the event that closed the form.
    window_->deleteLater();
}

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
    SyncMenuBar(*menuBar_, form_.Menu() ? form_.Menu()->Items() : nullptr, form_.Font());
    menuBar_->setVisible(form_.Menu() != nullptr);
    menuBar_->setGeometry(0, 0, form_.ClientWidth(), menuBar_->sizeHint().height());
    client_->Sync();
    SyncChildren(*client_);
    window_->setWindowTitle(DecodeText(form_.Caption(), form_.Font()));
    const int menuHeight = form_.Menu() ? menuBar_->sizeHint().height() : 0;
    const QSize size(form_.ClientWidth(), form_.ClientHeight() + menuHeight);
    if (window_->size() != size) window_->resize(size);
    if (window_->pos() != QPoint(form_.Left(), form_.Top())) window_->move(form_.Left(), form_.Top());
    SyncFocus();
}

void FormView::SyncChildren(ControlView& view) {
    auto* windowed = dynamic_cast<TWinControl*>(&view.Control());
    if (!windowed) return;
    std::vector<std::unique_ptr<ControlView>> old = std::move(view.Children());
    std::vector<std::unique_ptr<ControlView>>& children = view.Children();
    children.clear();
    for (int i = 0; i < windowed->ControlCount(); ++i) {
        TControl* control = windowed->Controls(i);
        auto found = std::find_if(old.begin(), old.end(), [control](const auto& child) {
            return child && &child->Control() == control && child->ControlAlive();
        });
        children.push_back(found != old.end() ? std::move(*found) : MakeView(*control, view.ChildHost()));
        ControlView& child = *children.back();
        child.Sync();
        // Z-order: the last child is on top.
        child.Widget()->raise();
        SyncChildren(child);
    }
}

void FormView::SyncFocus() {
    if (Screen().ActiveForm() != &form_) return;
    ControlView* view = form_.ActiveControl() ? ViewOf(form_.ActiveControl()) : nullptr;
    QWidget* target = view ? view->Widget() : window_;
    if (!target->hasFocus() && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
