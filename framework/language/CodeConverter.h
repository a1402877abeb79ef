#pragma once
// The code converter: makes GB-designed forms readable on a BIG5 screen (and back) by converting
// every text of a form, giving fonts SimSun with the character set of the conversion kind, switching
// lists and menus to owner drawing, and converting data values between the screen and the database.
// Every root form owns one named QvConverter.
//
// Conversion kinds: 0 none, 1 BIG5 to GB, 2 GB to BIG5, 3 none with BIG5 fonts, 4 none with GB fonts
// (a GB interface on a BIG5 system).

#include "framework/language/CarriedConversion.h"
#include "framework/language/DesignType.h"
#include "platform/core/Variant.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/MessageDialogs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TFont;
class TStrings;
}  // namespace platform

namespace framework {

class TTranslator;

class TCodeConverter : public platform::TComponent {
    QVR_CLASS(TCodeConverter, platform::TComponent)

  public:
    /// Reads the client configuration; loads the conversion library (raising its load error) when
    /// the interface is converted.
    explicit TCodeConverter(platform::TComponent* owner);
    ~TCodeConverter() override;

    const std::string& SystemCodePage() const { return systemCodePage_; }
    const std::string& UICodePage() const { return uiCodePage_; }
    const std::string& DBCodePage() const { return dbCodePage_; }
    uint8_t UIConvert() const { return uiConvert_; }
    uint8_t DBConvert() const { return dbConvert_; }
    TDesignType DesignType() const { return designType_; }
    void SetDesignType(TDesignType designType) { designType_ = designType; }

    // ---- values: a converted copy; null, empty and arrays of more than two dimensions stay as
    // they are, and without a translator everything does.

    /// Kind 1 or 2; texts of scalars, of 1-D arrays (recursing into nested arrays) and of 2-D arrays.
    platform::Variant ConvertValue(uint8_t kind, const platform::Variant& value) const;
    platform::Variant DesignToScreen(const platform::Variant& value) const;
    /// Back from the screen; never raises (an unconvertible value comes back unchanged).
    platform::Variant ScreenToDesign(const platform::Variant& value) const;
    platform::Variant DataToScreen(const platform::Variant& value) const;
    platform::Variant ScreenToData(const platform::Variant& value) const;
    /// A text converted by kind 1 or 2; unchanged for other kinds or without a translator. A
    /// character the other code page lacks is carried, not lost (CarriedConversion.h).
    std::string ConvertText(uint8_t kind, const std::string& text) const;
    /// The first character of a text typed on the screen that the design (and data) code page cannot
    /// store, as the screen writes it; nullopt when every character can be stored.
    std::optional<std::string> UnstorableCharacter(const std::string& screenText) const;

    // ---- components

    /// Converts the form's caption, hint, screen fonts and, unless UIConvert is 0, every component it
    /// owns. With `useExceptions` the entries of the last ConvertFormExcept spare components (or some
    /// of their properties); tree nodes and grid cells only with `treesAndGrids`.
    void ConvertForm(platform::TComponent* form, bool useExceptions, bool treesAndGrids);
    /// ConvertForm with exceptions from an array: an element "name" spares the whole component, an
    /// element [name, property, ...] spares the named conversions (Caption, Hint, Font, TitleFont,
    /// Items, Lines, Style, Panels); the component's ParentFont is switched off either way.
    void ConvertFormExcept(platform::TComponent* form, const platform::Variant& exceptions,
                           bool treesAndGrids);
    /// On a BIG5 system, and with a BIG5 interface on any system, the form's caption goes to BIG5; a BIG5
    /// interface also gives the form's own font the BIG5 character set, in which its title is drawn.
    void ConvertFormCaption(platform::TComponent* form) const;
    void ConvertCaption(platform::TComponent* component, uint8_t kind) const;
    void ConvertHint(platform::TComponent* component, uint8_t kind) const;
    void ConvertFont(platform::TComponent* component, uint8_t kind) const;
    void ConvertTitleFont(platform::TComponent* component, uint8_t kind) const;
    void ConvertItems(platform::TComponent* component, uint8_t kind) const;
    void ConvertLines(platform::TComponent* component, uint8_t kind) const;
    /// Owner-drawn combo box and list box styles for any kind but 0.
    void ConvertStyle(platform::TComponent* component, uint8_t kind) const;
    void ConvertPanels(platform::TComponent* component, uint8_t kind) const;
    /// "SimSun" with GB2312_CHARSET, or CHINESEBIG5_CHARSET for kinds 2 and 3.
    static void ApplyFontCharset(uint8_t kind, platform::TFont& font);

    /// Shows `text` in the standard message dialog, captioned with the owning form's caption and in
    /// the interface's font; 0 without a dialog for an empty text.
    platform::TModalResult ShowConvertedMessage(std::string text, platform::TMsgDlgType type,
                                                platform::TMsgDlgButtons buttons) const;

  private:
    /// The conversions of one owned component, sparing what its exception entry names.
    void ConvertOwnedComponent(platform::TComponent* component, bool useExceptions) const;
    /// The work particular to list views, combo boxes, menus, trees and grids.
    void ConvertClassSpecific(platform::TComponent* component, bool treesAndGrids) const;
    /// The exception entry of a component (fields separated by #3); nullptr when none.
    const std::string* FindException(const std::string& name) const;
    void ConvertStrings(platform::TStrings& lines, uint8_t kind) const;
    /// The kind that undoes `kind`, for the way back from the screen.
    platform::Variant ConvertBack(uint8_t kind, const platform::Variant& value) const;
    /// A text of the screen on its way to the design code page (no conversion for kinds 0, 3 and 4).
    CarriedText ConvertFromScreen(const std::string& text) const;
    /// The translator's conversions; only with a translator.
    TextConversion GbToBig5() const;
    TextConversion Big5ToGb() const;

    std::unique_ptr<TTranslator> translator_;
    std::string systemCodePage_ = "936";
    std::string uiCodePage_ = "936";
    std::string dbCodePage_ = "936";
    uint8_t uiConvert_ = 0;
    uint8_t dbConvert_ = 0;
    TDesignType designType_ = dtClient;
    /// Entries of the last ConvertFormExcept: the component name, then the spared property words.
    std::vector<std::string> exceptions_;
};

}  // namespace framework
