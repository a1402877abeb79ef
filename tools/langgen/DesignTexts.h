#pragma once
// The visible design texts of a form or data module, as the language reader addresses them: an
// element per named component (the form's own texts on the root element) and, on it, a property path
// per text ("Caption", "Panels.Items_1.Text", "Items_3").

#include <string>
#include <vector>

namespace platform {
class TComponent;
}

namespace tools::langgen {

/// One text: the component's name (empty for the root form's own texts), the attribute name that
/// leads to the text and the text itself in UTF-8.
struct DesignText {
    std::string element;
    std::string path;
    std::string text;
    /// A design text the form converts for the screen itself when it shows it (the locate window's
    /// texts in a TQvUserIntl): the Chinese files leave it to that conversion, which a text already
    /// converted by the file would garble; only the English file replaces it.
    bool convertedWhenShown = false;
    friend bool operator==(const DesignText&, const DesignText&) = default;
};

/// True when a text carries Chinese (any character beyond ASCII) and so needs a translation.
bool NeedsTranslation(const std::string& utf8);

/// Every text of `root` and of the components it owns, in the order the language reader visits them:
/// captions, hints, button hints, display labels, the texts of collection items (status panels, grid
/// column titles) and each line of a component's string lists (combo and list items, memo lines,
/// grid column lists). Texts without Chinese are included too, so that a class can override an
/// ancestor's text with one that needs no translation. The parts of a component (components it owns
/// in turn) follow its properties and are not visited; data modules the root owns are left to their
/// own language files. `unnamed` receives a note for each unnamed component that carries
/// Chinese texts, which no language file can reach.
std::vector<DesignText> CollectDesignTexts(const platform::TComponent& root,
                                           std::vector<std::string>& unnamed);

/// The item captions (UTF-8) of every menu of `root`: a main menu's top line, a popup menu, each
/// submenu. The items of one menu share the accelerator letters.
std::vector<std::vector<std::string>> CollectMenus(const platform::TComponent& root);

}  // namespace tools::langgen
