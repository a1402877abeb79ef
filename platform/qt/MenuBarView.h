#pragma once
// Menus as Qt menus: the form's main menu as a menu bar and pop-up menus. Opening a submenu clicks its
// item first (the program updates the items there), choosing an item clicks it. The shortcuts are only
// shown: keys reach the model, which finds the shortcut itself.

#include <QString>

#include <string>

class QMenu;
class QMenuBar;

namespace platform {

class TFont;
class TMenuItem;

/// Fills `menu` with the items under `parent`, captions decoded with `font`'s code page.
void FillMenu(QMenu& menu, TMenuItem& parent, const TFont* font);
/// Rebuilds the bar from the items under `root` when they changed since the last time.
void SyncMenuBar(QMenuBar& bar, TMenuItem* root, const TFont* font);

}  // namespace platform
