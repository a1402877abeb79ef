#pragma once
// Menus as Qt menus: the form's main menu as a menu bar and pop-up menus. Opening a submenu clicks its
// item first (the program updates the items there), choosing an item clicks it. The shortcuts are only
// shown: keys reach the model, which finds the shortcut itself. Captions are decoded with the font the
// menu is drawn with (MenuCaptionFont), never the form's.

#include <QString>

#include <string>

class QMenu;
class QMenuBar;

namespace platform {

class TMenu;

/// Fills `shown` with the items of `menu`.
void FillMenu(QMenu& shown, TMenu& menu);
/// Rebuilds the bar from the items of `menu` (none: an empty bar) when they changed since the last time.
void SyncMenuBar(QMenuBar& bar, TMenu* menu);

}  // namespace platform
