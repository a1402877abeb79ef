// The number display of the base data module: the user's settings (thousands separator, trailing
// zeros) and the registries that give numeric fields their decimals, by quantity, amount or currency.
#include "framework/data/BaseCD.h"
#include "framework/data/NumberSettings.h"

#include "framework/data/Brokers.h"
#include "framework/data/RadicalCDSupport_p.h"
#include "framework/data/XmlDocuments.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/NumberText.h"
#include "platform/db/DataSet.h"
#include "platform/db/FormatFloat.h"
#include "platform/db/NumericFields.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/StringList.h"

#include <utility>

namespace framework {

using platform::TField;
using platform::Variant;
using radical_detail::SplitNames;

namespace {

// The quantity registry is keyed by decimal counts "0" up to this value. ApplyRegisteredFormats
// and RegisteredQuantityDecimals scan only these keys, so a field listed under a higher key is
// never formatted or found.
constexpr int kMaxQuantityDecimals = 10;
/// Decimals of amount fields when SYS068 is missing.
constexpr int kDefaultAmountDecimals = 3;
/// "##0.#######": decimals as they come, for currencies the server does not know.
constexpr int kOpenDecimals = 7;

// Pairs each currency digit type with the name that forms currencyTargets_ keys such as
// "source||cdtPrice". The type value also indexes TCurrencySetting::digits.
constexpr std::pair<TCurrencyDigitType, std::string_view> kDigitTypes[] = {
    {cdtPrice, "cdtPrice"},
    {cdtMoney, "cdtMoney"},
    {cdtUnitCost, "cdtUnitCost"},
    {cdtCostsAmount, "cdtCostsAmount"}};

// Compares `name` with each name SplitNames takes from `list`, ignoring case.
bool ListHas(std::string_view list, std::string_view name) {
    for (const std::string& entry : SplitNames(list))
        if (platform::SameText(entry, name)) return true;
    return false;
}

}  // namespace

// Without a broker or readable settings, the four display flags keep their earlier values.
void TdmBase::LoadNumberSettings() {
    if (!Broker) return;
    const std::optional<NumberFieldSettings> settings = ReadNumberFieldSettings(*Broker);
    if (!settings) return;
    QuantityAutoZero = settings->quantityAutoZero;
    QuantityThousands = settings->quantityThousands;
    MoneyAutoZero = settings->moneyAutoZero;
    MoneyThousands = settings->moneyThousands;
}

// Stores each NUMFD row of at least three elements as "name=total.decimals"; for example, row
// {"QTY", 16, 4} becomes "QTY=16.4", which FieldDigits splits at the dot. Rows with an empty name,
// and names already present, are skipped, so the first definition of a name wins, also across
// calls.
void TdmBase::LoadNumberDefinitions(const std::string& argument) {
    if (!Broker) return;
    Variant rows;
    if (!Broker->QueryData("NUMFD", "01", Variant::ArrayOf({argument}), rows) || !rows.IsArray()) return;
    for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
        const Variant& row = rows.GetElement({i});
        if (!row.IsArray() || row.HighBound() - row.LowBound() < 2) continue;
        const int low = row.LowBound();
        const std::string name = row.GetElement({low}).ToStr();
        if (name.empty() || digitDefinitions_->IndexOfName(name) >= 0) continue;
        digitDefinitions_->Add(name + "=" + row.GetElement({low + 1}).ToStr() + "." +
                               row.GetElement({low + 2}).ToStr());
    }
}

// Each currency is queried once. The cache also keeps the default setting when there is no broker,
// no row or a short row, so such a currency is not asked again. Element 0 of the row is MF001 and
// the digit counts start at element 1. A value that is not a number becomes -1, which
// FormatNumberField and NumberText treat as open decimals.
const TCurrencySetting& TdmBase::CurrencyDigits(const std::string& currency) {
    if (const auto cached = currencyCache_.find(currency); cached != currencyCache_.end())
        return cached->second;
    TCurrencySetting setting;
    if (Broker) {
        // The code comes from a record: it is a quoted literal, nothing else.
        const std::string sql = "select top 1 MF001,MF003,MF004,MF005,MF006 from $$CMSMF CMSMF where MF001=" +
                                QuotedSqlText(currency);
        const Variant rows = Broker->CallService(
            "SimpleSql", Variant::ArrayOf({sql, "MF001,MF003,MF004,MF005,MF006", Broker->CompanyDB, "N"}));
        if (rows.IsArray() && rows.HighBound() >= rows.LowBound()) {
            const Variant& row = rows.GetElement({rows.LowBound()});
            if (row.IsArray() && row.HighBound() - row.LowBound() >= 4)
                for (size_t type = 0; type < setting.digits.size(); ++type)
                    setting.digits[type] = platform::StrToIntDef(
                        row.GetElement({row.LowBound() + 1 + static_cast<int>(type)}).ToStr(), -1);
        }
    }
    return currencyCache_.emplace(currency, setting).first->second;
}

// currencyTargets_ maps "source||typeName" to groups separated by ';', each a dataset component
// name, a colon and its field names. The currency's digits are fetched only once some type has
// targets. cdtMoney and cdtCostsAmount fields get the money display, the others the quantity one.
void TdmBase::ApplyCurrencyFormats(const std::string& source, const std::string& currency) {
    if (source.empty()) return;
    const TCurrencySetting* setting = nullptr;
    for (const auto& [type, typeName] : kDigitTypes) {
        const std::string targets = currencyTargets_->Values(source + "||" + std::string(typeName));
        if (targets.empty()) continue;
        if (!setting) setting = &CurrencyDigits(currency);
        const bool money = type == cdtMoney || type == cdtCostsAmount;
        for (const std::string& group : SplitNames(targets, ";")) {
            const size_t colon = group.find(':');
            // Groups without a colon, names that are not datasets of this module, and fields the
            // dataset lacks are all skipped.
            if (colon == std::string::npos) continue;
            auto* dataSet =
                dynamic_cast<platform::TDataSet*>(FindComponent(platform::Trim(group.substr(0, colon))));
            if (!dataSet) continue;
            for (const std::string& name : SplitNames(group.substr(colon + 1)))
                if (TField* field = dataSet->FindField(name))
                    FormatNumberField(*field, setting->digits[type], money);
        }
    }
}

// Runs the previous OnChange handler first, then reformats the fields registered for this field,
// using its name as source and its new text as currency code. Each call wraps the handler again,
// so watching a field twice reformats it twice.
void TdmBase::WatchCurrencyField(TField* field) {
    if (!field) return;
    const platform::TMethod previous = field->OnChange;
    field->OnChange = platform::MakeMethod(this, "CurrencyFieldChange", [this, previous](TField* sender) {
        if (const auto handler = previous.Handler<TField*>()) (*handler)(sender);
        ApplyCurrencyFormats(sender->Name(), sender->AsString());
    });
}

// Quantity fields take the decimals of the key they are listed under, and only cdsMain's fields
// are formatted. All amount fields share SYS068's decimals, which are read only when some amount
// field is registered; a missing or non-numeric value gives 3.
void TdmBase::ApplyRegisteredFormats() {
    for (int decimals = 0; decimals <= kMaxQuantityDecimals; ++decimals)
        for (const std::string& name : SplitNames(quantityDecimals_->Values(std::to_string(decimals))))
            if (TField* field = cdsMain->FindField(name)) FormatNumberField(*field, decimals, false);
    if (amountFields_->Count() > 0) {
        const int decimals =
            Broker ? platform::StrToIntDef(Broker->GetSysValue("sys068"), kDefaultAmountDecimals)
                   : kDefaultAmountDecimals;
        for (int i = 0; i < amountFields_->Count(); ++i)
            for (const std::string& name : SplitNames(amountFields_->Strings(i)))
                if (TField* field = cdsMain->FindField(name)) FormatNumberField(*field, decimals, true);
    }
}

// Non-numeric fields are left untouched. Decimals 2 give edit format "##0.##", and a negative
// count gives seven '#'. The count is recorded by field address for NumberText and FieldDecimals.
// OnGetText is replaced, while an existing OnSetText is kept.
void TdmBase::FormatNumberField(TField& field, int decimals, bool money) {
    auto* numeric = dynamic_cast<platform::TNumericField*>(&field);
    if (!numeric) return;
    numeric->SetEditFormat("##0." + std::string(decimals < 0 ? kOpenDecimals : decimals, '#'));
    fieldDecimals_[&field] = decimals;
    field.OnGetText = money ? platform::MakeMethod(this, "MoneyGetText", &TdmBase::MoneyGetText)
                            : platform::MakeMethod(this, "QuantityGetText", &TdmBase::QuantityGetText);
    if (!field.OnSetText) BindFieldHandler(field, "NumberFieldSetText");
}

void TdmBase::MoneyGetText(TField* sender, std::string& text, bool displayText) {
    text = NumberText(*sender, true);
}

void TdmBase::QuantityGetText(TField* sender, std::string& text, bool displayText) {
    text = NumberText(*sender, false);
}

// Example: a money field with 2 decimals, thousands and auto zero gets format "#,##0.00", so
// 1234.5 shows as "1,234.50"; without auto zero, "#,##0.##" shows "1,234.5". Unrecorded or
// negative counts show up to seven decimals. Only money values are rounded with RoundFloat before
// formatting.
std::string TdmBase::NumberText(const TField& field, bool money) const {
    if (field.IsNull()) return {};
    const auto registered = fieldDecimals_.find(&field);
    const int decimals = registered == fieldDecimals_.end() ? -1 : registered->second;
    const bool thousands = money ? MoneyThousands : QuantityThousands;
    const bool autoZero = money ? MoneyAutoZero : QuantityAutoZero;
    const std::string places = decimals < 0
                                   ? std::string(kOpenDecimals, '#')
                                   : std::string(static_cast<size_t>(decimals), autoZero ? '0' : '#');
    double value = field.AsFloat();
    if (money && decimals >= 0) value = RoundFloat(decimals, value);
    return platform::FormatFloat("#" + std::string(thousands ? "," : "") + "##0." + places, value);
}

// When a name is registered under several keys, the lowest key wins.
std::optional<int> TdmBase::RegisteredQuantityDecimals(std::string_view fieldName) const {
    for (int decimals = 0; decimals <= kMaxQuantityDecimals; ++decimals)
        if (ListHas(quantityDecimals_->Values(std::to_string(decimals)), fieldName)) return decimals;
    return std::nullopt;
}

// A non-negative count recorded by FormatNumberField wins; an open (negative) or missing one falls
// back to the registry by field name.
std::optional<int> TdmBase::FieldDecimals(const TField& field) const {
    if (const auto registered = fieldDecimals_.find(&field);
        registered != fieldDecimals_.end() && registered->second >= 0)
        return registered->second;
    return RegisteredQuantityDecimals(field.FieldName());
}

// Reads the "total.decimals" entry that LoadNumberDefinitions stored: "16.4" gives 16 and 4, text
// without a dot gives 0 decimals, and unreadable parts give 0.
std::optional<TDigitDefinition> TdmBase::FieldDigits(const TField& field) const {
    const int at = digitDefinitions_->IndexOfName(field.FieldName());
    if (at < 0) return std::nullopt;
    const std::string value = digitDefinitions_->ValueFromIndex(at);
    const size_t dot = value.find('.');
    TDigitDefinition digits;
    digits.totalDigits = platform::StrToIntDef(value.substr(0, dot), 0);
    digits.decimals = dot == std::string::npos ? 0 : platform::StrToIntDef(value.substr(dot + 1), 0);
    return digits;
}

}  // namespace framework
