/*
 * Converts interface texts, data values and component properties between GB and BIG5, following
 * the client's configured conversion kinds. The constructor reads the code pages and kinds from
 * the client settings and creates a translator only when the interface kind is non-zero. Without a
 * translator, text conversion returns its input. Kind 1 converts BIG5 to GB and kind 2 GB to BIG5,
 * both through ConvertCarrying. ConvertBack applies the opposite kind to go from screen to
 * storage. The component helpers read and write named published properties, and ApplyFontCharset
 * sets a font to the screen code page's character set.
 */
#include "framework/language/CodeConverter.h"

#include "framework/data/PropertyAccess.h"
#include "framework/kernel/DirivoIni.h"
#include "framework/language/CarriedConversion.h"
#include "framework/language/Translator.h"
#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/Strings.h"

namespace framework {
namespace {

// Every converted font gets this face name, whichever character set is chosen.
constexpr const char* kConvertedFontName = "SimSun";

/// The code page the screen draws and types in under a conversion kind: that of the fonts
/// ApplyFontCharset gives.
unsigned ScreenCodePageOf(uint8_t kind) {
    // Kinds 2 and 3 draw in BIG5; every other kind, 0 and 1 included, draws in GB.
    return kind == 2 || kind == 3 ? platform::kCodePageBig5 : platform::kCodePageGb;
}

}  // namespace

// Publishes DesignType so it can be read and set by name.
QVR_PUBLISHED(TCodeConverter, p) {
    p.Property("DesignType", DesignTypeType(), &TCodeConverter::DesignType, &TCodeConverter::SetDesignType);
}

TCodeConverter::TCodeConverter(platform::TComponent* owner) : TComponent(owner) {
    // The design type still has its default here, so the client's settings apply.
    const TDirivoIniC ini;
    systemCodePage_ = ini.SystemCodePage;
    uiCodePage_ = ini.UICodePage;
    dbCodePage_ = ini.DBCodePage;
    uiConvert_ = ini.UIConvert;
    dbConvert_ = ini.DBConvert;
    // Data conversion also goes through this translator, so with an interface kind of 0, data
    // values pass unchanged whatever the data kind.
    if (uiConvert_ != 0) translator_ = std::make_unique<TTranslator>();
}

TCodeConverter::~TCodeConverter() = default;

// The lambda captures this and dereferences translator_. It must not outlive the converter and is
// only used once a translator exists.
TextConversion TCodeConverter::GbToBig5() const {
    return [this](const std::string& text) { return translator_->GBToBig5(text); };
}

TextConversion TCodeConverter::Big5ToGb() const {
    return [this](const std::string& text) { return translator_->Big5ToGB(text); };
}

std::string TCodeConverter::ConvertText(uint8_t kind, const std::string& text) const {
    // Kinds other than 1 and 2 also return the text unchanged.
    if (!translator_ || text.empty()) return text;
    if (kind == 1)
        return ConvertCarrying(text, platform::kCodePageBig5, platform::kCodePageGb, Big5ToGb()).text;
    if (kind == 2)
        return ConvertCarrying(text, platform::kCodePageGb, platform::kCodePageBig5, GbToBig5()).text;
    return text;
}

// Converts typed text towards the other code page under kinds 1 and 2. Otherwise an identity
// conversion within the screen code page still reports characters that page only carries in its
// user-defined area.
CarriedText TCodeConverter::ConvertFromScreen(const std::string& text) const {
    const unsigned screen = ScreenCodePageOf(uiConvert_);
    if (translator_ && uiConvert_ == 1)
        return ConvertCarrying(text, screen, platform::kCodePageBig5, GbToBig5());
    if (translator_ && uiConvert_ == 2)
        return ConvertCarrying(text, screen, platform::kCodePageGb, Big5ToGb());
    return ConvertCarrying(text, screen, screen, [](const std::string& same) { return same; });
}

// The first character storage cannot hold, typed in the screen code page; nullopt when all fit.
std::optional<std::string> TCodeConverter::UnstorableCharacter(const std::string& screenText) const {
    const char32_t lacking = ConvertFromScreen(screenText).lacking;
    if (lacking == 0) return std::nullopt;
    return platform::TypedText(ScreenCodePageOf(uiConvert_), platform::WideOf(lacking));
}

platform::Variant TCodeConverter::ConvertValue(uint8_t kind, const platform::Variant& value) const {
    // A scalar is converted as text. Arrays are handled element by element below.
    if (!translator_ || (kind != 1 && kind != 2) || value.IsEmptyOrNull()) return value;
    if (!value.IsArray()) return platform::Variant(ConvertText(kind, value.AsString()));
    platform::Variant result = value;
    // One- and two-dimensional arrays are converted element by element, recursively, so nested
    // arrays convert too. Arrays with more dimensions come back unchanged.
    if (value.DimCount() == 1) {
        for (int i = value.LowBound(1); i <= value.HighBound(1); ++i)
            result.PutElement({i}, ConvertValue(kind, value.GetElement({i})));
    } else if (value.DimCount() == 2) {
        for (int i = value.LowBound(1); i <= value.HighBound(1); ++i)
            for (int j = value.LowBound(2); j <= value.HighBound(2); ++j)
                result.PutElement({i, j}, ConvertValue(kind, value.GetElement({i, j})));
    }
    return result;
}

platform::Variant TCodeConverter::DesignToScreen(const platform::Variant& value) const {
    return ConvertValue(uiConvert_, value);
}

platform::Variant TCodeConverter::DataToScreen(const platform::Variant& value) const {
    return ConvertValue(dbConvert_, value);
}

platform::Variant TCodeConverter::ScreenToDesign(const platform::Variant& value) const {
    return ConvertBack(uiConvert_, value);
}

platform::Variant TCodeConverter::ScreenToData(const platform::Variant& value) const {
    return ConvertBack(dbConvert_, value);
}

// Exceptions from conversion are swallowed and the value is returned as given; kinds other than 1
// and 2 also return it unchanged.
platform::Variant TCodeConverter::ConvertBack(uint8_t kind, const platform::Variant& value) const {
    try {
        if (kind == 1) return ConvertValue(2, value);
        if (kind == 2) return ConvertValue(1, value);
    } catch (const std::exception&) {
    }
    return value;
}

void TCodeConverter::ApplyFontCharset(uint8_t kind, platform::TFont& font) {
    font.SetName(kConvertedFontName);
    // Kinds 2 and 3 get the BIG5 character set; all others get GB2312.
    font.SetCharset(ScreenCodePageOf(kind) == platform::kCodePageBig5 ? platform::CHINESEBIG5_CHARSET
                                                                      : platform::GB2312_CHARSET);
}

void TCodeConverter::ConvertFormCaption(platform::TComponent* form) const {
    // A BIG5 system draws titles in BIG5. So does a BIG5 interface on any system: its form's font
    // takes the BIG5 character set, as its controls' fonts do, and every title of it is BIG5 (those
    // of the language files are), not only some.
    const bool big5Interface = uiConvert_ == 2;
    // Acts only on a system with code page 950 or under a BIG5 interface. The caption always goes
    // from GB to BIG5, and only a BIG5 interface also changes the form's font.
    if (systemCodePage_ != "950" && !big5Interface) return;
    SetStringProperty(form, "Caption", ConvertText(2, GetStringProperty(form, "Caption")));
    if (!big5Interface) return;
    if (auto* font = dynamic_cast<platform::TFont*>(GetObjectProperty(form, "Font")))
        ApplyFontCharset(2, *font);
}

void TCodeConverter::ConvertCaption(platform::TComponent* component, uint8_t kind) const {
    if (HasProperty(component, "Caption"))
        SetStringProperty(component, "Caption", ConvertText(kind, GetStringProperty(component, "Caption")));
}

void TCodeConverter::ConvertHint(platform::TComponent* component, uint8_t kind) const {
    for (const char* name : {"Hint", "ButtonHint"})
        if (HasProperty(component, name))
            SetStringProperty(component, name, ConvertText(kind, GetStringProperty(component, name)));
}

void TCodeConverter::ConvertFont(platform::TComponent* component, uint8_t kind) const {
    if (HasPropertyOfType(component, "Font", "TFont"))
        if (auto* font = dynamic_cast<platform::TFont*>(GetObjectProperty(component, "Font")))
            ApplyFontCharset(kind, *font);
}

void TCodeConverter::ConvertTitleFont(platform::TComponent* component, uint8_t kind) const {
    if (HasPropertyOfType(component, "TitleFont", "TFont"))
        if (auto* font = dynamic_cast<platform::TFont*>(GetObjectProperty(component, "TitleFont")))
            ApplyFontCharset(kind, *font);
}

// The whole text is converted at once and set back, replacing every line; an empty list is left
// alone.
void TCodeConverter::ConvertStrings(platform::TStrings& lines, uint8_t kind) const {
    if (lines.Count() > 0) lines.SetText(ConvertText(kind, lines.Text()));
}

void TCodeConverter::ConvertItems(platform::TComponent* component, uint8_t kind) const {
    if (!HasPropertyOfType(component, "Items", "TStrings")) return;
    auto* items = dynamic_cast<platform::TStrings*>(GetObjectProperty(component, "Items"));
    if (!items) return;
    auto* comboBox = dynamic_cast<platform::TCustomComboBox*>(component);
    // The combo box's item index is read before the items are replaced and set again afterwards,
    // so the selection survives.
    const int32_t itemIndex = comboBox ? comboBox->ItemIndex() : -1;
    ConvertStrings(*items, kind);
    if (comboBox) comboBox->SetItemIndex(itemIndex);
}

void TCodeConverter::ConvertLines(platform::TComponent* component, uint8_t kind) const {
    if (!HasPropertyOfType(component, "Lines", "TStrings")) return;
    if (auto* lines = dynamic_cast<platform::TStrings*>(GetObjectProperty(component, "Lines")))
        ConvertStrings(*lines, kind);
}

void TCodeConverter::ConvertStyle(platform::TComponent* component, uint8_t kind) const {
    // Kind 0 means no conversion, so styles stay as they are.
    if (kind == 0) return;
    if (HasPropertyOfType(component, "Style", "TComboBoxStyle")) {
        auto* comboBox = dynamic_cast<platform::TCustomComboBox*>(component);
        const int32_t itemIndex = comboBox ? comboBox->ItemIndex() : -1;
        const int64_t style = GetOrdinalProperty(component, "Style");
        // Only these styles change. Example: csDropDown becomes csOwnerDrawVariable and
        // csDropDownList becomes csOwnerDrawFixed.
        if (style == platform::csDropDown)
            SetOrdinalProperty(component, "Style", platform::csOwnerDrawVariable);
        if (style == platform::csDropDownList)
            SetOrdinalProperty(component, "Style", platform::csOwnerDrawFixed);
        // The saved index is restored only when the style change left no item selected.
        if (comboBox && comboBox->ItemIndex() < 0) comboBox->SetItemIndex(itemIndex);
    } else if (HasPropertyOfType(component, "Style", "TListBoxStyle")) {
        // Only a standard list box switches, to lbOwnerDrawFixed.
        if (GetOrdinalProperty(component, "Style") == platform::lbStandard)
            SetOrdinalProperty(component, "Style", platform::lbOwnerDrawFixed);
    }
}

void TCodeConverter::ConvertPanels(platform::TComponent* component, uint8_t kind) const {
    if (!HasPropertyOfType(component, "Panels", "TStatusPanels")) return;
    auto* panels = dynamic_cast<platform::TStatusPanels*>(GetObjectProperty(component, "Panels"));
    if (!panels) return;
    // Each panel's text is converted in place.
    for (int i = 0; i < panels->Count(); ++i)
        panels->Items(i)->SetText(ConvertText(kind, panels->Items(i)->Text()));
}

platform::TModalResult TCodeConverter::ShowConvertedMessage(std::string text, platform::TMsgDlgType type,
                                                            platform::TMsgDlgButtons buttons) const {
    // An empty text shows no dialog and returns 0.
    if (text.empty()) return 0;
    // Keeps the last GB characters clear of the dialog's edge.
    if (uiCodePage_ == "936" || systemCodePage_ == "936") text += "      ";
    platform::MessageDialog dialog(std::move(text), type, buttons);
    // A minimized owner form is restored first, and its caption becomes the dialog's caption.
    if (auto* form = dynamic_cast<platform::TCustomForm*>(Owner())) {
        if (form->WindowState() == platform::wsMinimized) form->SetWindowState(platform::wsNormal);
        dialog.caption = form->Caption();
    }
    // The dialog's font follows the interface kind, like the forms' fonts.
    ApplyFontCharset(uiConvert_, dialog.Font());
    return platform::ShowMessageDialog(dialog);
}

}  // namespace framework
