/*
 * Builds Qt menus from the model's menu items. SyncMenuBar turns the whole item tree into a
 * signature string and keeps it on the bar, so the bar is cleared and rebuilt only when the
 * signature changes. FillItems and AddItem recurse into submenus. Every trigger and every
 * aboutToShow handler goes through Guarded, so an item freed in the meantime is never touched.
 */
#include "platform/qt/MenuBarView.h"
#include "platform/qt/GuardedCall.h"

#include "platform/qt/OwnerDrawnMenuItem.h"
#include "platform/qt/QtLook.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScreenText.h"
#include "platform/vcl/ShortCuts.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace platform {
namespace {

// Everything the bar shows of the items, to notice changes cheaply.
std::string Signature(const TMenuItem& item) {
    // The '\x01' separators keep a caption ending in digits apart from the shortcut number. The
    // three flags become '0' or '1' characters. Each item's children are nested in brackets, so
    // moving an item into or out of a submenu also changes the signature.
    std::string signature = item.Caption() + '\x01' + std::to_string(item.ShortCut()) + '\x01' +
                            char('0' + item.Enabled()) + char('0' + item.Visible()) +
                            char('0' + item.Checked()) + '[';
    for (int i = 0; i < item.Count(); ++i) signature += Signature(*item.Items(i));
    return signature + ']';
}

// Runs `action` on the item unless it was freed meanwhile.
template <class Action>
auto Guarded(TMenuItem& item, Action action) {
    // The alive flag is captured when the connection is made and is checked when the signal fires.
    // The item is held only by reference and is used only while that flag is true.
    return [&item, alive = item.Alive(), action] {
        if (*alive) GuardedCall([&item, &action] { action(item); });
    };
}

void FillItems(QMenu& menu, TMenuItem& parent, const TFont* font);

void AddItem(QMenu& menu, TMenuItem& item, const TFont* font) {
    // A hidden item adds nothing, not even its separator.
    if (!item.Visible()) return;
    if (item.IsLine()) {
        menu.addSeparator();
        return;
    }
    QString text = DecodeText(item.Caption(), font);
    // The shortcut text follows a tab, which puts it in the menu's shortcut column. It is plain
    // text and not a key sequence, so Qt never acts on it.
    if (item.ShortCut() != scNone) text += '\t' + DecodeText(ShortCutToText(item.ShortCut()), font);
    // An item with children becomes a submenu. Its Click runs when the submenu opens (see
    // FillItems), not when an action is triggered.
    if (item.Count() > 0) {
        QMenu* sub = menu.addMenu(text);
        sub->setEnabled(item.Enabled());
        FillItems(*sub, item, font);
        return;
    }
    QAction* action = item.DrawsItself() ? AddOwnerDrawnItem(menu, item, font) : menu.addAction(text);
    action->setEnabled(item.Enabled());
    // A radio item is checkable even while unchecked, so that Qt shows its state.
    action->setCheckable(item.Checked() || item.RadioItem());
    action->setChecked(item.Checked());
    QObject::connect(action, &QAction::triggered, action,
                     Guarded(item, [](TMenuItem& chosen) { chosen.Click(); }));
}

// The first fill happens here, before the aboutToShow connection is made.
void FillItems(QMenu& menu, TMenuItem& parent, const TFont* font) {
    for (int i = 0; i < parent.Count(); ++i) AddItem(menu, *parent.Items(i), font);
    // Opening the submenu clicks its item, which may change the items: they are read again then.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, Guarded(parent, [&menu, font](TMenuItem& opened) {
        opened.Click();
        for (QAction* action : menu.actions()) {
            menu.removeAction(action);
            // Freed with deleteLater rather than deleted at once, because a signal of the menu is
            // still being delivered.
            if (action->menu()) action->menu()->deleteLater();
            action->deleteLater();
        }
        for (int i = 0; i < opened.Count(); ++i) AddItem(menu, *opened.Items(i), font);
    }));
}

}  // namespace

void FillMenu(QMenu& shown, TMenu& menu) {
    FillItems(shown, *menu.Items(), MenuCaptionFont(menu));
}

void SyncMenuBar(QMenuBar& bar, TMenu* menu) {
    // With no menu the signature is empty. A bar that never had a property set also reads as
    // empty, so it matches and nothing is cleared.
    TMenuItem* root = menu ? menu->Items() : nullptr;
    const TFont* font = menu ? MenuCaptionFont(*menu) : nullptr;
    // The font's code page belongs to what the bar shows.
    const QByteArray signature =
        root ? QByteArray::fromStdString(Signature(*root) + std::to_string(CodePageOfFont(font)))
             : QByteArray();
    // Never pull an open menu from under the user.
    if (bar.property("signature").toByteArray() == signature || QApplication::activePopupWidget()) return;
    // The signature is stored before the bar is rebuilt, so the next sync with unchanged items
    // returns early.
    bar.setProperty("signature", signature);
    bar.clear();
    if (!root) return;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem& item = *root->Items(i);
        if (!item.Visible()) continue;
        // A top-level item without children becomes a plain action on the bar. Only items with
        // children become bar menus.
        if (item.Count() == 0) {
            QAction* action = bar.addAction(DecodeText(item.Caption(), font));
            action->setEnabled(item.Enabled());
            QObject::connect(action, &QAction::triggered, action,
                             Guarded(item, [](TMenuItem& chosen) { chosen.Click(); }));
            continue;
        }
        QMenu* shown = bar.addMenu(DecodeText(item.Caption(), font));
        shown->setEnabled(item.Enabled());
        FillItems(*shown, item, font);
    }
}

}  // namespace platform
