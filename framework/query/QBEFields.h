#pragma once
// The fields the query-by-example dialog offers: a descriptor per field of the condition grid (its
// label, the SQL expression conditions use, its type, edit mask, pick list and check-box flag) and the
// entries of the advanced page's field lists (padded label TAB field name or expression).

#include "platform/db/DbTypes.h"
#include "platform/vcl/Method.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
class TField;
class TStrings;
}  // namespace platform

namespace framework {

enum class TQbeFieldClass { String, Numeric, Other };

/// String: string, fixed char, wide string; numeric: the integer, float, currency, BCD and byte
/// types; other: everything else.
TQbeFieldClass QbeFieldClassOf(platform::TFieldType type);
/// The types whose values the advanced page writes unquoted and whose value box takes only numbers:
/// small integer, integer, word, float and bytes.
bool IsPlainNumberType(platform::TFieldType type);
/// A name whose last two characters read as an integer of at least 1 (MR001, UDF51).
bool IsNumberedField(std::string_view name);

/// A field of the condition grid.
class TRecordInfo {
  public:
    /// The field's display label, trimmed; grid rows name the field by it.
    std::string Label;
    /// What conditions compare: "TABLE.FIELD" or an expression of the extra select list.
    std::string ColumnExpression;
    platform::TFieldType DataType = platform::ftString;
    /// The date or year-month mask when the field uses those handlers.
    std::string EditMask;
    /// Lines "display TAB stored value"; empty when the field has none.
    std::vector<std::string> PickList;
    /// The dataset shows the field as a check box ("Y" and "N").
    bool CheckBox = false;

    TQbeFieldClass FieldClass() const { return QbeFieldClassOf(DataType); }
};

/// The descriptors of the grid's fields, in field order, each under its field name and label.
class TRecordInfoList {
  public:
    TRecordInfoList();
    ~TRecordInfoList();
    TRecordInfoList(const TRecordInfoList&) = delete;
    TRecordInfoList& operator=(const TRecordInfoList&) = delete;

    /// Takes ownership of the descriptor.
    void Add(std::string fieldName, std::unique_ptr<TRecordInfo> info);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& FieldName(int index) const { return entries_[index].fieldName; }
    const TRecordInfo& Info(int index) const { return *entries_[index].info; }
    /// The first descriptor whose label equals `label` ignoring case; nullptr when none.
    const TRecordInfo* FindByLabel(std::string_view label) const;
    /// The descriptor of a field; nullptr when none.
    const TRecordInfo* FindByName(std::string_view fieldName) const;

  private:
    struct Entry {
        std::string fieldName;
        std::unique_ptr<TRecordInfo> info;
    };
    std::vector<Entry> entries_;
};

/// The data module's text handlers that make a field a date, year-month or year field, and the masks
/// the dialog gives such fields.
struct QbeFieldHandlers {
    platform::TMethod dateGet, dateSet, yearMonthGet, yearMonthSet, yearGet, yearSet;
    std::string dateMask;
    std::string yearMonthMask;
};

enum class TQbeDateKind { None, Date, YearMonth, Year };

/// A field is a date field when its text handlers are the date handlers or it is CREATE_DATE or
/// MODI_DATE; likewise year-month and year fields.
TQbeDateKind QbeDateKindOf(const platform::TField& field, const QbeFieldHandlers& handlers);

/// What the field lists are made from.
struct QbeFieldSource {
    const platform::TDataSet* dataSet = nullptr;
    std::string tableName;
    /// The extra items of the main select ("expression alias, ..."), trimmed.
    std::string extraSelect;
    QbeFieldHandlers handlers;
    /// The items a grid shows a field through (combo box items); nullptr when none.
    std::function<const platform::TStrings*(const platform::TField&)> comboItems;
    /// The extra attachment columns are listed for the table "ATTACH".
    bool IsAttachments() const { return tableName == "ATTACH"; }
};

/// The grid's descriptors and the lines "label TAB field name" of its field column's pick list:
/// visible string and numeric data fields that have a column expression. `pickLabel` converts a
/// label for the pick list.
void BuildRecordInfos(const QbeFieldSource& source, TRecordInfoList& infos,
                      std::vector<std::string>& pickList,
                      const std::function<std::string(const std::string&)>& pickLabel);

/// An entry of the advanced page's field lists.
struct QbeFieldEntry {
    /// The label padded to the pad width, TAB, the field name or expression.
    std::string text;
    std::string fieldName;
    friend bool operator==(const QbeFieldEntry&, const QbeFieldEntry&) = default;
};

/// The entries of the advanced page's field lists: numbered and other listed fields first, then the
/// audit fields, each group in field order. `label` converts a label before it is padded.
std::vector<QbeFieldEntry> BuildFieldEntries(const QbeFieldSource& source, int padWidth,
                                             const std::function<std::string(const std::string&)>& label);

/// The part of a field entry after its TAB: the field name or expression.
std::string FieldEntryToken(std::string_view entryText);

}  // namespace framework
