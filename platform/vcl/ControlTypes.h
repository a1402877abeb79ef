#pragma once
// The small types that controls share, with the type descriptors their published properties use.

#include "platform/vcl/Set.h"

#include <cstdint>

namespace platform {

struct TypeInfo;

/// Where a control docks inside its parent's client area.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
/// The edges of its parent a control keeps its distance to when the parent is resized.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
/// A window's frame. Edits, panels and scroll boxes take bsNone or bsSingle only (TBorderStyle).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
/// Whether pressing the mouse on a control starts dragging it (dmAutomatic).
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

/// How a modal form or dialog ended; 0 while it runs.
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

const TypeInfo& AlignType();          ///< "TAlign"
const TypeInfo& AnchorsType();        ///< "TAnchors"
const TypeInfo& AlignmentType();      ///< "TAlignment"
const TypeInfo& TextLayoutType();     ///< "TTextLayout"
const TypeInfo& BorderStyleType();    ///< "TBorderStyle"
const TypeInfo& ScrollStyleType();    ///< "TScrollStyle"
const TypeInfo& CheckBoxStateType();  ///< "TCheckBoxState"
const TypeInfo& DragModeType();       ///< "TDragMode"
const TypeInfo& ModalResultType();    ///< "TModalResult": an integer type with the mr identifiers
const TypeInfo& CaptionType();        ///< "TCaption": the text type of captions and edit texts
const TypeInfo& CharType();           ///< "Char"
const TypeInfo& TabOrderType();       ///< "TTabOrder"
const TypeInfo& ImageIndexType();     ///< "TImageIndex"

}  // namespace platform
