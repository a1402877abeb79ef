/*
 * Converts text between the UTF-8 of scripts and the ANSI bytes of components, and escapes text
 * for one-line output. Text going out is encoded in the process ANSI code page. Text read back
 * from a component is decoded through the font that FontOf finds for it, so the code page of that
 * font decides how its bytes read.
 */
#include "host/helm/script/TextCodec.h"

#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Properties.h"
#include "platform/vcl/ScreenText.h"

namespace helm::script {

// A menu item with a parent menu takes the menu's caption font. Otherwise the walk starts at the
// component itself and climbs its owners. A control gives its Font, any other object gives a
// published "Font" property that is a TFont, and an object that is not a TComponent ends the walk
// with nullptr.
const platform::TFont* FontOf(const platform::TObject* component) {
    if (const auto* item = dynamic_cast<const platform::TMenuItem*>(component))
        if (const platform::TMenu* menu = item->GetParentMenu()) return platform::MenuCaptionFont(*menu);
    for (const platform::TObject* step = component; step;) {
        if (const auto* control = dynamic_cast<const platform::TControl*>(step)) return control->Font();
        if (const auto* font = dynamic_cast<const platform::TFont*>(platform::GetObjectProp(step, "Font")))
            return font;
        const auto* owned = dynamic_cast<const platform::TComponent*>(step);
        // A menu item without a parent menu also ends up in this walk.
        step = owned ? owned->Owner() : nullptr;
    }
    return nullptr;
}

std::string ToAnsi(std::string_view utf8) {
    // A character the code page lacks is carried by a linked pair, as typed text is, never "?".
    return platform::WideToCarried(platform::AnsiCodePage(), platform::Utf8ToWide(utf8));
}

std::string ToUtf8(std::string_view ansi, unsigned codePage) {
    return platform::WideToUtf8(platform::ShownText(codePage, ansi));
}

std::string ComponentTextToUtf8(const platform::TObject* component, std::string_view ansi) {
    return platform::WideToUtf8(platform::ShownTextOf(ansi, FontOf(component)));
}

// Each backslash is doubled so it cannot be mistaken for one of the escapes: a tab then a
// backslash comes out as the four characters \t\\. Every other byte, including other control
// characters, is copied unchanged.
std::string EscapeForOutput(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace helm::script
