#pragma once
// The language controller: loads the language file of one package (a form or data-module class) and
// hands out the reader that applies it. Every root form owns one named LangController.

#include "framework/language/DesignType.h"
#include "framework/language/LangReader.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Component.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class TStringList;
class TStrings;
class XmlDocument;
}  // namespace platform

namespace framework {

/// Every error of the controller.
using LanguageControllerError = platform::NamedException<"LanguageControllerError">;

class TLanguageController : public platform::TComponent {
    QVR_CLASS(TLanguageController, platform::TComponent)

  public:
    explicit TLanguageController(platform::TComponent* owner);
    ~TLanguageController() override;

    /// A language file is loaded. Activating loads LangFileName: LanguageControllerError
    /// "Cannot Find File %s!" when there is none, or the parser's reason when it does not load.
    /// While the owner is being loaded, the assignment waits for the end of loading.
    bool Active() const { return reader_ != nullptr; }
    void SetActive(bool active);
    /// The class whose language file is used; a new file name deactivates the controller.
    const std::string& LangPackageName() const { return langPackageName_; }
    void SetLangPackageName(const std::string& name);
    /// The language folder + LangPackageName + ".Lng"; empty while no language folder exists.
    const std::string& LangFileName() const { return langFileName_; }
    /// Names of components that keep their texts.
    platform::TStrings* ExcludeControls() const;
    void SetExcludeControls(platform::TStrings* names);

    /// The reader of the loaded file; LanguageControllerError "No active LanguageController!" when
    /// inactive.
    TLangReader& Reader() const;

    platform::TNotifyEvent BeforeOpen;
    platform::TNotifyEvent AfterOpen;
    platform::TNotifyEvent BeforeClose;
    platform::TNotifyEvent AfterClose;
    TLoadComponentEvent BeforeLoadComponent;
    TLoadComponentEvent AfterLoadComponent;

  protected:
    void Loaded() override;
    /// The folder that language files are taken from.
    virtual std::string LanguageFolder() const;
    /// The interface code page the texts are shown in.
    virtual unsigned InterfaceCodePage() const;

  private:
    void Open();
    void Close();
    void ExcludeControlsChanged();

    std::string langPackageName_;
    std::string langFileName_;
    std::unique_ptr<platform::TStringList> excludeControls_;
    std::shared_ptr<const platform::XmlDocument> document_;
    std::unique_ptr<TLangReader> reader_;
    std::optional<bool> loadedActive_;
};

/// The controller the forms own: publishes its settings and picks the client's or the server's
/// language folder.
class TQvLangController : public TLanguageController {
    QVR_CLASS(TQvLangController, TLanguageController)

  public:
    using TLanguageController::TLanguageController;

    TDesignType DesignType() const { return designType_; }
    void SetDesignType(TDesignType designType) { designType_ = designType; }

  protected:
    std::string LanguageFolder() const override;
    unsigned InterfaceCodePage() const override;

  private:
    TDesignType designType_ = dtClient;
};

}  // namespace framework
