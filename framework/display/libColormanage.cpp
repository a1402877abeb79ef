/*
 * Applies the server's per-record colour attribute texts to a form. TColorComponents reads the
 * enabled components of one section of the colour document and binds each to a form control, or in
 * the body section to a field of gdBody1. SaveLooks records the controls' own looks,
 * ApplyToControls recolours edit controls for the current colour record and RestoreLooks puts the
 * saved looks back. PaintCell instead colours single grid cells while they are drawn. The free
 * functions parse attribute texts and colour numbers, invert colours and build the colour filter's
 * where clause.
 */
#include "framework/display/libColormanage.h"

#include "framework/data/PropertyAccess.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/Variant.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/GraphicsObjects.h"
#include "platform/xml/XmlDocument.h"

namespace framework {
namespace {

using platform::TColor;

// The colours a control may be repainted over: a white ground or the window's own colours.
bool TakesBackground(TColor saved) {
    return saved == platform::clWhite || saved == platform::clWindow || saved == platform::clHighlightText;
}

// Gives an empty text when the node lacks the attribute; the first match wins.
std::string Attribute(const platform::XmlNode& node, std::string_view name) {
    // The document's texts are design texts, GB whatever code page the process reads.
    for (const platform::XmlAttribute& attribute : node.Attributes(platform::kCodePageGb))
        if (attribute.name == name) return attribute.value;
    return {};
}

bool IsDataGrid(const platform::TComponent* control) {
    return dynamic_cast<const platform::TCustomDBGrid*>(control) != nullptr;
}

platform::TFont* FontOf(platform::TComponent* control) {
    return dynamic_cast<platform::TFont*>(GetObjectProperty(control, "Font"));
}

// Bold and italic as an attribute text asks.
platform::TFontStyles StyleOf(const std::string& attributes, platform::TFontStyles style) {
    // Only the exact text "Y" sets a style, and styles already in `style` are kept: PaintCell adds
    // to the cell's style, while ApplyToControls passes an empty set and so replaces it.
    if (ColorAttribute(attributes, "bold") == "Y") style.Include(platform::fsBold);
    if (ColorAttribute(attributes, "italic") == "Y") style.Include(platform::fsItalic);
    return style;
}

}  // namespace

std::string ColorAttribute(std::string_view text, std::string_view name) {
    const std::string key = std::string(name) + "=";
    // Example: text "bkcolor=65535;colorx=255" with name "colorx" gives "255"; a missing name or
    // "colorx=';" gives an empty text.
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = text.substr(at + key.size());
    const std::string value(rest.substr(0, rest.find(';')));
    return value == "'" ? std::string() : value;
}

TColor ContrastColor(TColor color) {
    // The bits above the low 24 are kept and the low 24 inverted: 255 becomes 16776960 (0xFFFF00),
    // and 65535 becomes 16711680.
    return (color & ~TColor{0xFFFFFF}) | (~color & 0xFFFFFF);
}

bool ReadColorValue(std::string_view text, TColor& color) {
    int32_t value = 0;
    if (!platform::TryStrToInt(platform::TrimmedView(text), value)) return false;
    color = static_cast<TColor>(value);
    return true;
}

std::string ColorFilterWhere(const std::vector<TColorCondition>& conditions, const std::string& where,
                             const std::string& companyDb) {
    // Each ticked condition is wrapped in parentheses and followed by "or ", so ticked A and B
    // give " ( A ) or  ( B ) or ".
    std::string filter;
    for (const TColorCondition& condition : conditions)
        if (condition.Checked) filter += " ( " + condition.Value + " ) or ";
    std::string result = where;
    if (!filter.empty()) {
        // Drops only the last "or ", keeping the space before it: " ( A ) or  ( B ) ".
        filter.resize(filter.size() - 3);
        // A blank where clause, or one already containing the filter text, makes the result the
        // filter alone. With where "X=1" and filter " ( A ) ", the result is "(X=1) and ( ( A )
        // )".
        const bool combine = !platform::Trim(where).empty() && where.find(filter) == std::string::npos;
        result = combine ? "(" + where + ") and (" + filter + ")" : filter;
    }
    // The replacement runs on the final text, so any "$$" in the where clause is expanded too.
    return platform::StringReplaceAll(result, "$$", companyDb + "..", true);
}

TColorComponents::TColorComponents(platform::TComponent& form, std::string_view documentText,
                                   std::string_view section)
    : form_(form) {
    platform::XmlDocument document = platform::XmlDocument::Create();
    // Text that does not parse leaves Items empty, and every later method then does nothing.
    if (!document.LoadXmlText(documentText, platform::kCodePageGb)) return;
    const std::string path = "//colormanager/" + std::string(section) + "/component[@enable=\"Y\"]";
    for (const platform::XmlNode& node : document.SelectNodes(path)) {
        TColorComponent& component = Items.emplace_back();
        component.Name = Attribute(node, "name");
        // In the body section, any name other than gdBody1 names a field: the component binds to
        // the gdBody1 grid and keeps that name as its field, so several components can share one
        // control.
        if (section != "body" || component.Name == "gdBody1") {
            component.Control = form.FindComponent(component.Name);
        } else {
            component.Control = form.FindComponent("gdBody1");
            component.FieldName = component.Name;
        }
        for (const platform::XmlNode& condition : node.SelectNodes("condition"))
            component.Conditions.push_back({Attribute(condition, "value"), Attribute(condition, "colorx"),
                                            Attribute(condition, "bkcolor"), Attribute(condition, "msg"),
                                            false});
    }
}

TColorComponent* TColorComponents::FindColorComponent(std::string_view controlName,
                                                      std::string_view fieldName) {
    // The control name is compared without regard to case, and the field name exactly; head
    // components match only an empty fieldName.
    for (TColorComponent& component : Items)
        if (component.Control && platform::SameText(component.Control->Name(), controlName) &&
            component.FieldName == fieldName)
            return &component;
    return nullptr;
}

TColorComponent* TColorComponents::FindFieldComponent(std::string_view fieldName) {
    for (TColorComponent& component : Items)
        if (component.FieldName == fieldName) return &component;
    return nullptr;
}

void TColorComponents::SaveLooks() {
    for (TColorComponent& component : Items) {
        // Grids and unbound components keep SavedColor at clNone, which RestoreLooks checks to
        // skip them; a control without a Color property is recorded as clWhite.
        if (!component.Control || IsDataGrid(component.Control)) continue;
        if (const platform::TFont* font = FontOf(component.Control)) {
            component.SavedFontColor = font->Color();
            component.SavedFontStyle = font->Style();
        }
        component.SavedColor = HasProperty(component.Control, "Color")
                                   ? static_cast<TColor>(GetOrdinalProperty(component.Control, "Color"))
                                   : platform::clWhite;
    }
}

void TColorComponents::RestoreLooks() {
    for (TColorComponent& component : Items) {
        if (!component.Control || IsDataGrid(component.Control) || component.SavedColor == platform::clNone)
            continue;
        if (platform::TFont* font = FontOf(component.Control)) {
            font->SetColor(component.SavedFontColor);
            font->SetStyle(component.SavedFontStyle);
        }
        SetOrdinalProperty(component.Control, "Color", component.SavedColor);
    }
}

void TColorComponents::ApplyToControls(platform::TDataSet& colorDataSet) {
    for (TColorComponent& component : Items) {
        if (!component.Control) continue;
        const platform::TField* column = colorDataSet.FindField(component.Control->Name());
        if (!column) return;
        platform::TFont* font = FontOf(component.Control);
        if (!font || !HasProperty(component.Control, "Color")) continue;
        const std::string attributes = column->AsString();
        // The style is cleared before any check, so a record without bold or italic leaves the
        // control in the regular style.
        font->SetStyle({});
        const std::string background = ColorAttribute(attributes, "bkcolor");
        const std::string foreground = ColorAttribute(attributes, "colorx");
        TColor back = 0;
        TColor fore = 0;
        // Both texts are parsed before any colour changes, so a bad value in either leaves the
        // control white on white.
        if ((!background.empty() && !ReadColorValue(background, back)) ||
            (!foreground.empty() && !ReadColorValue(foreground, fore))) {
            // What the control should show instead is open; it shows nothing coloured.
            font->SetColor(platform::clWhite);
            SetOrdinalProperty(component.Control, "Color", platform::clWhite);
            continue;
        }
        // The background changes only when the saved colour was white, clWindow or
        // clHighlightText; a control saved with any other colour keeps it.
        if (!background.empty() && TakesBackground(component.SavedColor))
            SetOrdinalProperty(component.Control, "Color", back);
        if (!foreground.empty()) {
            // Compared with the control's colour as it now stands: when bkcolor=65535 was applied
            // and colorx=65535, the font gets ContrastColor(65535), that is 16711680.
            const auto own = static_cast<TColor>(GetOrdinalProperty(component.Control, "Color"));
            font->SetColor(own == fore ? ContrastColor(fore) : fore);
        }
        font->SetStyle(StyleOf(attributes, {}));
    }
}

bool TColorComponents::PaintCell(platform::TCustomDBGrid& grid, const platform::TField& field,
                                 const std::string& keyFields, const platform::Variant& keyValues,
                                 platform::TDataSet& colorDataSet, platform::TFont& font,
                                 platform::TBrush& brush) {
    bool painted = true;
    // The colour dataset has a column named after the grid for whole-row attributes;
    // fieldComponent is true when any component, on any control, is bound to this cell's field.
    const bool rowColumn = colorDataSet.FindField(grid.Name()) != nullptr;
    const bool fieldComponent = FindFieldComponent(field.Name()) != nullptr;
    for (TColorComponent& component : Items) {
        if (component.Control != &grid) continue;
        try {
            // A whole-row component colours every cell unless a component of the cell's own field is there.
            const bool ownFieldOnly = !rowColumn || !component.FieldName.empty() || fieldComponent;
            // Example: with a grid column and a component for field MR001, a cell of MR001 takes
            // only that component, while a cell of MR002 (which has no component) takes the
            // whole-row one.
            if (ownFieldOnly && component.FieldName != field.Name()) continue;
            // Locate gets the key fields with ";" in place of ","; a row missing from the colour
            // dataset leaves the cell as it is.
            if (!colorDataSet.Locate(platform::StringReplaceAll(keyFields, ",", ";"), keyValues)) continue;
            const platform::TField* column =
                colorDataSet.FieldByName(component.FieldName.empty() ? grid.Name() : component.FieldName);
            const std::string attributes = column->AsString();
            if (attributes.empty()) continue;
            TColor color = 0;
            // An unreadable colour throws so that the catch marks the result false; a brush colour
            // already set for this component stays.
            if (const std::string back = ColorAttribute(attributes, "bkcolor"); !back.empty()) {
                if (!ReadColorValue(back, color))
                    throw platform::EConvertError("'" + back + "' is no colour");
                brush.SetColor(color);
            }
            if (const std::string fore = ColorAttribute(attributes, "colorx"); !fore.empty()) {
                if (!ReadColorValue(fore, color))
                    throw platform::EConvertError("'" + fore + "' is no colour");
                font.SetColor(color);
            }
            font.SetStyle(StyleOf(attributes, font.Style()));
            if (brush.Color() == font.Color()) font.SetColor(ContrastColor(font.Color()));
        } catch (const platform::Exception&) {
            // A failing component does not stop the others; the caller only learns that at least
            // one failed.
            painted = false;
        }
    }
    return painted;
}

}  // namespace framework
