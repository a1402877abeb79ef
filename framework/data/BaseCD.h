#pragma once
// The base of every maintenance job's data module: the job's main dataset (cdsMain on the provider
// of the job's table, fetched in packets of the program's MAX_RECORD, at most 40), its data source,
// the colour rows of the records (cdsMainColor), the key fields and table of the job, the row count
// of the last query (asked after the first screen where the form can wait for it), and the user's
// number display settings with the registries that give numeric fields their digits.
//
// Packets: only the first packet comes with a query; scrolling past the last fetched row fetches the
// next one while FetchOnScroll is set (forms clear it while they walk the rows themselves).

#include "framework/data/DataModuleHost.h"
#include "framework/data/RadicalCD.h"
#include "platform/db/DataSource.h"
#include "platform/db/wwClientDataSet.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class TStringList;
}  // namespace platform

namespace framework {

/// The four digit types of a currency.
enum TCurrencyDigitType : uint8_t { cdtPrice, cdtMoney, cdtUnitCost, cdtCostsAmount };

/// The digits of one currency by digit type; -1 where the currency is unknown.
struct TCurrencySetting {
    std::array<int, 4> digits{-1, -1, -1, -1};
};

class TdmBase : public TdmRadical {
    QVR_CLASS(TdmBase, TdmRadical)

  public:
    explicit TdmBase(platform::TComponent* owner);
    ~TdmBase() override;

    // ---- components
    platform::TwwClientDataSet* cdsMain;
    platform::TwwDataSource* dsMain;
    platform::TwwClientDataSet* cdsMainColor;
    platform::TwwDataSource* dsMainColor;

    // ---- fields
    /// Comma-separated key columns of the main table ("MR001,MR002").
    const std::string& KeyFields() const { return keyFields_; }
    /// A dataset whose fields take entries as cdsMain's do (the import's, with cdsMain's handlers):
    /// its key fields are key fields too. nullptr: none.
    void SetEntryCopy(platform::TDataSet* dataSet) { entryCopy_ = dataSet; }
    /// The column part of the server's main select text, for query by example.
    std::string SelectColumns;
    /// The same for the detail select text; nothing reads it yet.
    std::string DetailSelectColumns;
    /// The main table (server data M11_TABLE).
    std::string MainTable;
    /// Rows of the last main query as the server counts them; read it only while RecordTotalKnown.
    int32_t RecordTotal = 0;
    /// False from an opening of cdsMain until its rows are counted.
    bool RecordTotalKnown() const { return !countPending_; }
    /// Counts the rows of opening `opening` of cdsMain (the number CountRecordsLater gave the form) when
    /// they are still to be counted and cdsMain still holds that opening; false when it did nothing.
    bool CountRecordsOf(uint32_t opening);
    /// Counts the rows now when their count is still to come, for a reader that needs the total.
    void EnsureRecordTotal();
    bool FetchOnScroll = true;
    bool MoneyAutoZero = true;
    bool MoneyThousands = true;
    bool QuantityAutoZero = true;
    bool QuantityThousands = true;

    // ---- number-format registries (derived modules fill them; empty at creation)
    /// "FIELD=total.decimals".
    platform::TStringList& DigitDefinitions() const { return *digitDefinitions_; }
    /// "n=FIELD1,FIELD2" for decimal counts n from 0 to 10.
    platform::TStringList& QuantityDecimals() const { return *quantityDecimals_; }
    /// "SOURCE||type=dataset:field,field;dataset:field": SOURCE names the component of the field
    /// holding the currency code, or "SYS003" for the company currency; type is the digit type.
    platform::TStringList& CurrencyTargets() const { return *currencyTargets_; }
    /// Amount fields, whose decimals are the system parameter SYS068 (3 when missing).
    platform::TStringList& AmountFields() const { return *amountFields_; }
    /// The digits of a currency from the server, cached; every -1 when it is unknown.
    const TCurrencySetting& CurrencyDigits(const std::string& currency);

    // ---- virtual operations, in slot order after the root's
    bool IsLocalServer() override;
    /// Keeps the list unless it equals the current one ignoring case.
    virtual void SetKeyFields(const std::string& keyFields);
    virtual void SetMainSelect(const std::string& selectText);
    virtual void SetDetailSelect(const std::string& selectText);
    virtual void AfterRightsLoaded() {}
    /// Adds the "NUMFD" digit definitions of `argument` (a table name) not registered yet.
    virtual void LoadNumberDefinitions(const std::string& argument);
    /// Formats the targets registered for `source` with the digits of `currency`.
    virtual void ApplyCurrencyFormats(const std::string& source, const std::string& currency);
    /// A change of the currency field `field` formats its targets again.
    virtual void WatchCurrencyField(platform::TField* field);
    /// False when some rows of `dataSet` are outside the user's base-data rights; `refused` then
    /// lists their keys (";"-separated, at most four and ";...") or reads "ALL".
    virtual bool CheckBaseDataRights(platform::TDataSet* dataSet, const std::string& prefix,
                                     std::string& refused);
    /// Whether the current row may be changed.
    virtual bool CanEdit() { return true; }

    // ---- overridable operations
    /// Sets packet size, table, keys and select columns and opens cdsMain and cdsMainColor; true
    /// when cdsMain is open.
    bool AfterConnect() override;
    virtual void ShowMainAuditFields(bool show);

    /// Reads the user's number display settings from the server.
    void LoadNumberSettings();

    // ---- published handlers
    virtual void cdsMainNewRecord(platform::TDataSet* dataSet);
    virtual void cdsMainBeforeScroll(platform::TDataSet* dataSet);
    virtual void cdsMainAfterEdit(platform::TDataSet* dataSet);
    virtual void cdsMainAfterScroll(platform::TDataSet* dataSet);
    virtual void cdsMainBeforePost(platform::TDataSet* dataSet);
    virtual void cdsMainBeforeOpen(platform::TDataSet* dataSet) {}
    virtual void cdsMainAfterOpen(platform::TDataSet* dataSet);

  protected:
    /// The form's editing state; without a form, the main dataset's.
    TEditState FormEditState() const;
    std::optional<int> FieldDecimals(const platform::TField& field) const override;
    std::optional<TDigitDefinition> FieldDigits(const platform::TField& field) const override;
    /// The fields of KeyFields in the main dataset.
    bool IsKeyColumn(const platform::TField& field) const override;
    /// Formats every field registered in the quantity-decimal and amount registries.
    void ApplyRegisteredFormats();
    /// The decimal count (0 to 10) the quantity registry lists the field under.
    std::optional<int> RegisteredQuantityDecimals(std::string_view fieldName) const;

  private:
    void BindMainEvents();
    void CountRecordTotal();
    /// Gives a numeric field `decimals` digits: edit format, display handler, entry handler.
    void FormatNumberField(platform::TField& field, int decimals, bool money);
    void MoneyGetText(platform::TField* sender, std::string& text, bool displayText);
    void QuantityGetText(platform::TField* sender, std::string& text, bool displayText);
    std::string NumberText(const platform::TField& field, bool money) const;

    std::string keyFields_;
    platform::TDataSet* entryCopy_ = nullptr;
    /// Openings of cdsMain so far: a count asked for an earlier one is stale.
    uint32_t openings_ = 0;
    bool countPending_ = false;
    std::unique_ptr<platform::TStringList> digitDefinitions_;
    std::unique_ptr<platform::TStringList> quantityDecimals_;
    std::unique_ptr<platform::TStringList> currencyTargets_;
    std::unique_ptr<platform::TStringList> amountFields_;
    std::map<std::string, TCurrencySetting> currencyCache_;
    /// Digits given to fields by the registries, for their display handlers.
    std::map<const platform::TField*, int> fieldDecimals_;
};

}  // namespace framework
