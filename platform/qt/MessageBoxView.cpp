#include "platform/qt/MessageBoxView.h"

#include "platform/qt/QtLook.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/MessageDialogs.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <map>
#include <optional>
#include <utility>

namespace platform {
namespace {

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return QMessageBox::Warning;
        case mtError:
            return QMessageBox::Critical;
        case mtInformation:
            return QMessageBox::Information;
        case mtConfirmation:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

// Every dialog button in the order the dialog shows them: its role, and its caption in English and, for
// a dialog whose font has a GB or BIG5 character set, in Chinese as a Chinese system writes it.
struct ButtonLook {
    TMsgDlgBtn button;
    QMessageBox::ButtonRole role;
    const char* english;
    const char* simplified;
    const char* traditional;
};

constexpr ButtonLook kButtons[] = {
    {mbYes, QMessageBox::YesRole, "&Yes", "是(&Y)", "是(&Y)"},
    {mbNo, QMessageBox::NoRole, "&No", "否(&N)", "否(&N)"},
    {mbOK, QMessageBox::AcceptRole, "OK", "确定", "確定"},
    {mbCancel, QMessageBox::RejectRole, "Cancel", "取消", "取消"},
    {mbAbort, QMessageBox::RejectRole, "&Abort", "中止(&A)", "中止(&A)"},
    {mbRetry, QMessageBox::AcceptRole, "&Retry", "重试(&R)", "重試(&R)"},
    {mbIgnore, QMessageBox::AcceptRole, "&Ignore", "忽略(&I)", "略過(&I)"},
    {mbAll, QMessageBox::YesRole, "&All", "全部(&A)", "全部(&A)"},
    {mbNoToAll, QMessageBox::NoRole, "N&o to All", "全否(&O)", "全否(&O)"},
    {mbYesToAll, QMessageBox::YesRole, "Yes to &All", "全是(&A)", "全是(&A)"},
    {mbHelp, QMessageBox::HelpRole, "&Help", "帮助(&H)", "說明(&H)"},
};

QString CaptionOf(const ButtonLook& look, const MessageDialog& dialog) {
    const TFont* font = &dialog.Font();
    const auto given = dialog.buttonCaptions.find(look.button);
    if (given != dialog.buttonCaptions.end()) return DecodeText(given->second, font);
    if (font->Charset() == GB2312_CHARSET) return QString::fromUtf8(look.simplified);
    if (font->Charset() == CHINESEBIG5_CHARSET) return QString::fromUtf8(look.traditional);
    return QString::fromUtf8(look.english);
}

}  // namespace

TModalResult ShowMessageBox(const MessageDialog& dialog) {
    const TFont* font = &dialog.Font();
    QMessageBox box(IconOf(dialog.type), DecodeText(dialog.caption, font), DecodeText(dialog.text, font));
    box.setFont(ToQFont(*font));
    std::map<QAbstractButton*, TMsgDlgBtn> buttons;
    for (const ButtonLook& look : kButtons) {
        if (!dialog.buttons.Contains(look.button)) continue;
        QPushButton* button = box.addButton(CaptionOf(look, dialog), look.role);
        buttons[button] = look.button;
        if (look.button == dialog.defaultButton)
            box.setDefaultButton(button);
        else if (!dialog.defaultButton)
            button->setAutoDefault(false);  // no default: Enter must not press the focused button either
    }
    if (const std::optional<TMsgDlgBtn> escape = dialog.EscapeButton())
        for (const auto& [button, model] : buttons)
            if (model == *escape) box.setEscapeButton(button);
    box.exec();
    const auto pressed = buttons.find(box.clickedButton());
    if (pressed == buttons.end()) return dialog.DismissResult();
    return ModalResultOf(pressed->second);
}

bool ShowFileProperties(const QFileInfo& file) {
    const QLocale locale;
    QMessageBox box(QMessageBox::Information, file.fileName(),
                    QStringLiteral("%1\n%2\n%3 bytes\n%4")
                        .arg(file.fileName(), file.absolutePath(), locale.toString(file.size()),
                             locale.toString(file.lastModified(), QLocale::LongFormat)));
    box.exec();
    return true;
}

}  // namespace platform
