#include "platform/qt/QtBackend.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/qt/GuardedCall.h"
#include "platform/qt/MenuBarView.h"
#include "platform/qt/MessageBoxView.h"
#include "platform/qt/QtBackend_p.h"
#include "platform/qt/QtLook.h"
#include "platform/qt/VectorState.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Menus.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QUrl>

#include <vector>

namespace platform {
namespace {

// Changes the model does not announce (menu items, hints) show at the latest after this long.
constexpr int kSweepMilliseconds = 200;

QString SystemText(const std::string& ansi) {
    return QString::fromStdU16String(AnsiToWide(ansi));
}

}  // namespace

std::unique_ptr<UiBackend> InstallQtBackend() {
    if (!QApplication::instance()) throw EInvalidOperation("The Qt view needs a QApplication");
    return Application().SetBackend(std::make_unique<QtBackend>());
}

QtBackend::QtBackend() : input_([this] { ScheduleSync(); }) {
    QApplication::instance()->installEventFilter(&input_);
    sweep_.setInterval(kSweepMilliseconds);
    // Also delivers messages posted while another backend was installed.
    QObject::connect(&sweep_, &QTimer::timeout, &context_, [this] { Pump(); });
    sweep_.start();
}

QtBackend::~QtBackend() {
    QApplication::instance()->removeEventFilter(&input_);
    hints_.clear();
    forms_.clear();
}

FormView* QtBackend::ViewOf(const TCustomForm& form) const {
    const auto found = forms_.find(&form);
    return found == forms_.end() ? nullptr : found->second.get();
}

void QtBackend::SyncAll() {
    syncPending_ = false;
    // Controls that paint themselves run the program's handlers here, which may show or hide forms.
    std::vector<const TCustomForm*> shown;
    for (const auto& [form, view] : forms_) shown.push_back(form);
    ++syncing_;
    for (const TCustomForm* form : shown)
        if (const auto found = forms_.find(form); found != forms_.end()) found->second->Sync();
    if (--syncing_ == 0) retired_.clear();
}

void QtBackend::ScheduleSync() {
    if (syncPending_) return;
    syncPending_ = true;
    QTimer::singleShot(0, &context_, [this] { SyncAll(); });
}

void QtBackend::SchedulePump() {
    if (pumpPending_) return;
    pumpPending_ = true;
    QTimer::singleShot(0, &context_, [this] { Pump(); });
}

void QtBackend::Pump() {
    pumpPending_ = false;
    // The sweep comes back; the program's messages are not delivered in the middle of its work.
    if (updating_ > 0) return;
    ++pumping_;
    // Processing the messages ends with ProcessEvents, which syncs the views.
    GuardedCall([] { Application().ProcessMessages(); });
    --pumping_;
}

void QtBackend::MessagePosted() {
    SchedulePump();
}

void QtBackend::ShowPending() {
    if (syncing_ > 0 || updating_ > 0) return;
    SyncAll();
    // Painted now: Qt paints after its posted events, and the idle work comes with one of them.
    const FormView::CloseHold hold;
    std::vector<const TCustomForm*> shown;
    for (const auto& [form, view] : forms_) shown.push_back(form);
    for (const TCustomForm* form : shown)
        if (const FormView* view = ViewOf(*form); view && view->Window()->isVisible()) view->Window()->repaint();
}

void QtBackend::FormShown(TCustomForm& form, bool modal) {
    forms_[&form] = std::make_unique<FormView>(form, modal);
}

void QtBackend::FormHidden(TCustomForm& form) {
    const auto found = forms_.find(&form);
    if (found == forms_.end()) return;
    // A window hidden while the views sync goes once the sync is over: its view may be on the stack.
    found->second->Window()->hide();
    retired_.push_back(std::move(found->second));
    forms_.erase(found);
    if (syncing_ == 0) retired_.clear();
}

void QtBackend::WaitForInput(TCustomForm& form) {
    SyncAll();
    // One round of the nested loop: returns once the user (or a timer) did something.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ClearUpperVectorState();
}

void QtBackend::ProcessEvents() {
    SyncAll();
    // Called from the pump itself, the Qt loop is already running.
    if (pumping_ == 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
    ClearUpperVectorState();
}

void QtBackend::Update(TControl& control) {
    const TCustomForm* form = GetParentForm(&control);
    FormView* view = form ? ViewOf(*form) : nullptr;
    // Asked while views sync (a painting handler), the sync that runs paints it anyway.
    if (!view || syncing_ > 0 || updating_ > 0) {
        ScheduleSync();
        return;
    }
    ++updating_;
    const struct Done {
        int& updating;
        ~Done() { --updating; }
    } done{updating_};
    view->Sync();
    const FormView::CloseHold hold;
    // Painted first: the update the sync asked for is then found done, not painted a second time.
    // (A painting handler run by the sync may have freed the form.)
    if (const FormView* still = ViewOf(*form)) still->Window()->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The caller goes on with its work right away (a progress window between rows).
    ClearUpperVectorState();
}

void QtBackend::Popup(TPopupMenu& menu, TPoint position) {
    QMenu shown;
    FillMenu(shown, menu);
    shown.exec(QPoint(position.X, position.Y));
    ScheduleSync();
}

void QtBackend::HintWindowChanged(THintWindow& hint) {
    if (!hint.Active()) {
        hints_.erase(&hint);
        return;
    }
    std::unique_ptr<QLabel>& label = hints_[&hint];
    if (!label) {
        label = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAutoFillBackground(true);
        label->setMargin(1);
    }
    label->setFont(ToQFont(*hint.Font()));
    label->setText(DecodeText(hint.Caption(), hint.Font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ToQColor(hint.Color()));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setGeometry(hint.Left(), hint.Top(), hint.Width(), hint.Height());
    label->show();
}

TModalResult QtBackend::ShowMessageDialog(const MessageDialog& dialog) {
    SyncAll();
    return ShowMessageBox(dialog);
}

void QtBackend::SetCursor(TCursor cursor) {
    if (cursor == crDefault) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(CursorShapeOf(cursor));
    } else {
        QGuiApplication::setOverrideCursor(CursorShapeOf(cursor));
    }
}

void QtBackend::Beep() {
    QApplication::beep();
}

bool QtBackend::ShellOpen(const std::string& target, const std::string& verb) {
    // Every verb (open, edit, explore, print) opens the target with its associated program here.
    return QDesktopServices::openUrl(QUrl::fromUserInput(SystemText(target)));
}

bool QtBackend::OpenFileProperties(const std::string& path) {
    const QFileInfo file(SystemText(path));
    if (!file.exists()) return false;
    return ShowFileProperties(file);
}

std::u16string QtBackend::ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdU16String();
}

void QtBackend::SetClipboardText(const std::u16string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
}

TSize QtBackend::TextExtent(const TFont& font, std::string_view text) {
    const QFontMetrics metrics(ToQFont(font));
    return {metrics.horizontalAdvance(DecodeText(text, &font)), metrics.height()};
}

TSize QtBackend::ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? TSize{screen->size().width(), screen->size().height()} : TSize{1024, 768};
}

}  // namespace platform
