/*
 * Sets up the base of every framework form. The constructor sets the form's look, creates the code
 * converter and language controller as components owned by the form, and binds OnCreate and
 * OnShow. FormCreate resets the conversion and language flags and prepares each component.
 * FormShow applies the language files when asked to. The code-page queries, the message dialog and
 * GetLangText all go through the converter and the controller.
 */
#include "framework/forms/QVForm.h"

#include "framework/data/PropertyAccess.h"
#include "framework/forms/DisabledGlyph.h"
#include "framework/language/CodeConverter.h"
#include "framework/language/LangMessage.h"
#include "framework/language/LanguageController.h"
#include "platform/core/DesignText.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/PropertyBuilder.h"

namespace framework {

using namespace platform::literals;

QVR_PUBLISHED(TQVForm, p) {}

TQVForm::TQVForm(platform::TComponent* owner) : TForm(owner) {
    // Keeps the current position and sets the size to 400 by 191.
    SetBounds(Left(), Top(), 400, 191);
    Font()->SetName("宋体"_gb);
    Font()->SetHeight(-13);
    SetKeyPreview(true);
    SetPosition(platform::poScreenCenter);
    SetShowHint(true);

    // Owned by the form, so they are freed with it. The design type set here affects how texts are
    // converted.
    QvConverter = new TCodeConverter(this);
    QvConverter->SetName("QvConverter");
    QvConverter->SetDesignType(dtClient);
    LangController = new TQvLangController(this);
    LangController->SetName("LangController");

    OnCreate =
        platform::MakeMethod(this, "FormCreate", [this](platform::TObject* sender) { FormCreate(sender); });
    OnShow = platform::MakeMethod(this, "FormShow", [this](platform::TObject* sender) { FormShow(sender); });
}

void TQVForm::FormCreate(platform::TObject*) {
    // These flags are reset on every creation, so a descendant that turns ApplyLanguageOnShow off
    // must do so after calling this handler.
    ConvertedOnce = false;
    ApplyLanguageOnShow = true;
    PrepareControls();
}

void TQVForm::FormShow(platform::TObject*) {
    if (ApplyLanguageOnShow) ApplyLanguage(this);
}

void TQVForm::PrepareControls() {
    // Code page "437" counts as the English interface.
    const bool englishInterface = UICodePage() == "437";
    for (int i = 0; i < ComponentCount(); ++i) {
        platform::TComponent* component = Components(i);
        if (HasProperty(component, "ImeName")) SetStringProperty(component, "ImeName", "");
        if (englishInterface) {
            // Only components with a Font object property are changed, each getting Tahoma with
            // the GB2312 character set.
            if (auto* font = dynamic_cast<platform::TFont*>(GetObjectProperty(component, "Font"))) {
                font->SetCharset(platform::GB2312_CHARSET);
                font->SetName("Tahoma");
            }
        }
        // Every component is passed; AddDisabledGlyphs picks out the glyph buttons among them.
        AddDisabledGlyphs(*component);
    }
}

void TQVForm::ConvertTexts() {
    // Later calls do nothing, so the texts are never converted twice.
    if (ConvertedOnce) return;
    QvConverter->ConvertForm(this, false, false);
    ConvertedOnce = true;
}

platform::TModalResult TQVForm::ShowMessageDialog(const std::string& text, platform::TMsgDlgType type,
                                                  platform::TMsgDlgButtons buttons) {
    return QvConverter->ShowConvertedMessage(text, type, buttons);
}

std::string TQVForm::SystemCodePage() const {
    return QvConverter->SystemCodePage();
}

std::string TQVForm::UICodePage() const {
    return QvConverter->UICodePage();
}

uint8_t TQVForm::UIConvert() const {
    return QvConverter->UIConvert();
}

uint8_t TQVForm::DBConvert() const {
    return QvConverter->DBConvert();
}

void TQVForm::GetLangText(const std::string& section, const std::string& key, std::string& text,
                          bool convertDefault, const std::string& defaultText) const {
    // The file's text is a design text like the default (see GetLangMessage): both need converting.
    text = GetLangMessage(DesignTypeOf(), section, key, defaultText);
    // When `convertDefault` is false, the text is returned as it came from the file or the
    // default, without converting.
    if (convertDefault) text = QvConverter->DesignToScreen(platform::Variant(text)).ToStr();
}

TDesignType TQVForm::DesignTypeOf() const {
    return LangController->DesignType();
}

}  // namespace framework
