/*
 * Publishes the status bar's and its panels' properties and implements their setters. Each panel
 * setter returns early when the value is unchanged; otherwise it stores the value and calls
 * Changed, and only Width passes true. The panel collection's Update hook invalidates the owning
 * bar. The bar owns one panel collection for its whole life, and SetPanels hands another
 * collection to that collection's Assign instead of taking the pointer.
 */
#include "platform/vcl/StatusBar.h"

#include "platform/vcl/PropertyBuilder.h"

namespace platform {
namespace {

// Built once on the first call as a function-local static and shared by every later call; the
// names follow the order of the TStatusPanelBevel enumerators.
const TypeInfo& BevelType() {
    static const TypeInfo type = EnumerationType("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
    return type;
}

// Built once like BevelType; the names follow the order of the TStatusPanelStyle enumerators.
const TypeInfo& StyleType() {
    static const TypeInfo type = EnumerationType("TStatusPanelStyle", {"psText", "psOwnerDraw"});
    return type;
}

}  // namespace

// Alignment, Bevel and Style are registered with an enumeration type descriptor, while Text and
// Width are registered with their getter and setter only.
QVR_PUBLISHED(TStatusPanel, p) {
    p.Property("Alignment", AlignmentType(), &TStatusPanel::Alignment, &TStatusPanel::SetAlignment);
    p.Property("Bevel", BevelType(), &TStatusPanel::Bevel, &TStatusPanel::SetBevel);
    p.Property("Style", StyleType(), &TStatusPanel::Style, &TStatusPanel::SetStyle);
    p.Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
    p.Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

void TStatusPanel::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Changed(false);
}

void TStatusPanel::SetWidth(int32_t width) {
    if (width == width_) return;
    width_ = width;
    // Width is the only panel setter that passes true to Changed.
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
    if (bevel == bevel_) return;
    bevel_ = bevel;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed(false);
}

// The five fields are copied directly, bypassing the setters, so Changed(false) fires once even
// when nothing differed; a source that is not a TStatusPanel goes to the base Assign.
void TStatusPanel::Assign(const TPersistent& source) {
    const auto* panel = dynamic_cast<const TStatusPanel*>(&source);
    if (!panel) {
        TCollectionItem::Assign(source);
        return;
    }
    text_ = panel->text_;
    width_ = panel->width_;
    alignment_ = panel->alignment_;
    bevel_ = panel->bevel_;
    style_ = panel->style_;
    Changed(false);
}

QVR_PUBLISHED(TStatusPanels, p) {}

// TStatusPanel is the item class and the bar is the owner; bar_ is a raw pointer because the bar
// owns this collection through a unique_ptr and destroys it.
TStatusPanels::TStatusPanels(TStatusBar* bar) : TCollection(TStatusPanel::StaticClass(), bar), bar_(bar) {}

// Any change repaints the whole bar, whichever item changed; the item argument is ignored.
void TStatusPanels::Update(TCollectionItem*) {
    bar_->Invalidate();
}

QVR_PUBLISHED(TStatusBar, p) {
    p.Object("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
    p.Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel);
    p.Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
    p.Property("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip);
}

// The panels exist from construction, so Panels() never returns null; the bar starts at the
// origin, 150 by 19, docked to the bottom.
TStatusBar::TStatusBar(TComponent* owner)
    : TWinControl(owner), panels_(std::make_unique<TStatusPanels>(this)) {
    SetBounds(0, 0, 150, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

// A null argument is ignored; otherwise the bar's own collection object stays in place and
// receives the other's items through Assign, so the caller keeps ownership of `panels`.
void TStatusBar::SetPanels(TStatusPanels* panels) {
    if (panels) panels_->Assign(*panels);
}

void TStatusBar::SetSimplePanel(bool simplePanel) {
    if (simplePanel == simplePanel_) return;
    simplePanel_ = simplePanel;
    Invalidate();
}

// The repaint happens on any change, even while SimplePanel is off.
void TStatusBar::SetSimpleText(const std::string& text) {
    if (text == simpleText_) return;
    simpleText_ = text;
    Invalidate();
}

}  // namespace platform
