/*
 * Checks how BuildRecordInfos and BuildFieldEntries turn a client data set's fields into the lists
 * that the QBE grid and the advanced dialog offer. The fixture adds fields of each kind to one
 * TwwClientDataSet and binds date and year-month handlers and control-type entries. It then points
 * a QbeFieldSource at the set, the table name, the handlers and a combo-item callback. Tests
 * change source_.extraSelect before building, because the lists differ with and without it.
 */
#include <gtest/gtest.h>

#include "framework/query/QBEFields.h"
#include "platform/core/DesignText.h"
#include "platform/db/NumericFields.h"
#include "platform/db/OtherFields.h"
#include "platform/db/StringFields.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/StringList.h"

#include <memory>

using namespace framework;
using namespace platform::literals;

namespace {

// Handlers that stand for the data module's date and year-month handlers.
struct Handlers {
    // The handlers do nothing; MR006 and MR007 carry them, and they are the numbered fields that
    // come out with the date and year-month masks.
    void DateGet(platform::TField*, std::string&, bool) {}
    void DateSet(platform::TField*, const std::string&) {}
    void YMGet(platform::TField*, std::string&, bool) {}
    void YMSet(platform::TField*, const std::string&) {}
};

// A classification table with a text, a number, a date, a year-month, a check-box field, an alias
// of an extra select item, the audit fields and hidden user fields.
class QbeFieldLists : public ::testing::Test {
  protected:
    // The labels include surrounding blanks (' 分类 ') and an empty label, and some fields are
    // hidden, so trimming and filtering are exercised. MR001 gets a CustomEdit control type with
    // items from comboItems, and MR008 gets a CheckBox with Y and N.
    QbeFieldLists() : dataSet_(std::make_unique<platform::TwwClientDataSet>(nullptr)) {
        handlers_.dateGet = platform::MakeMethod(&handlers, "DateGet", &Handlers::DateGet);
        handlers_.dateSet = platform::MakeMethod(&handlers, "DateSet", &Handlers::DateSet);
        handlers_.yearMonthGet = platform::MakeMethod(&handlers, "YMGet", &Handlers::YMGet);
        handlers_.yearMonthSet = platform::MakeMethod(&handlers, "YMSet", &Handlers::YMSet);
        handlers_.dateMask = "9999/99/99;1; ";
        handlers_.yearMonthMask = "9999/99;1; ";
        text("MR001", " 分类 "_gb);
        text("MR002", "代号"_gb);
        add<platform::TFloatField>("MR003", "数量"_gb);
        text("MR006", "日期"_gb)->OnSetText = handlers_.dateSet;
        dataSet_->FieldByName("MR006")->OnGetText = handlers_.dateGet;
        text("MR007", "年月"_gb)->OnSetText = handlers_.yearMonthSet;
        dataSet_->FieldByName("MR007")->OnGetText = handlers_.yearMonthGet;
        text("MR008", "启用"_gb);
        text("ProgName", "程序"_gb);
        text("COMPANY", "公司"_gb)->SetVisible(false);
        text("CREATE_DATE", "录入日期"_gb);
        add<platform::TFloatField>("FLAG", "标识"_gb)->SetVisible(false);
        text("UDF01", "")->SetVisible(false);
        add<platform::TMemoField>("MR010", "说明"_gb);
        dataSet_->ControlType()->Add("MR001;CustomEdit;cboMR001G");
        dataSet_->ControlType()->Add("MR008;CheckBox;Y;N");
        kinds_.Add("1:渠道\t1"_gb);
        kinds_.Add("2:类型\t2"_gb);
        source_.dataSet = dataSet_.get();
        source_.tableName = "CMSMR";
        source_.handlers = handlers_;
        // Returns a pointer into the fixture, valid only while the fixture lives. Every other
        // field gets nullptr and so no pick list.
        source_.comboItems = [this](const platform::TField& field) -> const platform::TStrings* {
            return field.FieldName() == "MR001" ? &kinds_ : nullptr;
        };
    }

    // The data set is passed to the field's constructor and set again with SetDataSet. An empty
    // label leaves the display label unset, as for UDF01.
    template <class F>
    platform::TField* add(const std::string& name, const std::string& label) {
        auto* field = new F(dataSet_.get());
        field->SetFieldName(name);
        if (!label.empty()) field->SetDisplayLabel(label);
        field->SetDataSet(dataSet_.get());
        return field;
    }
    platform::TField* text(const std::string& name, const std::string& label) {
        return add<platform::TStringField>(name, label);
    }

    std::vector<std::string> Names(const TRecordInfoList& infos) {
        std::vector<std::string> names;
        for (int i = 0; i < infos.Count(); ++i) names.push_back(infos.FieldName(i));
        return names;
    }

    Handlers handlers;
    QbeFieldHandlers handlers_;
    std::unique_ptr<platform::TwwClientDataSet> dataSet_;
    platform::TStringList kinds_;
    QbeFieldSource source_;
};

std::string Same(const std::string& text) {
    return text;
}

}  // namespace

// Without an extra select, only visible numbered fields of text or number class are offered.
// Hidden COMPANY, FLAG and UDF01, memo MR010, and unnumbered ProgName and CREATE_DATE drop out. A
// pick-list line is the translated, trimmed label, a tab and the field name.
TEST_F(QbeFieldLists, GridOffersVisibleNumberedFieldsWithoutAnExtraSelect) {
    TRecordInfoList infos;
    std::vector<std::string> pickList;
    BuildRecordInfos(source_, infos, pickList, [](const std::string& label) { return "<" + label + ">"; });
    EXPECT_EQ(Names(infos), (std::vector<std::string>{"MR001", "MR002", "MR003", "MR006", "MR007", "MR008"}));
    EXPECT_EQ(pickList.front(), "<分类>\tMR001"_gb);

    const TRecordInfo& kind = *infos.FindByLabel("分类"_gb);
    EXPECT_EQ(kind.ColumnExpression, "CMSMR.MR001");
    EXPECT_EQ(kind.PickList, (std::vector<std::string>{"1:渠道\t1"_gb, "2:类型\t2"_gb}));
    EXPECT_EQ(infos.FindByName("MR003")->FieldClass(), TQbeFieldClass::Numeric);
    EXPECT_EQ(infos.FindByName("MR006")->EditMask, "9999/99/99;1; ");
    EXPECT_EQ(infos.FindByName("MR007")->EditMask, "9999/99;1; ");
    EXPECT_TRUE(infos.FindByName("MR008")->CheckBox);
    EXPECT_EQ(infos.FindByName("MR008")->EditMask, "");
}

// Each alias in the comma-separated extra select maps to the expression before it, so ProgName
// maps to ADM.MB002.
TEST_F(QbeFieldLists, ExtraSelectAliasesGiveTheirExpressions) {
    source_.extraSelect = "ADM.MB002 ProgName, QVR.MB002 CompanyName";
    TRecordInfoList infos;
    std::vector<std::string> pickList;
    BuildRecordInfos(source_, infos, pickList, Same);
    EXPECT_EQ(infos.FindByName("ProgName")->ColumnExpression, "ADM.MB002");
    // With an extra select, every visible field is offered, the audit fields too.
    EXPECT_EQ(infos.FindByName("CREATE_DATE")->ColumnExpression, "CMSMR.CREATE_DATE");
    EXPECT_EQ(infos.FindByName("CREATE_DATE")->EditMask, "9999/99/99;1; ");
    EXPECT_EQ(infos.FindByName("COMPANY"), nullptr);  // hidden
    EXPECT_EQ(infos.FindByName("MR010"), nullptr);    // a memo is neither text nor number
}

// Width 14 pads the label to 14 bytes: the two GB characters take 4 bytes, so 10 blanks follow
// before the tab, and width 22 gives 18. Audit fields come last, hidden ones included, and UDF01
// is not listed. Without the extra select ProgName drops out, leaving 10 of 11.
TEST_F(QbeFieldLists, AdvancedEntriesListAuditFieldsLast) {
    source_.extraSelect = "ADM.MB002 ProgName";
    const auto entries = BuildFieldEntries(source_, 14, Same);
    std::vector<std::string> names;
    for (const QbeFieldEntry& entry : entries) names.push_back(entry.fieldName);
    EXPECT_EQ(names, (std::vector<std::string>{"MR001", "MR002", "MR003", "MR006", "MR007", "MR008",
                                               "ProgName", "MR010", "COMPANY", "CREATE_DATE", "FLAG"}));
    EXPECT_EQ(entries[1].text, "代号          \tMR002"_gb);
    EXPECT_EQ(entries[6].text, "程序          \tADM.MB002"_gb);
    EXPECT_EQ(FieldEntryToken(entries[6].text), "ADM.MB002");
    // An English interface pads to 22 characters.
    EXPECT_EQ(BuildFieldEntries(source_, 22, Same)[1].text, "代号                  \tMR002"_gb);

    // Without an extra select only numbered fields and the audit fields are listed.
    source_.extraSelect.clear();
    EXPECT_EQ(BuildFieldEntries(source_, 14, Same).size(), 10u);
}

// Currency counts as numeric in its class but is not a plain number type. MR001 and UDF51 are
// numbered, while MR000, FLAG and 1 are not.
TEST(QbeFieldClasses, ByDataType) {
    EXPECT_EQ(QbeFieldClassOf(platform::ftWideString), TQbeFieldClass::String);
    EXPECT_EQ(QbeFieldClassOf(platform::ftLargeint), TQbeFieldClass::Numeric);
    EXPECT_EQ(QbeFieldClassOf(platform::ftCurrency), TQbeFieldClass::Numeric);
    EXPECT_EQ(QbeFieldClassOf(platform::ftDateTime), TQbeFieldClass::Other);
    EXPECT_TRUE(IsPlainNumberType(platform::ftFloat));
    EXPECT_FALSE(IsPlainNumberType(platform::ftCurrency));
    EXPECT_TRUE(IsNumberedField("MR001"));
    EXPECT_TRUE(IsNumberedField("UDF51"));
    EXPECT_FALSE(IsNumberedField("MR000"));
    EXPECT_FALSE(IsNumberedField("FLAG"));
    EXPECT_FALSE(IsNumberedField("1"));
}
