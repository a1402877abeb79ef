// The code converter's walk over a form: what every owned component gets, the exception entries that
// spare components, and the work particular to some control classes.
#include "framework/language/CodeConverter.h"

#include "framework/data/PropertyAccess.h"
#include "platform/core/AnsiString.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StringAlignGrid.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/TreeView.h"

namespace framework {
namespace {

// Separates the fields of an exception entry. FirstField and SparesProperty split on it, and
// EntryOf joins an array's elements with it.
constexpr char kFieldSeparator = '\x03';

/// The component conversions, by the property word an exception entry spares them with.
struct NamedConversion {
    const char* property;
    void (TCodeConverter::*convert)(platform::TComponent*, uint8_t) const;
};

// ConvertOwnedComponent calls these in this order on every owned component and skips those whose
// word is a field of the component's entry. The words are upper case because the entry is
// upper-cased before the comparison.
constexpr NamedConversion kConversions[] = {
    {"FONT", &TCodeConverter::ConvertFont},       {"TITLEFONT", &TCodeConverter::ConvertTitleFont},
    {"CAPTION", &TCodeConverter::ConvertCaption}, {"HINT", &TCodeConverter::ConvertHint},
    {"ITEMS", &TCodeConverter::ConvertItems},     {"LINES", &TCodeConverter::ConvertLines},
    {"STYLE", &TCodeConverter::ConvertStyle},     {"PANELS", &TCodeConverter::ConvertPanels},
};

// When the entry has no separator, find gives npos and substr takes the whole entry, so an entry
// of a name alone is its own first field.
std::string FirstField(const std::string& entry) {
    return entry.substr(0, entry.find(kFieldSeparator));
}

/// Whether `word` is one of the fields after the first (upper case, as the entry is compared).
bool SparesProperty(const std::string& upperEntry, std::string_view word) {
    // Each field runs from just after one separator to the next separator or to the end. With
    // "EDIT1\x03CAPTION\x03FONT", start 5 and end 13 give "CAPTION". Then start 13 and end npos
    // make the length wrap, and substr clamps it to "FONT". The match is exact, so "FONT" never
    // spares "TITLEFONT".
    size_t start = upperEntry.find(kFieldSeparator);
    while (start != std::string::npos) {
        const size_t end = upperEntry.find(kFieldSeparator, start + 1);
        if (std::string_view(upperEntry).substr(start + 1, end - start - 1) == word) return true;
        start = end;
    }
    return false;
}

// A non-array element becomes a name alone, which spares the whole component. ["Edit1", "Caption"]
// becomes "Edit1\x03Caption", which spares only the caption.
std::string EntryOf(const platform::Variant& element) {
    if (!element.IsArray()) return element.ToStr();
    std::string entry;
    for (int i = element.LowBound(1); i <= element.HighBound(1); ++i) {
        if (i > element.LowBound(1)) entry += kFieldSeparator;
        entry += element.GetElement({i}).ToStr();
    }
    return entry;
}

}  // namespace

void TCodeConverter::ConvertForm(platform::TComponent* form, bool useExceptions, bool treesAndGrids) {
    // Without a translator even the caption, the hint and the shared screen fonts stay as they
    // are.
    if (!translator_) return;
    ConvertFormCaption(form);
    ConvertHint(form, uiConvert_);
    platform::TScreen& screen = platform::Screen();
    // These screen fonts are shared by every form, so each ConvertForm sets them again to the
    // current interface kind.
    for (platform::TFont* font : {screen.IconFont(), screen.HintFont(), screen.MenuFont()})
        ApplyFontCharset(uiConvert_, *font);
    // The hint window takes the new font when hints are switched on again.
    platform::TApplication& application = platform::Application();
    const bool showHint = application.ShowHint();
    application.SetShowHint(!showHint);
    application.SetShowHint(showHint);
    // With kind 0 the form itself is still handled, but owned components are not, so menus also
    // keep their drawing.
    if (uiConvert_ == 0) return;
    // Only components the form owns are visited. Each gets the named conversions first, then its
    // class-specific work.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        platform::TComponent* component = form->Components(i);
        ConvertOwnedComponent(component, useExceptions);
        ConvertClassSpecific(component, treesAndGrids);
    }
}

void TCodeConverter::ConvertFormExcept(platform::TComponent* form, const platform::Variant& exceptions,
                                       bool treesAndGrids) {
    // A previous call's entries are dropped first. A value that is not a one-dimensional array
    // leaves no entries, so ConvertForm runs with exceptions on but spares nothing.
    exceptions_.clear();
    if (exceptions.DimCount() == 1)
        for (int i = exceptions.LowBound(1); i <= exceptions.HighBound(1); ++i)
            exceptions_.push_back(EntryOf(exceptions.GetElement({i})));
    ConvertForm(form, true, treesAndGrids);
}

// The name is compared without regard to case, and the first matching entry wins when names
// repeat.
const std::string* TCodeConverter::FindException(const std::string& name) const {
    for (const std::string& entry : exceptions_)
        if (platform::SameText(FirstField(entry), name)) return &entry;
    return nullptr;
}

void TCodeConverter::ConvertOwnedComponent(platform::TComponent* component, bool useExceptions) const {
    const std::string* entry = useExceptions ? FindException(component->Name()) : nullptr;
    // ParentFont is switched off before the whole-component check, so a fully spared component
    // also stops taking its parent's font.
    if (entry) SetOrdinalProperty(component, "ParentFont", 0);
    // An entry of the name alone spares the whole component.
    if (entry && entry->find(kFieldSeparator) == std::string::npos) return;
    // Upper-cased once, so that property words in the exception array match in any case.
    const std::string upperEntry = entry ? platform::AnsiUpperCase(*entry) : std::string();
    for (const NamedConversion& conversion : kConversions)
        if (!entry || !SparesProperty(upperEntry, conversion.property))
            (this->*conversion.convert)(component, uiConvert_);
}

void TCodeConverter::ConvertClassSpecific(platform::TComponent* component, bool treesAndGrids) const {
    if (auto* menu = dynamic_cast<platform::TMenu*>(component)) menu->SetOwnerDraw(true);
    // Kinds 3 and 4 stop here. Their menus still become owner-drawn, but combo boxes keep their
    // style and item index and no texts are converted.
    if (uiConvert_ != 1 && uiConvert_ != 2) return;
    const uint8_t kind = uiConvert_;
    if (auto* listView = dynamic_cast<platform::TCustomListView*>(component)) {
        for (int i = 0; i < listView->Columns()->Count(); ++i)
            listView->Column(i)->SetCaption(ConvertText(kind, listView->Column(i)->Caption()));
        for (int i = 0; i < listView->Items()->Count(); ++i) {
            platform::TListItem* item = listView->Items()->Item(i);
            item->SetCaption(ConvertText(kind, item->Caption()));
            ConvertStrings(*item->SubItems(), kind);
        }
    } else if (auto* comboBox = dynamic_cast<platform::TCustomComboBox*>(component)) {
        if (comboBox->Style() != platform::csSimple) comboBox->SetStyle(platform::csOwnerDrawFixed);
        // A combo box with no selection gets the first item selected.
        if (comboBox->ItemIndex() < 0) comboBox->SetItemIndex(0);
    }
    if (!treesAndGrids) return;
    if (auto* treeView = dynamic_cast<platform::TCustomTreeView*>(component)) {
        // GetFirstNode and GetNext walk every node, children included, not only the top level.
        for (platform::TTreeNode* node = treeView->Items()->GetFirstNode(); node; node = node->GetNext())
            node->SetText(ConvertText(kind, node->Text()));
    } else if (auto* grid = dynamic_cast<platform::TStringGrid*>(component)) {
        // Every cell is converted, fixed rows and columns included.
        for (int32_t row = 0; row < grid->RowCount(); ++row)
            for (int32_t col = 0; col < grid->ColCount(); ++col)
                grid->SetCells(col, row, ConvertText(kind, grid->Cells(col, row)));
        // An align grid also keeps per-cell settings. Their hints are converted, and fonts and
        // pick lists only where a cell has them set.
        if (auto* alignGrid = dynamic_cast<platform::TStringAlignGrid*>(grid))
            for (platform::CellFormat* settings : alignGrid->AllSettings()) {
                settings->hint = ConvertText(kind, settings->hint);
                if (platform::TFont* font = settings->FontIfSet()) ApplyFontCharset(kind, *font);
                if (platform::TStrings* pickList = settings->PickListIfSet()) ConvertStrings(*pickList, kind);
            }
    }
}

}  // namespace framework
