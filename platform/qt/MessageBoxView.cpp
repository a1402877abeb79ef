/*
 * Shows a MessageDialog as a modal QMessageBox and maps the button that was pressed back to a
 * model result. It also shows a file's name, folder, size and date in an information box. Buttons
 * are added in kButtons order, and each is recorded in a map from the Qt button to the model
 * button, which is looked up after exec returns.
 */
#include "platform/qt/MessageBoxView.h"

#include "platform/qt/QtLook.h"
#include "platform/vcl/ButtonCaptions.h"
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

// Any type not listed here, such as a custom dialog, shows no icon.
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

// Every dialog button in the order the dialog shows them, with its role.
struct ButtonLook {
    TMsgDlgBtn button;
    QMessageBox::ButtonRole role;
};

// Sets the order of the addButton calls. Retry and Ignore take the accept role, and Abort takes
// the reject role alongside Cancel.
constexpr ButtonLook kButtons[] = {
    {mbYes, QMessageBox::YesRole},     {mbNo, QMessageBox::NoRole},         {mbOK, QMessageBox::AcceptRole},
    {mbCancel, QMessageBox::RejectRole}, {mbAbort, QMessageBox::RejectRole}, {mbRetry, QMessageBox::AcceptRole},
    {mbIgnore, QMessageBox::AcceptRole}, {mbAll, QMessageBox::YesRole},      {mbNoToAll, QMessageBox::NoRole},
    {mbYesToAll, QMessageBox::YesRole},  {mbHelp, QMessageBox::HelpRole},
};

// A caption the dialog gives is decoded with the dialog's font. Otherwise the standard caption is
// chosen by the font's character set.
QString CaptionOf(const ButtonLook& look, const MessageDialog& dialog) {
    const TFont* font = &dialog.Font();
    const auto given = dialog.buttonCaptions.find(look.button);
    if (given != dialog.buttonCaptions.end()) return DecodeText(given->second, font);
    return QString::fromStdString(StandardButtonCaption(look.button, font->Charset()));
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
        // When the dialog names no default button, every button also loses auto-default. Without
        // that, the focused button would take Enter.
        if (look.button == dialog.defaultButton)
            box.setDefaultButton(button);
        else if (!dialog.defaultButton)
            button->setAutoDefault(false);  // no default: Enter must not press the focused button either
    }
    // Esc presses the model's escape button when the dialog has one.
    if (const std::optional<TMsgDlgBtn> escape = dialog.EscapeButton())
        for (const auto& [button, model] : buttons)
            if (model == *escape) box.setEscapeButton(button);
    box.exec();
    // clickedButton is not in the map when the box closed without any of the added buttons being
    // pressed; the dialog's DismissResult answers then.
    const auto pressed = buttons.find(box.clickedButton());
    if (pressed == buttons.end()) return dialog.DismissResult();
    return ModalResultOf(pressed->second);
}

// Always answers true. The caller has already checked that the file exists.
bool ShowFileProperties(const QFileInfo& file) {
    const QLocale locale;
    // The size is shown with the locale's digit grouping and the modification time in the locale's
    // long format.
    QMessageBox box(QMessageBox::Information, file.fileName(),
                    QStringLiteral("%1\n%2\n%3 bytes\n%4")
                        .arg(file.fileName(), file.absolutePath(), locale.toString(file.size()),
                             locale.toString(file.lastModified(), QLocale::LongFormat)));
    box.exec();
    return true;
}

}  // namespace platform
