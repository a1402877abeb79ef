#include "platform/qt/EditViews.h"

#include "platform/vcl/Edit.h"
#include "platform/vcl/Memo.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace platform {
EditView::EditView(TControl& control, QWidget* parent) : ControlView(control, new QLineEdit(parent)) {}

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

void MemoView::SyncContent() {
    auto& memo = static_cast<QPlainTextEdit&>(*Widget());
    const auto& model = static_cast<const TCustomMemo&>(Control());
    QString text = Text(model.Text());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (memo.toPlainText() != text) memo.setPlainText(text);
    memo.setReadOnly(model.ReadOnly());
}

}  // namespace platform
