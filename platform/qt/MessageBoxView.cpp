#include "platform/qt/MessageBoxView.h"

#include "platform/qt/QtLook.h"
#include "platform/vcl/MessageDialogs.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <map>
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

// The Qt button for each dialog button, in the order the dialog shows them.
constexpr std::pair<TMsgDlgBtn, QMessageBox::StandardButton> kButtons[] = {
    {mbYes, QMessageBox::Yes},           {mbNo, QMessageBox::No},        {mbOK, QMessageBox::Ok},
    {mbCancel, QMessageBox::Cancel},     {mbAbort, QMessageBox::Abort},  {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},     {mbAll, QMessageBox::YesToAll}, {mbNoToAll, QMessageBox::NoToAll},
    {mbYesToAll, QMessageBox::YesToAll}, {mbHelp, QMessageBox::Help}};

}  // namespace

TModalResult ShowMessageBox(const MessageDialog& dialog) {
    const TFont* font = &dialog.Font();
    QMessageBox box(IconOf(dialog.type), DecodeText(dialog.caption, font), DecodeText(dialog.text, font));
    box.setFont(ToQFont(*font));
    std::map<QAbstractButton*, TMsgDlgBtn> buttons;
    for (const auto& [model, standard] : kButtons) {
        if (!dialog.buttons.Contains(model)) continue;
        // mbAll and mbYesToAll share Qt's button; the second one gets a button of its own.
        QPushButton* button = model == mbAll ? box.addButton(QStringLiteral("&All"), QMessageBox::YesRole)
                                             : box.addButton(standard);
        buttons[button] = model;
        if (model == dialog.defaultButton) box.setDefaultButton(button);
    }
    for (TMsgDlgBtn escape : {mbCancel, mbNo})
        for (const auto& [button, model] : buttons)
            if (model == escape && !box.escapeButton()) box.setEscapeButton(button);
    box.exec();
    const auto pressed = buttons.find(box.clickedButton());
    if (pressed == buttons.end()) return ModalResultOf(dialog.defaultButton);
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
