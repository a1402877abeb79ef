/*
 * Collects the string and numeric data fields of a dataset for the query-by-example dialog.
 * BuildRecordInfos fills the grid's descriptors, each with the SQL expression conditions compare,
 * a date or year-month mask chosen from the field's text handlers, and the combo items as a pick
 * list. BuildFieldEntries makes the advanced page's "padded label TAB token" entries, taking
 * tokens from the extra select items and placing audit fields last. A field is offered only when
 * it is numbered, when it belongs to the attachment table, or when an extra select list is
 * present.
 */
#include "framework/query/QBEFields.h"

#include "framework/data/ControlHelpers.h"
#include "framework/data/RadicalCD.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/NumberText.h"
#include "platform/core/SplitText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <array>

namespace framework {
namespace {

using platform::TField;

// These columns are listed on the advanced page only for the attachment table, and names must
// match exactly, case included.
constexpr std::array<std::string_view, 12> kAttachmentColumns = {
    "Parent",   "KeyValues", "CompanyID", "UserID",  "Type",    "SeqNo",
    "FileName", "DocID",     "Revision",  "AddDate", "AddTime", "KeyFields"};

bool IsAttachmentColumn(std::string_view name) {
    return std::find(kAttachmentColumns.begin(), kAttachmentColumns.end(), name) != kAttachmentColumns.end();
}

// The data fields of a dataset in field order.
template <class Visit>
void ForEachDataField(const platform::TDataSet& dataSet, Visit visit) {
    // Only data fields are visited. Calculated and lookup fields are skipped, because they have no
    // column to compare.
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField* field = dataSet.Fields(i);
        if (field->FieldKind() == platform::fkData) visit(*field);
    }
}

// What conditions on a grid field compare; empty when the field is not offered.
std::string ColumnExpressionOf(const QbeFieldSource& source, const std::string& name) {
    // Numbered fields and every attachment column use "TABLE.NAME" directly, whatever the extra
    // select holds.
    if (IsNumberedField(name) || source.IsAttachments()) return source.tableName + "." + name;
    // The name is looked up as a plain substring of the whole extra select text, and its first
    // occurrence is used.
    if (const size_t at = source.extraSelect.find(name); at != std::string::npos) {
        // The field is the alias of an extra item: its expression stands before it.
        const std::string before = source.extraSelect.substr(0, at);
        const size_t comma = before.rfind(',');
        // For example, with extraSelect "A.X+1 TOTAL, B.Y NAME2" and name NAME2, the text before
        // the name is cut at its last comma, giving "B.Y".
        return platform::Trim(comma == std::string::npos ? before : before.substr(comma + 1));
    }
    // Without an extra select list, a field that is neither numbered nor an attachment column is
    // not offered in the grid.
    if (source.extraSelect.empty()) return {};
    return source.tableName + "." + name;
}

bool ShownAsCheckBox(const platform::TDataSet& dataSet, std::string_view name) {
    const std::vector<std::string> type = FieldControlType(dataSet, name);
    // Only the first element of the control type is compared, and the comparison ignores case.
    return !type.empty() && platform::SameText(type.front(), "CheckBox");
}

// The extra select items, "alias=expression" written as "expression alias".
std::vector<std::string> ExtraSelectItems(std::string_view extraSelect) {
    std::vector<std::string> items;
    if (platform::TrimmedView(extraSelect).empty()) return items;
    for (std::string item : platform::SplitText(extraSelect, ",")) {
        item = platform::Trim(item);
        const size_t equals = item.find('=');
        // An item is rewritten only when its "=" is not the first character and no blank comes
        // before it. So "TOTAL=A.X+1" becomes "A.X+1 TOTAL", while "A.X = 1" is kept as written.
        if (equals != std::string::npos && equals > 0 &&
            item.substr(0, equals).find(' ') == std::string::npos)
            item = item.substr(equals + 1) + " " + item.substr(0, equals);
        items.push_back(item);
    }
    return items;
}

// The token of a field on the advanced page; empty when it is not listed there.
std::string AdvancedToken(const TField& field, const std::vector<std::string>& items) {
    const std::string& name = field.FieldName();
    for (const std::string& item : items) {
        // The first item that contains the name anywhere is used. The token is the text before "
        // name", or the whole item when no blank comes before the name.
        if (item.find(name) == std::string::npos) continue;
        const size_t at = item.find(" " + name);
        return at == std::string::npos ? item : item.substr(0, at);
    }
    // When there is no extra select list, no item exists and the field is left out. When items
    // exist but none mentions the field, its own name is used.
    return items.empty() ? std::string() : name;
}

}  // namespace

TQbeFieldClass QbeFieldClassOf(platform::TFieldType type) {
    switch (type) {
        case platform::ftString:
        case platform::ftFixedChar:
        case platform::ftWideString:
            return TQbeFieldClass::String;
        case platform::ftSmallint:
        case platform::ftInteger:
        case platform::ftWord:
        case platform::ftFloat:
        case platform::ftCurrency:
        case platform::ftBCD:
        case platform::ftBytes:
        case platform::ftVarBytes:
        case platform::ftLargeint:
            return TQbeFieldClass::Numeric;
        default:
            return TQbeFieldClass::Other;
    }
}

bool IsPlainNumberType(platform::TFieldType type) {
    return type == platform::ftSmallint || type == platform::ftInteger || type == platform::ftWord ||
           type == platform::ftFloat || type == platform::ftBytes;
}

bool IsNumberedField(std::string_view name) {
    // For example, "MR001" ends in "01", which reads as 1 and qualifies. "UDF00" reads as 0 and
    // does not, and names shorter than two characters never qualify.
    if (name.size() < 2) return false;
    int32_t number = 0;
    return platform::TryStrToInt(name.substr(name.size() - 2), number) && number >= 1;
}

TRecordInfoList::TRecordInfoList() = default;
TRecordInfoList::~TRecordInfoList() = default;

void TRecordInfoList::Add(std::string fieldName, std::unique_ptr<TRecordInfo> info) {
    entries_.push_back({std::move(fieldName), std::move(info)});
}

void TRecordInfoList::Clear() {
    entries_.clear();
}

const TRecordInfo* TRecordInfoList::FindByLabel(std::string_view label) const {
    // Both sides are upper-cased before comparing, so labels match regardless of case. The first
    // descriptor added wins when labels repeat.
    const std::string wanted = platform::AnsiUpperCase(label);
    for (const Entry& entry : entries_)
        if (platform::AnsiUpperCase(entry.info->Label) == wanted) return entry.info.get();
    return nullptr;
}

const TRecordInfo* TRecordInfoList::FindByName(std::string_view fieldName) const {
    for (const Entry& entry : entries_)
        if (platform::SameText(entry.fieldName, fieldName)) return entry.info.get();
    return nullptr;
}

TQbeDateKind QbeDateKindOf(const TField& field, const QbeFieldHandlers& handlers) {
    const auto uses = [&field](const platform::TMethod& set, const platform::TMethod& get) {
        // A pair counts only when both handlers are set and the field uses both of them. An unset
        // pair never matches.
        return set && get && field.OnSetText == set && field.OnGetText == get;
    };
    // Date is checked first, so CREATE_DATE and MODI_DATE are dates whatever their handlers.
    if (uses(handlers.dateSet, handlers.dateGet) || platform::SameText(field.FieldName(), "CREATE_DATE") ||
        platform::SameText(field.FieldName(), "MODI_DATE"))
        return TQbeDateKind::Date;
    if (uses(handlers.yearMonthSet, handlers.yearMonthGet)) return TQbeDateKind::YearMonth;
    if (uses(handlers.yearSet, handlers.yearGet)) return TQbeDateKind::Year;
    return TQbeDateKind::None;
}

void BuildRecordInfos(const QbeFieldSource& source, TRecordInfoList& infos,
                      std::vector<std::string>& pickList,
                      const std::function<std::string(const std::string&)>& pickLabel) {
    // Both outputs are cleared first, so a missing dataset leaves them empty rather than stale.
    infos.Clear();
    pickList.clear();
    if (!source.dataSet) return;
    ForEachDataField(*source.dataSet, [&](const TField& field) {
        // Hidden fields and fields of any type outside the string and numeric classes get no
        // descriptor.
        if (!field.Visible() || QbeFieldClassOf(field.DataType()) == TQbeFieldClass::Other) return;
        const std::string& name = field.FieldName();
        std::string expression = ColumnExpressionOf(source, name);
        if (expression.empty()) return;
        auto info = std::make_unique<TRecordInfo>();
        info->Label = platform::Trim(field.DisplayLabel());
        info->ColumnExpression = std::move(expression);
        info->DataType = field.DataType();
        info->CheckBox = ShownAsCheckBox(*source.dataSet, name);
        // Check-box fields get no mask. Year fields also get none, because only Date and YearMonth
        // set one.
        if (!info->CheckBox) {
            const TQbeDateKind kind = QbeDateKindOf(field, source.handlers);
            if (kind == TQbeDateKind::Date) info->EditMask = source.handlers.dateMask;
            if (kind == TQbeDateKind::YearMonth) info->EditMask = source.handlers.yearMonthMask;
        }
        if (const platform::TStrings* items = source.comboItems ? source.comboItems(field) : nullptr)
            for (int i = 0; i < items->Count(); ++i) info->PickList.push_back((*items)[i]);
        // Each pick-list line gets its label converted by pickLabel and its raw field name after
        // the TAB, in the same order as the descriptors.
        pickList.push_back(pickLabel(info->Label) + "\t" + name);
        infos.Add(name, std::move(info));
    });
}

std::vector<QbeFieldEntry> BuildFieldEntries(const QbeFieldSource& source, int padWidth,
                                             const std::function<std::string(const std::string&)>& label) {
    std::vector<QbeFieldEntry> listed;
    std::vector<QbeFieldEntry> audit;
    // With no dataset, the result is an empty list.
    if (!source.dataSet) return listed;
    const std::vector<std::string> items = ExtraSelectItems(source.extraSelect);
    const auto entry = [&](const TField& field, const std::string& token) {
        return QbeFieldEntry{PadRight(label(field.DisplayLabel()), padWidth) + "\t" + token,
                             field.FieldName()};
    };
    ForEachDataField(*source.dataSet, [&](const TField& field) {
        const std::string& name = field.FieldName();
        // Audit fields are collected whether or not they are visible, and they go after every
        // other entry.
        if (TdmRadical::IsAuditField(name)) {
            audit.push_back(entry(field, name));
        } else if ((field.Visible() && IsNumberedField(name)) ||
                   (source.IsAttachments() && IsAttachmentColumn(name))) {
            listed.push_back(entry(field, name));
        } else if (field.Visible()) {
            if (const std::string token = AdvancedToken(field, items); !token.empty())
                listed.push_back(entry(field, token));
        }
    });
    // The audit fields are appended after the other fields, and each group keeps field order.
    listed.insert(listed.end(), audit.begin(), audit.end());
    return listed;
}

std::string FieldEntryToken(std::string_view entryText) {
    const size_t tab = entryText.find('\t');
    // An entry without a TAB gives an empty token.
    return tab == std::string_view::npos ? std::string() : std::string(entryText.substr(tab + 1));
}

}  // namespace framework
