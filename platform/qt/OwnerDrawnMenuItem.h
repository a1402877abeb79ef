#pragma once
// An item of an owner-drawn menu in a Qt menu: the item's OnDrawItem paints it on a model canvas, in
// its normal and its selected look, and the picture is replayed; choosing it clicks the item.

class QAction;
class QMenu;

namespace platform {

class TFont;
class TMenuItem;

/// A widget action for `item` in `menu`, whose captions `font` measures.
QAction* AddOwnerDrawnItem(QMenu& menu, TMenuItem& item, const TFont* font);

}  // namespace platform
