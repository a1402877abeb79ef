#pragma once
// The base of every window of the framework, dialogs included. It owns the code converter and the
// language controller that every text of the form passes through, prepares its controls when it is
// created (no input-method names, Tahoma for an English interface, a disabled look for every glyph
// button) and translates itself through the language files of its class chain.

#include "framework/language/DesignType.h"
#include "platform/core/Variant.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/MessageDialogs.h"

#include <cstdint>
#include <string>

namespace framework {

class TCodeConverter;
class TQvLangController;

class TQVForm : public platform::TForm {
    QVR_CLASS(TQVForm, platform::TForm)

  public:
    /// 400 by 191, "宋体" -13, KeyPreview, centred on the screen, hints on; owns QvConverter and an
    /// inactive LangController.
    explicit TQVForm(platform::TComponent* owner);

    TCodeConverter* QvConverter;
    TQvLangController* LangController;
    /// The form's texts were converted once (ConvertTexts converts only the first time).
    bool ConvertedOnce = false;
    /// Translate through the language files when shown; maintenance forms translate during their
    /// start instead.
    bool ApplyLanguageOnShow = true;

    // ---- virtual operations, in slot order
    /// Translates `obj` with the language file of each class of its chain below TForm, the topmost
    /// ancestor first, so that a descendant's file overrides its ancestors'.
    virtual void ApplyLanguage(platform::TComponent* obj);
    /// The same, with the chain ending below TQVForm too (for data modules and dialogs of a form).
    virtual void ApplyLanguageBelowRoot(platform::TComponent* obj);

    /// Converts the texts of every component once (the first call only).
    void ConvertTexts();
    /// The converter's message dialog: captioned like the form, in the interface's font.
    platform::TModalResult ShowMessageDialog(const std::string& text, platform::TMsgDlgType type,
                                             platform::TMsgDlgButtons buttons);

    // ---- the converter's code pages ("936", "950", "437" ...) and conversion kinds
    std::string SystemCodePage() const;
    std::string UICodePage() const;
    uint8_t UIConvert() const;
    uint8_t DBConvert() const;

    /// The text of `key` in the language file of `section`, `defaultText` when the file has none;
    /// converted for the screen when `convertDefault`.
    void GetLangText(const std::string& section, const std::string& key, std::string& text, bool convertDefault,
                     const std::string& defaultText) const;

  protected:
    /// Bound to OnCreate and OnShow; descendants extend them and call the inherited handler first.
    virtual void FormCreate(platform::TObject* sender);
    virtual void FormShow(platform::TObject* sender);

  private:
    /// Clears input-method names, sets English-interface fonts and gives glyph buttons their
    /// disabled image.
    void PrepareControls();
    void ApplyLanguageChain(platform::TComponent* obj, bool stopBelowRoot);
    TDesignType DesignTypeOf() const;
};

}  // namespace framework
