#pragma once
// Bitmap buttons, Delphi's TBitBtn: a button with a glyph and a Kind that sets the usual caption, modal
// result, Default and Cancel of the standard buttons. A bkClose button closes its form when clicked.

#include "platform/vcl/Button.h"
#include "platform/vcl/SpeedButton.h"

#include <cstdint>
#include <memory>

namespace platform {

class TBitmap;

enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

const TypeInfo& BitBtnKindType();  ///< "TBitBtnKind"

class TBitBtn : public TButton {
    QVR_CLASS(TBitBtn, TButton)

  public:
    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    TBitBtnKind Kind() const { return kind_; }
    /// Sets caption, ModalResult, Default and Cancel of the kind (bkCustom changes nothing).
    void SetKind(TBitBtnKind kind);
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* glyph);
    int32_t NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int32_t count);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout layout) { layout_ = layout; }

    void Click() override;

  private:
    TBitBtnKind kind_ = bkCustom;
    std::unique_ptr<TBitmap> glyph_;
    int32_t numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
};

}  // namespace platform
