/*
 * Runs a language controller's lifecycle. Activating parses the package's language file into a
 * shared document and builds a TLangReader over it; deactivating drops both, with the open and
 * close events around each. An activation requested while streaming waits until Loaded. The
 * exclusion list is owned here and pushed to the live reader on each change. The published
 * subclass registers its properties and picks the folder and code page by its design type.
 */
#include "framework/language/LanguageController.h"

#include "framework/language/LanguageFolder.h"
#include "platform/core/AnsiString.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/StringList.h"
#include "platform/xml/XmlDocument.h"

namespace framework {

// The base class publishes nothing; TQvLangController publishes the properties.
QVR_PUBLISHED(TLanguageController, p) {}

TLanguageController::TLanguageController(platform::TComponent* owner)
    : TComponent(owner), excludeControls_(std::make_unique<platform::TStringList>()) {
    // Keeps an active reader's copy of the exclusion list in step with edits to the list.
    excludeControls_->OnChange = [this](platform::TObject*) { ExcludeControlsChanged(); };
}

TLanguageController::~TLanguageController() = default;

void TLanguageController::SetActive(bool active) {
    // While streaming, only the last requested value is kept, and Loaded applies it once.
    if (ComponentState().Contains(platform::csLoading)) {
        loadedActive_ = active;
        return;
    }
    // Setting the current state again fires no events.
    if (active == Active()) return;
    if (active)
        Open();
    else
        Close();
}

void TLanguageController::Loaded() {
    TComponent::Loaded();
    // exchange clears the pending value before SetActive runs, so it is applied only once.
    if (const std::optional<bool> active = std::exchange(loadedActive_, std::nullopt)) SetActive(*active);
}

void TLanguageController::Open() {
    BeforeOpen(this);
    // Both are dropped before any throw, so a failed open leaves the controller inactive without
    // AfterOpen.
    reader_.reset();
    document_.reset();
    // An empty name means no language folder exists, so the message shows no name.
    if (langFileName_.empty())
        throw LanguageControllerError(platform::Format("Cannot Find File %s!", langFileName_.c_str()));
    auto document = std::make_shared<platform::XmlDocument>(platform::XmlDocument::Create());
    // The document is kept only after it loads.
    if (!document->Load(langFileName_)) throw LanguageControllerError(document->ParseErrorReason());
    document_ = std::move(document);
    // The reader gets copies of the load events as they are now; events assigned later do not
    // reach it.
    reader_ = std::make_unique<TLangReader>(document_, *excludeControls_, BeforeLoadComponent,
                                            AfterLoadComponent, InterfaceCodePage());
    AfterOpen(this);
}

void TLanguageController::Close() {
    BeforeClose(this);
    reader_.reset();
    document_.reset();
    AfterClose(this);
}

void TLanguageController::SetLangPackageName(const std::string& name) {
    if (name == langPackageName_) return;
    langPackageName_ = name;
    // Without a language folder a bare file name would be looked for in the working folder.
    const std::string folder = LanguageFolder();
    const std::string fileName = folder.empty() ? std::string() : folder + name + ".Lng";
    // A new package name that yields the same file name keeps the controller active.
    if (fileName == langFileName_) return;
    langFileName_ = fileName;
    // The new file is loaded only on the next activation.
    SetActive(false);
}

std::string TLanguageController::LanguageFolder() const {
    return GetLanguageFolder(dtClient);
}

unsigned TLanguageController::InterfaceCodePage() const {
    return framework::InterfaceCodePage(dtClient);
}

platform::TStrings* TLanguageController::ExcludeControls() const {
    return excludeControls_.get();
}

void TLanguageController::SetExcludeControls(platform::TStrings* names) {
    // A null source clears the list.
    if (names)
        excludeControls_->Assign(*names);
    else
        excludeControls_->Clear();
}

void TLanguageController::ExcludeControlsChanged() {
    if (reader_) reader_->SetExcluded(*excludeControls_);
}

TLangReader& TLanguageController::Reader() const {
    // Callers must activate first; there is no implicit open.
    if (!reader_) throw LanguageControllerError("No active LanguageController!");
    return *reader_;
}

// SetDesignType does not rebuild LangFileName. The file name is computed only when LangPackageName
// changes, from the folder of the design type set at that moment.
QVR_PUBLISHED(TQvLangController, p) {
    p.Property("Active", &TQvLangController::Active, &TQvLangController::SetActive);
    p.Property("LangPackageName", &TQvLangController::LangPackageName,
               &TQvLangController::SetLangPackageName);
    p.Property("DesignType", DesignTypeType(), &TQvLangController::DesignType,
               &TQvLangController::SetDesignType);
    p.Object("ExcludeControls", &TQvLangController::ExcludeControls, &TQvLangController::SetExcludeControls);
    p.Event("BeforeOpen", &TQvLangController::BeforeOpen);
    p.Event("AfterOpen", &TQvLangController::AfterOpen);
    p.Event("BeforeClose", &TQvLangController::BeforeClose);
    p.Event("AfterClose", &TQvLangController::AfterClose);
    p.Event("BeforeLoadComponent", &TQvLangController::BeforeLoadComponent);
    p.Event("AfterLoadComponent", &TQvLangController::AfterLoadComponent);
}

std::string TQvLangController::LanguageFolder() const {
    return GetLanguageFolder(designType_);
}

unsigned TQvLangController::InterfaceCodePage() const {
    return framework::InterfaceCodePage(designType_);
}

}  // namespace framework
