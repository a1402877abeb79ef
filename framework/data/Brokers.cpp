/*
 * Implements the broker, which makes calls on the shell's automation objects. Every text going out
 * is widened as text of the shell code page, and every answer is converted back, so callers handle
 * only GB bytes. InitServices fetches the service objects from the Manager and then loads the
 * program information through the validator, so checks, queries and serial numbers need it to run
 * first. System parameters and server data live in two name=value lists, and whatever only the
 * owning form knows comes through the host, with neutral answers when there is none. Validator
 * calls turn failures into False or "unKnow"; CallService, LoadSysInfo, RunJob and GetProgramName
 * catch nothing.
 */
#include "framework/data/Brokers.h"

#include "framework/data/ShellTexts.h"
#include "framework/kernel/LibStrs.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/core/NumberText.h"
#include "platform/core/UserDefinedCharacters.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/Shell.h"
#include "platform/vcl/StringList.h"

#include <algorithm>
#include <array>
#include <utility>

namespace framework {

using platform::Variant;
using namespace platform::literals;
using namespace brokers;

namespace brokers {

// Strings are converted. An array of variants is copied with its strings converted: in one
// dimension its nested arrays are converted recursively too, in two dimensions only its strings.
// Typed arrays and other values pass unchanged.
Variant ForShell(const Variant& value) {
    if (value.Type() == platform::varString) return ShellText(value.AsString());
    // Typed arrays keep their element type; only arrays of variants can hold texts of either kind.
    if (!value.IsArray() || (value.Type() & platform::varTypeMask) != platform::varVariant) return value;
    Variant result = value;
    if (value.DimCount() == 1) {
        for (int i = value.LowBound(1); i <= value.HighBound(1); ++i)
            if (const Variant& element = value.GetElement({i});
                element.Type() == platform::varString || element.IsArray())
                result.PutElement({i}, ForShell(element));
    } else if (value.DimCount() == 2) {
        for (int i = value.LowBound(1); i <= value.HighBound(1); ++i)
            for (int j = value.LowBound(2); j <= value.HighBound(2); ++j)
                if (const Variant& element = value.GetElement({i, j}); element.Type() == platform::varString)
                    result.PutElement({i, j}, ForShell(element));
    }
    return result;
}

// The GB bytes are widened as text of the shell's code page.
Variant ShellText(std::string_view text) {
    return Variant(platform::CarriedToWide(kShellCodePage, text));
}

// Narrow strings pass as they are; wide strings and arrays go through VarWideToCodePage to the
// shell's code page.
Variant FromShell(const Variant& value) {
    return value.Type() == platform::varString ? value : VarWideToCodePage(value, kShellCodePage);
}

// Only wide strings are converted; any other value becomes its plain text.
std::string TextFromShell(const Variant& value) {
    if (value.Type() == platform::varOleStr)
        return platform::WideToCarried(kShellCodePage, value.AsWideString());
    return value.ToStr();
}

// The handle goes to the shell cast to a 32-bit integer.
Variant HandleArgument(intptr_t handle) {
    return Variant(static_cast<int32_t>(handle));
}

}  // namespace brokers

namespace {

/// The program information's elements the broker reads.
constexpr int kInfoName = 0;
constexpr int kInfoVoucherFormatKey = 1;
constexpr int kInfoProgramFlag = 7;
constexpr int kInfoEnglishName = 9;

// Caps MaxRecord however large the server's MAX_RECORD is.
constexpr int32_t kMaxPacketRecords = 40;

/// Element `index` counted from the low bound of a one-dimensional array; unassigned beyond it.
Variant ElementAt(const Variant& array, int index) {
    // Example: with bounds 1 to 10, index 9 gives element 10 and index 10 gives unassigned.
    if (array.DimCount() != 1) return {};
    const int position = array.LowBound(1) + index;
    return position <= array.HighBound(1) ? array.GetElement({position}) : Variant();
}

bool IsNonEmptyArray(const Variant& value) {
    return value.IsArray() && value.DimCount() >= 1 && value.HighBound(1) >= value.LowBound(1);
}

/// The text RunJob reports for a return code; empty for codes without one.
std::string JobErrorText(int32_t code) {
    // Codes -1 to -7 pick the texts in order, -1 the first and -7 the last. For any other negative
    // code RunJob still shows its message, with an empty text.
    static const std::array<const std::string*, 7> texts = {
        &"[%s]作业程序文档不存在!"_gb,
        &"[%s]作业程序文档装入失败!"_gb,
        &"[%s]作业程序启动时无法录入公用元件!"_gb,
        &"[%s]作业程序启动时取作业权限错误!"_gb,
        &"[%s]作业程序无运行作业权限!"_gb,
        &"[%s]作业程序起始化错误!"_gb,
        &"[%s]作业程序发生不可预知的错误!"_gb,
    };
    return code <= -1 && code >= -7 ? *texts[static_cast<size_t>(-code - 1)] : std::string();
}

}  // namespace

QVR_PUBLISHED(TBrokers, p) {}

TBrokers::TBrokers(platform::TComponent* owner, TBrokerHost* host)
    : TComponent(owner),
      host_(host),
      sysParams_(std::make_unique<platform::TStringList>()),
      serverData_(std::make_unique<platform::TStringList>()) {}

// The lists and the references to the shell's objects go with the members.
TBrokers::~TBrokers() = default;

// ---- the host

platform::HWND TBrokers::FormHandle() const {
    return host_ ? host_->BrokerWindowHandle() : 0;
}

platform::HWND TBrokers::HandleOr(platform::HWND handle) const {
    return handle != 0 ? handle : FormHandle();
}

uint8_t TBrokers::InterfaceConvert() const {
    return host_ ? host_->UIConvert() : 0;
}

// Without a host, the process's ANSI code page is used when it is the GB or BIG5 one, otherwise
// "437". Through InterfaceCodePage, "437" makes LoadProgramInfo and GetProgramName pick English
// names.
std::string TBrokers::SystemCodePage() const {
    if (host_) return host_->SystemCodePage();
    const unsigned codePage = platform::AnsiCodePage();
    return codePage == platform::kCodePageGb || codePage == platform::kCodePageBig5 ? std::to_string(codePage)
                                                                                    : "437";
}

std::string TBrokers::InterfaceCodePage() const {
    return host_ ? host_->UICodePage() : SystemCodePage();
}

TLookupMode TBrokers::LookupMode() const {
    return host_ ? host_->LookupMode() : TLookupMode::Normal;
}

// ---- parameters and program information

std::string TBrokers::ServerValue(std::string_view name) const {
    return serverData_->Values(name);
}

std::string TBrokers::GetSysValue(std::string_view name) const {
    return name.empty() ? std::string() : sysParams_->Values(name);
}

void TBrokers::SetSysValue(std::string_view name, const std::string& value) {
    if (!name.empty()) sysParams_->SetValues(name, value);
}

// Example: MAX_RECORD "100" gives 40, "25" gives 25, and a missing or non-numeric value gives 0.
int32_t TBrokers::MaxRecord() const {
    return std::min(platform::StrToIntDef(ServerValue("MAX_RECORD"), 0), kMaxPacketRecords);
}

// Only services whose ServiceMask bit is set and that are not yet dispatch objects are fetched, so
// a repeated call fetches nothing twice. A failure while fetching or loading the program
// information beeps three times and returns False.
bool TBrokers::InitServices() {
    if (!Manager.IsDispatch()) return false;
    try {
        const std::pair<uint8_t, std::pair<Variant*, const char*>> services[] = {
            {kServiceValidator, {&Validator, "Com_Validator"}},
            {kServiceF2Window, {&F2Window, "Com_F2Window"}},
            {kServiceCounter, {&Counter, "Com_Counter"}},
        };
        for (const auto& [bit, service] : services)
            if ((ServiceMask & bit) != 0 && !service.first->IsDispatch())
                *service.first = platform::OleGet(Manager, service.second);
        LoadProgramInfo();
        return true;
    } catch (...) {
        for (int i = 0; i < 3; ++i) platform::Beep();
        return false;
    }
}

// The program name is cleared first, so a failed lookup leaves it empty, while the voucher format
// key and ProgramFlag keep their earlier values. Under interface code page "437", the English name
// at element 9 replaces the name when the answer has at least ten elements.
void TBrokers::LoadProgramInfo() {
    programName_.clear();
    Variant info;
    if (!CheckValue("ADMMB", "06", Variant::ArrayOf({Variant(ProgramID), Variant(CompanyDB)}), info) ||
        !IsNonEmptyArray(info))
        return;
    programName_ = ElementAt(info, kInfoName).ToStr();
    voucherFormatKey_ = ElementAt(info, kInfoVoucherFormatKey).ToStr();
    ProgramFlag = ElementAt(info, kInfoProgramFlag).ToStr() == "Y";
    if (info.HighBound(1) - info.LowBound(1) + 1 > kInfoEnglishName && InterfaceCodePage() == "437")
        programName_ = ElementAt(info, kInfoEnglishName).ToStr();
}

// An answer that is not two-dimensional still returns True without storing anything.
bool TBrokers::LoadSysInfo() {
    if (!Counter.IsDispatch()) return false;
    std::vector<Variant> args = {ShellText(CompanyID)};
    const Variant answer = FromShell(platform::OleCall(Counter, "GetSysInfo", args));
    if (answer.IsEmptyOrNull()) return false;
    if (answer.DimCount() == 2) {
        // Row 0 holds the names, row 1 the values, one parameter per column.
        const int names = answer.LowBound(1);
        for (int i = answer.LowBound(2); i <= answer.HighBound(2); ++i)
            SetSysValue(answer.GetElement({names, i}).ToStr(), answer.GetElement({names + 1, i}).ToStr());
    }
    return true;
}

// ---- server calls

Variant TBrokers::CallService(std::string_view operation, const Variant& params) {
    if (!Counter.IsDispatch()) return {};
    std::vector<Variant> args = {ShellText(operation), ForShell(params),
                                 ForShell(Variant::ArrayOf({Variant(CompanyID), Variant(CompanyDB)}))};
    return FromShell(platform::OleCall(Counter, "GETCOUNTER", args));
}

// Runs before each validator request, so the validator sees the current BaseLimited server value.
void TBrokers::SetValidatorBaseLimited() {
    try {
        platform::OleSet(Validator, "BaseLimited", ShellText(ServerValue("BaseLimited")));
    } catch (...) {
        // A validator without the property checks without base-data limits.
    }
}

// `result` goes in as the fifth argument and is read back from it after the call, so the validator
// can fill it. A failure before that read leaves `result` unchanged.
bool TBrokers::AskValidator(std::string_view method, std::string_view table, std::string_view kind,
                            const Variant& params, Variant& result) {
    if (!Validator.IsDispatch()) return false;
    try {
        SetValidatorBaseLimited();
        std::vector<Variant> args = {ShellText(table), ShellText(kind), ShellText(CompanyDB),
                                     ForShell(params), ForShell(result)};
        const bool found = platform::OleCall(Validator, method, args).AsBoolean();
        result = FromShell(args[4]);
        return found;
    } catch (...) {
        return false;
    }
}

bool TBrokers::CheckValue(std::string_view table, std::string_view kind, const Variant& params,
                          Variant& result) {
    return AskValidator("CheckValue", table, kind, params, result);
}

bool TBrokers::QueryData(std::string_view table, std::string_view kind, const Variant& params,
                         Variant& result) {
    return AskValidator("QueryData", table, kind, params, result);
}

// With three key fields, tokens 1 and 2 of keyFields are read from the current record and an
// unassigned slot follows. The serial is read back from the seventh argument only when QueryMaxSeq
// answers True.
void TBrokers::NextSerialNo(platform::TDataSet& dataSet, std::string_view table, std::string& serial,
                            std::string_view dateText, std::string_view keyFields) {
    try {
        // The values of the key fields before the serial one, then a place for the serial.
        const int count = CountFields(keyFields, ',');
        std::vector<Variant> values;
        for (int i = 1; i < count; ++i)
            values.emplace_back(dataSet.FieldByName(platform::Trim(GetToken(keyFields, ",", i)))->AsString());
        values.emplace_back();
        SetValidatorBaseLimited();
        std::vector<Variant> args = {
            ShellText(table),    ShellText(keyFields), ForShell(Variant::ArrayOf(std::move(values))),
            ShellText(dateText), ShellText(ProgramID), ShellText(CompanyDB),
            ShellText("")};
        serial =
            platform::OleCall(Validator, "QueryMaxSeq", args).AsBoolean() ? TextFromShell(args[6]) : "unKnow";
    } catch (...) {
        serial = "unKnow";
    }
}

// ---- other programs

int32_t TBrokers::RunJob(std::string_view programCode, const Variant& param, bool reportErrors,
                         Variant& result, const Variant& options) {
    // Without a Manager nothing starts and `result` is left as it was; otherwise `result` is
    // cleared and then taken from the fifth argument. The program name is looked up, at the cost
    // of a server call, only to report an error.
    if (Manager.IsEmptyOrNull()) return -1;
    const Variant who = Variant::ArrayOf(
        {Variant(UserID), Variant(CompanyID), Variant(programCode), HandleArgument(FormHandle())});
    const Variant runOptions = options.IsEmptyOrNull() ? Variant::ArrayOf({0, 4, Variant()}) : options;
    result = Variant();
    std::vector<Variant> args = {ForShell(who), ForShell(param), ForShell(runOptions), Variant(2), Variant()};
    const int32_t code = platform::OleCall(Manager, "ExecWork", args).AsInteger();
    result = FromShell(args[4]);
    if (reportErrors && code < 0) {
        std::string text = ConvertForInterface(JobErrorText(code));
        if (!text.empty())
            text = platform::StringReplaceAll(text, "%s", ConvertForInterface(GetProgramName(programCode)));
        ShowMsg("E", "000032", {Variant(text)});
    }
    return code;
}

// Takes MB002 of the first row, or MB011 under interface code page "437". No rows, or an empty
// first row, give the code back.
std::string TBrokers::GetProgramName(std::string_view programCode) {
    const Variant rows = CallService(
        "SimpleSQL",
        Variant::ArrayOf(
            {Variant("SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001=" + QuotedSqlText(programCode)),
             Variant("MB002,MB011,MB012,MB013"), Variant(CompanyDB), Variant("N")}));
    if (!IsNonEmptyArray(rows)) return std::string(programCode);
    const Variant firstRow = ElementAt(rows, 0);
    if (!IsNonEmptyArray(firstRow)) return std::string(programCode);
    return ElementAt(firstRow, InterfaceCodePage() == "437" ? 1 : 0).ToStr();
}

}  // namespace framework
