/*
 * Views of edits, memos and the grid package's combo box, built on QLineEdit and QPlainTextEdit.
 * SyncContent copies the model's text and read-only flag into the widget; for edits it also copies
 * the selection, converting the model's byte offsets in its ANSI text to the widget's character
 * positions. Clicks come back through Clicked, which asks the widget for the character under the
 * mouse and sets the model's caret there through PlaceCaret. ShowEditorText does the same text and
 * selection work for the in-place editors of other views. DataComboView adds a popup list whose
 * choice goes to the model's PickItem.
 */
#include "platform/qt/EditViews.h"

#include "platform/qt/GuardedCall.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/wwDBComboBox.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygon>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

namespace platform {
namespace {

// Puts the caret before character `position` of the shown text: the model counts bytes of its own
// text, whose line breaks may be CR LF where the widget shows LF.
void PlaceCaret(TCustomEdit& edit, QString shown, int position) {
    // Only the text before the caret matters, because its encoded length is the byte offset.
    // Example: shown "ab\ncd" at position 4 becomes "ab\nc". If the model uses CR LF, that turns
    // into "ab\r\nc", which is 5 bytes in a single-byte code page.
    shown.truncate(position);
    // The widget holds only LF, so CR LF is put back when the model's text has any. Otherwise the
    // offset would fall one byte short for each line break before the caret.
    if (edit.Text().find("\r\n") != std::string::npos)
        shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto bytes = static_cast<int32_t>(EncodeText(shown, edit.Font()).size());
    // The model is called only when the caret is elsewhere or something is selected.
    if (edit.SelStart() != bytes || edit.SelLength() != 0) GuardedCall([&] { edit.SetSelStart(bytes); });
}

// A small black triangle pointing down, the classic drop-down arrow.
QIcon DropDownArrow() {
    // The triangle is drawn on a transparent 12 by 12 pixmap, so nothing but the triangle shows.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(2, 4), QPoint(10, 4), QPoint(6, 8)}));
    return QIcon(pixmap);
}

}  // namespace

void ShowEditorText(QLineEdit& editor, std::string_view text, int32_t selStart, int32_t selLength,
                    const TFont* font) {
    const QString shown = DecodeText(text, font);
    if (editor.text() != shown) editor.setText(shown);
    // The model counts bytes; the widget characters.
    const auto characters = [text, font](int32_t bytes) {
        return static_cast<int>(DecodeText(text.substr(0, static_cast<size_t>(bytes)), font).size());
    };
    const int start = characters(selStart);
    const int end = characters(selStart + selLength);
    // An empty or inverted selection only places the caret at its start.
    if (end > start)
        editor.setSelection(start, end - start);
    else
        editor.setCursorPosition(start);
    // Every call shows the editor, raises it above its siblings and gives it the focus.
    editor.show();
    editor.raise();
    editor.setFocus();
}

EditView::EditView(TControl& control, QWidget* parent) : ControlView(control, new QLineEdit(parent)) {}

void EditView::Clicked(const QWidget*, QPoint at) {
    auto& edit = static_cast<QLineEdit&>(*Widget());
    auto& model = static_cast<TCustomEdit&>(Control());
    // A click moves the caret only in a focused edit. cursorPositionAt gives the character index
    // nearest the point.
    if (model.Focused()) PlaceCaret(model, edit.text(), edit.cursorPositionAt(at));
}

void EditView::SyncContent() {
    auto& edit = static_cast<QLineEdit&>(*Widget());
    const auto& model = static_cast<const TCustomEdit&>(Control());
    const QString text = Text(model.Text());
    if (edit.text() != text) edit.setText(text);
    edit.setReadOnly(model.ReadOnly());
    // An edit's colour is the background of its text (forms colour the edits of key fields).
    const QColor back = ToQColor(model.Color());
    if (back.isValid() && edit.palette().color(QPalette::Base) != back) {
        QPalette palette = edit.palette();
        palette.setColor(QPalette::Base, back);
        edit.setPalette(palette);
    }
    // Any nonzero PasswordChar masks the text. The widget draws its own mask character, not the
    // model's.
    edit.setEchoMode(model.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
    // The selection counts bytes in the model, characters in the widget. As in a Windows edit, only
    // the focused edit shows its selection.
    const int start = static_cast<int>(Text(model.Text().substr(0, model.SelStart())).size());
    const int length = model.Focused() ? static_cast<int>(Text(model.SelText()).size()) : 0;
    // The selection is set only when its start or length differs. An unfocused edit gets length 0
    // and so falls to the caret branch, which clears any selection the widget shows.
    if (length > 0 && (edit.selectionStart() != start || edit.selectedText().size() != length))
        edit.setSelection(start, length);
    else if (length == 0 && (edit.hasSelectedText() || edit.cursorPosition() != start))
        edit.setCursorPosition(start);
}

DataComboView::DataComboView(TControl& control, QWidget* parent) : EditView(control, parent) {
    auto& edit = static_cast<QLineEdit&>(*Widget());
    // TrailingPosition puts the button at the end of the text, inside the line edit; triggering it
    // opens the list.
    dropDown_ = edit.addAction(DropDownArrow(), QLineEdit::TrailingPosition);
    QObject::connect(dropDown_, &QAction::triggered, &edit, [this] { DropDown(); });
}

bool DataComboView::ModelTakesMouse(const QWidget* target) const {
    // Only the line edit itself hands the mouse to the model. Other widgets under it, such as the
    // action's button, handle the mouse themselves.
    return target == Widget();
}

void DataComboView::SyncContent() {
    EditView::SyncContent();
    // A read-only combo box cannot open its list.
    dropDown_->setEnabled(!static_cast<const TwwDBCustomComboBox&>(Control()).ReadOnly());
}

void DataComboView::DropDown() {
    // The button can fire after the model has freed the control, so nothing is read unless it
    // still lives.
    if (!ControlAlive()) return;
    const auto& model = static_cast<const TwwDBCustomComboBox&>(Control());
    // A list of its own window, as the drop-down list of a combo box is: the form's input filter leaves
    // its keys and clicks to it.
    auto* list = new QListWidget(Widget());
    // Qt::Popup makes the list close when the user clicks outside it, and WA_DeleteOnClose frees
    // it when it closes.
    list->setWindowFlag(Qt::Popup);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setFont(Widget()->font());
    for (int32_t i = 0; i < model.Items()->Count(); ++i) list->addItem(Text(model.ShownText(i)));
    list->setCurrentRow(model.ItemIndex());
    // The number of rows shown is DropDownCount clamped between 1 and the item count, and is never
    // below 1. Example: DropDownCount 8 with 3 items gives 3 rows; with no items it gives 1 row.
    const int rows = std::clamp(model.DropDownCount(), 1, std::max(1, list->count()));
    const int frame = 2 * list->frameWidth();
    // The list is at least as wide as the edit, and wider if the longest text plus the frame and a
    // scroll bar's width needs more.
    list->resize(std::max(Widget()->width(),
                          list->sizeHintForColumn(0) + frame + list->verticalScrollBar()->sizeHint().width()),
                 rows * std::max(1, list->sizeHintForRow(0)) + frame);
    // The row is read before close, because closing schedules the list's deletion. The list also
    // closes before the model runs.
    const auto choose = [this, list](const QModelIndex& index) {
        const int row = index.row();
        list->close();
        if (!ControlAlive()) return;
        // The pick may free the control, so Sync runs only if it still lives.
        GuardedCall([this, row] { static_cast<TwwDBCustomComboBox&>(Control()).PickItem(row); });
        if (ControlAlive()) Sync();
    };
    // A mouse click and activation (Enter or a double click) both choose. With Widget() as the
    // context object, the connection goes away if the edit is destroyed first.
    QObject::connect(list, &QListWidget::clicked, Widget(), choose);
    QObject::connect(list, &QListWidget::activated, Widget(), choose);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), list), &QShortcut::activated, list,
                     &QWidget::close);
    // The list is a window of its own, so it is placed in global coordinates, just under the edit.
    list->move(Widget()->mapToGlobal(QPoint(0, Widget()->height())));
    list->show();
    if (list->currentItem()) list->scrollToItem(list->currentItem());
}

MemoView::MemoView(TControl& control, QWidget* parent) : ControlView(control, new QPlainTextEdit(parent)) {}

void MemoView::Clicked(const QWidget* target, QPoint at) {
    const auto& memo = static_cast<const QPlainTextEdit&>(*Widget());
    auto& model = static_cast<TCustomEdit&>(Control());
    const QPoint inText = memo.viewport()->mapFrom(target, at);
    // The point is mapped into the viewport, because cursorForPosition takes viewport coordinates.
    if (model.Focused()) PlaceCaret(model, memo.toPlainText(), memo.cursorForPosition(inText).position());
}

void MemoView::SyncContent() {
    auto& memo = static_cast<QPlainTextEdit&>(*Widget());
    const auto& model = static_cast<const TCustomMemo&>(Control());
    QString text = Text(model.Text());
    // The model's CR LF line breaks are shown as the widget's LF. Comparing after this conversion
    // keeps an unchanged text from being set again.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (memo.toPlainText() != text) memo.setPlainText(text);
    memo.setReadOnly(model.ReadOnly());
}

}  // namespace platform
