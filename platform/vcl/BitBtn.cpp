/*
 * SetKind applies a fixed caption, modal result, Default and Cancel for each standard kind through
 * TButton's setters. Click adds closing the parent form for bkClose.
 */
#include "platform/vcl/BitBtn.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/PropertyBuilder.h"

#include <algorithm>

namespace platform {
namespace {

struct KindSettings {
    const char* caption;
    TModalResult modalResult;
    bool isDefault;
    bool isCancel;
};

// bkHelp and bkClose carry mrNone, so clicking them sets no modal result. bkCancel, bkNo and
// bkAbort are Cancel buttons; bkOK and bkYes are Default ones.
KindSettings SettingsOf(TBitBtnKind kind) {
    switch (kind) {
        case bkOK:
            return {"OK", mrOk, true, false};
        case bkCancel:
            return {"Cancel", mrCancel, false, true};
        case bkHelp:
            return {"&Help", mrNone, false, false};
        case bkYes:
            return {"&Yes", mrYes, true, false};
        case bkNo:
            return {"&No", mrNo, false, true};
        case bkClose:
            return {"&Close", mrNone, false, false};
        case bkAbort:
            return {"Abort", mrAbort, false, true};
        case bkRetry:
            return {"&Retry", mrRetry, false, false};
        case bkIgnore:
            return {"&Ignore", mrIgnore, false, false};
        // Reached by bkAll. bkCustom never gets here, since SetKind returns first.
        default:
            return {"&All", mrAll, false, false};
    }
}

}  // namespace

const TypeInfo& BitBtnKindType() {
    // Names follow TBitBtnKind's order, so a name's index is its value.
    static const TypeInfo type =
        EnumerationType("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                        "bkAbort", "bkRetry", "bkIgnore", "bkAll"});
    return type;
}

QVR_PUBLISHED(TBitBtn, p) {
    p.Object("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
    p.Property("Kind", BitBtnKindType(), &TBitBtn::Kind, &TBitBtn::SetKind);
    p.Property("Layout", ButtonLayoutType(), &TBitBtn::Layout, &TBitBtn::SetLayout);
    p.Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs);
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    if (kind == bkCustom) return;
    const KindSettings settings = SettingsOf(kind);
    SetCaption(settings.caption);
    SetModalResult(settings.modalResult);
    SetDefault(settings.isDefault);
    SetCancel(settings.isCancel);
}

void TBitBtn::SetGlyph(TBitmap* glyph) {
    // The button keeps its own bitmap and copies the given one into it; null keeps the current
    // image.
    if (glyph) glyph_->Assign(*glyph);
    Invalidate();
}

void TBitBtn::SetNumGlyphs(int32_t count) {
    // Clamped to 1..4: 0 becomes 1, and 7 becomes 4.
    numGlyphs_ = std::clamp(count, 1, 4);
    Invalidate();
}

void TBitBtn::Click() {
    // The form is found before the click, which may free the button. Close runs only if the button
    // is still alive afterwards.
    TCustomForm* form = kind_ == bkClose ? GetParentForm(this) : nullptr;
    const auto alive = Alive();
    TButton::Click();
    if (form && *alive) form->Close();
}

}  // namespace platform
