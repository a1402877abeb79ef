#include "framework/forms/RadicalCF.h"

#include "framework/data/RadicalCD.h"
#include "framework/kernel/DirivoIni.h"
#include "framework/language/CodeConverter.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/AnsiString.h"
#include "platform/core/Environment.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/core/Paths.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/MessageDialogs.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Screen.h"

#include <cctype>

namespace framework {
namespace {

using platform::Variant;

// The Manager a program registers when it runs a job outside the shell.
constexpr const char* kStandAloneManager = "HelmWorkCenter.Manager";

// An element of the start array; unassigned when the array has no such element.
Variant StartElement(const Variant& startParams, int index) {
    if (!startParams.IsArray() || startParams.DimCount() != 1) return {};
    if (index < startParams.LowBound() || index > startParams.HighBound()) return {};
    return startParams[index];
}

bool HasStartElement(const Variant& startParams, int index) {
    return startParams.IsArray() && startParams.DimCount() == 1 && startParams.HighBound() >= index;
}

}  // namespace

std::string ProgramCodeOf(std::string_view fileName) {
    const size_t dot = fileName.find('.');
    if (dot == std::string_view::npos) return {};
    // Back from the dot to the last digit before it.
    size_t length = dot;
    while (length > 0 && !std::isdigit(static_cast<unsigned char>(fileName[length - 1]))) --length;
    return platform::AnsiUpperCase(fileName.substr(0, length));
}

QVR_PUBLISHED(TfrmRadical, p) {}

TfrmRadical::TfrmRadical(platform::TComponent* owner) : TQVForm(owner) {
    SetBounds(Left(), Top(), 334, 152);
    Font()->SetCharset(platform::ANSI_CHARSET);
    using platform::TObject;
    OnDestroy = platform::MakeMethod(this, "FormDestroy", [this](TObject* sender) { FormDestroy(sender); });
    OnClose = platform::MakeMethod(
        this, "FormClose", [this](TObject* sender, platform::TCloseAction& action) { FormClose(sender, action); });
    OnPaint = platform::MakeMethod(this, "FormPaint", [this](TObject* sender) { FormPaint(sender); });
    OnResize = platform::MakeMethod(this, "FormResize", [this](TObject* sender) { FormResize(sender); });
    OnKeyDown = platform::MakeMethod(this, "FormKeyDown",
                                     [this](TObject* sender, uint16_t& key, platform::TShiftState shift) {
                                         FormKeyDown(sender, key, shift);
                                     });
    OnKeyPress = platform::MakeMethod(this, "FormKeyPress",
                                      [this](TObject* sender, char& key) { FormKeyPress(sender, key); });
}

void TfrmRadical::FormCreate(platform::TObject* sender) {
    TQVForm::FormCreate(sender);
    Broker = new TBrokers(this, this);
    // A maintenance form translates itself while it starts.
    ApplyLanguageOnShow = false;
    Rights = InitialRights();
    RunFlags = kAllRunFlags;
    InitialWhere.clear();
    RunMode = 0;
    if (!IsHosted()) StartStandAlone();
    // Hints stay up while the user reads them.
    platform::Application().SetHintHidePause(500000);
    platform::Application().SetHintPause(100);
    lookupMode_ = TLookupMode::Normal;
}

void TfrmRadical::StartStandAlone() {
    // A program without a Manager of its own is not running a job: it merely made the form.
    if (!platform::IsProgIdRegistered(kStandAloneManager)) return;
    try {
        Broker->Manager = platform::CreateOleObject(kStandAloneManager);
        platform::OleCall(Broker->Manager, "Connect");
        const Variant identity = Variant::ArrayOf({"QV", "ZEDuvo65", "ZEDuvo65", 0, ""});
        CloseOnPaint = !Initialize(identity);
    } catch (const std::exception& error) {
        platform::Application().MessageBox(error.what(), "Error!!", platform::MB_ICONERROR);
        CloseOnPaint = true;
    }
}

bool TfrmRadical::IsHosted() {
    const std::string host = platform::ExtractFileName(platform::HostExecutablePath());
    if (!ModulePath.empty()) {
        // Executables here carry no extension: a job linked into the program itself runs on its own
        // just as one built as an ".exe".
        const std::string file = platform::ExtractFileName(ModulePath);
        return !platform::SameText(platform::ExtractFileExt(file), ".exe") && file != host;
    }
    if (platform::AnsiUpperCase(host).find("HELM") != std::string::npos) return true;
    ModulePath = host;
    return false;
}

void TfrmRadical::GetProgramCode(std::string& code) {
    code = ProgramCodeOf(platform::ExtractFileName(ModulePath));
}

void TfrmRadical::InitVariables() {
    const TDirivoIniC ini;
    ClientWorkDir = ini.ProfilePath;
    IniFileName = ini.IniFileName;
    CreateGifBeforeSendEF = ini.CreateGifBeforeSendEF;
}

void TfrmRadical::TakeStartExtra(const Variant& startParams) {
    if (!IsHosted()) {
        StartExtra = Variant::ArrayCreate({{0, 0}, {0, 0}});
    } else if (HasStartElement(startParams, 4)) {
        StartExtra = startParams[4];
    } else {
        Broker->ShowMsg("E", "000038", {Variant("")});
        platform::PostMessage(Handle(), platform::WM_CLOSE, 0, 0);
    }
}

bool TfrmRadical::Initialize(const Variant& startParams) {
    Hide();
    TakeStartExtra(startParams);
    InitVariables();

    Broker->UserID = StartElement(startParams, 0).ToStr();
    Broker->CompanyID = StartElement(startParams, 1).ToStr();
    Broker->CompanyDB = StartElement(startParams, 2).ToStr();
    std::string code;
    GetProgramCode(code);
    Broker->ProgramID = platform::AnsiUpperCase(code);
    Broker->InitServices();
    Broker->LoadSysInfo();

    LoadUserRights();
    ApplyFonts();
    TranslateDataModule();
    SetCaption(Broker->ProgramName() + "[" + Broker->GetSysValue("QVR002") + "]");
    // The caption was composed after the texts were converted: it takes the interface's code page
    // now (converting the whole form again would convert the other texts twice).
    if (SystemCodePage() == "950")
        QvConverter->ConvertFormCaption(this);
    else
        QvConverter->ConvertCaption(this, UIConvert());
    AfterInitialize();

    ParentWindow = static_cast<platform::HWND>(StartElement(startParams, 3).AsInt64());
    if (const std::string key = platform::Trim(Broker->VoucherFormatKey()); !key.empty())
        VoucherFormatKey = key;
    return true;
}

void TfrmRadical::ApplyFonts() {
    ConvertTexts();
    ApplyLanguage(this);
    for (platform::TFont* font : {platform::Screen().IconFont(), platform::Screen().HintFont(),
                                  platform::Screen().MenuFont()})
        TCodeConverter::ApplyFontCharset(UIConvert(), *font);
    // The hint window takes the new font when hints are switched on again.
    platform::Application().SetShowHint(false);
    platform::Application().SetShowHint(true);
}

void TfrmRadical::TranslateDataModule() {
    if (!DataModule) return;
    DataModule->TranslateFields();
    ApplyLanguageBelowRoot(DataModule);
}

std::string TfrmRadical::DesignToScreen(const std::string& text) const {
    return QvConverter->DesignToScreen(Variant(text)).ToStr();
}

bool TfrmRadical::HasRight(int element) const {
    return element >= 0 && element < 64 && Rights.Contains(static_cast<uint8_t>(element));
}

}  // namespace framework
