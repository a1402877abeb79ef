#include "platform/qt/EditViews.h"

#include "platform/qt/GuardedCall.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Memo.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace platform {
namespace {

// Puts the caret before character `position` of the shown text: the model counts bytes of its own
// text, whose line breaks may be CR LF where the widget shows LF.
void PlaceCaret(TCustomEdit& edit, QString shown, int position) {
    shown.truncate(position);
    if (edit.Text().find("\r\n") != std::string::npos)
        shown.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const auto bytes = static_cast<int32_t>(EncodeText(shown, edit.Font()).size());
    if (edit.SelStart() != bytes || edit.SelLength() != 0) GuardedCall([&] { edit.SetSelStart(bytes); });
}

}  // namespace

EditView::EditView(TControl& control, QWidget* parent) : ControlView(control, new QLineEdit(parent)) {}

void EditView::Clicked(const QWidget*, QPoint at) {
    auto& edit = static_cast<QLineEdit&>(*Widget());
    auto& model = static_cast<TCustomEdit&>(Control());
    if (model.Focused()) PlaceCaret(model, edit.text(), edit.cursorPositionAt(at));
}

void EditView::SyncContent() {
    auto& edit = static_cast<QLineEdit&>(*Widget());
    const auto& model = static_cast<const TCustomEdit&>(Control());
    const QString text = Text(model.Text());
    if (edit.text() != text) edit.setText(text);
    edit.setReadOnly(model.ReadOnly());
    edit.setEchoMode(model.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
    // The selection counts bytes in the model, characters in the widget.
    const int start = static_cast<int>(Text(model.Text().substr(0, model.SelStart())).size());
    const int length = static_cast<int>(Text(model.SelText()).size());
    if (length > 0 && (edit.selectionStart() != start || edit.selectedText().size() != length))
        edit.setSelection(start, length);
    else if (length == 0 && (edit.hasSelectedText() || edit.cursorPosition() != start))
        edit.setCursorPosition(start);
}

MemoView::MemoView(TControl& control, QWidget* parent) : ControlView(control, new QPlainTextEdit(parent)) {}

void MemoView::Clicked(const QWidget* target, QPoint at) {
    const auto& memo = static_cast<const QPlainTextEdit&>(*Widget());
    auto& model = static_cast<TCustomEdit&>(Control());
    const QPoint inText = memo.viewport()->mapFrom(target, at);
    if (model.Focused()) PlaceCaret(model, memo.toPlainText(), memo.cursorForPosition(inText).position());
}

void MemoView::SyncContent() {
    auto& memo = static_cast<QPlainTextEdit&>(*Widget());
    const auto& model = static_cast<const TCustomMemo&>(Control());
    QString text = Text(model.Text());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (memo.toPlainText() != text) memo.setPlainText(text);
    memo.setReadOnly(model.ReadOnly());
}

}  // namespace platform
