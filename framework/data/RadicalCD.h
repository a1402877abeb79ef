#pragma once
// The root of every job data module. It owns the connection to the application server ("MIDAS")
// and to the lookup server, keeps the form's broker, the company's date style and the server's date,
// and supplies what every ERP table needs: the audit columns with their FLAG save counter, FLAG
// normalisation before changes are applied, the duplicate-key check through the validation service,
// translated field labels and key conditions built from a record. It publishes the field text
// handlers (TFieldTextHandlers) that job data modules bind to their fields.
//
// FLAG counts the saves of a row modulo 1000 and is negative while a change is not applied: a new
// row gets -1, a change of v >= 0 gives -((v + 1) mod 1000), and before applying every negative FLAG
// becomes its absolute value. A row already negative keeps FLAG and audit values when edited again.

#include "framework/data/RadicalFieldText.h"
#include "platform/core/Variant.h"
#include "platform/vcl/Component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform {
class TClientDataSet;
class TDataSet;
class TField;
class TSimpleObjectBroker;
class TSocketConnection;
class TwwClientDataSet;
}  // namespace platform

namespace framework {

class TBrokers;
class TDataModuleHost;
class TdmRadical;

namespace radical_detail {

/// The field text handlers' view of the data module: style and separator, the broker's services,
/// the form's code conversion and the number registries of derived modules.
class FieldTextContext : public TFieldTextHost {
  public:
    explicit FieldTextContext(const TdmRadical& dataModule) : dataModule_(dataModule) {}

    int DateStyle() const override;
    std::string DateSeparator() const override;
    void ShowError(std::string_view code, const std::vector<platform::Variant>& args) override;
    std::string SysValue(std::string_view name) const override;
    platform::Variant OpenF2Window(std::string_view table, int32_t windowNo, bool flagA, bool flagB,
                                   const platform::Variant& conditions) override;
    std::string DesignToScreen(const std::string& text) const override;
    std::string ScreenToDesign(const std::string& text) const override;
    std::optional<std::string> UnstorableCharacter(const std::string& screenText) const override;
    std::optional<int> RegisteredDecimals(const platform::TField& field) const override;
    std::optional<TDigitDefinition> DigitDefinition(const platform::TField& field) const override;
    bool IsKeyField(const platform::TField& field) const override;

  private:
    const TdmRadical& dataModule_;
};

}  // namespace radical_detail

class TdmRadical : public platform::TComponent,
                   private radical_detail::FieldTextContext,
                   public TFieldTextHandlers {
    QVR_CLASS(TdmRadical, platform::TComponent)

  public:
    /// The server object created in-process at the address "127.0.0.1", and the lookup server.
    static constexpr const char* kServerProgId = "VERAR01I.Class1";
    static constexpr const char* kLookupServerProgId = "Z2OdavevA.Class1";

    explicit TdmRadical(platform::TComponent* owner);
    ~TdmRadical() override;

    // ---- components
    platform::TSimpleObjectBroker* SOB;
    platform::TSocketConnection* MIDAS;
    platform::TwwClientDataSet* cdsSaveCondition;
    platform::TSocketConnection* scLookUpData;

    // ---- fields
    /// The company's date style (1 to 5) and separator; the form stores SYS001 and SYS002 after the
    /// connection.
    int32_t DateStyle = 1;
    std::string DateSeparator;
    /// Sent as element 4 of the connection parameters.
    bool ConnectOption = true;
    /// The server's date, YYYYMMDD; refreshed before every add and change.
    std::string Today;
    /// The application server object once connected.
    platform::Variant AppServer;
    /// The owning form's broker, set before connecting; not owned.
    TBrokers* Broker = nullptr;
    /// While set, CheckDuplicateKey answers that the key is free: the caller (the import) checks the
    /// keys of all its rows against the server at once.
    bool KeyChecksDeferred = false;
    /// Rows of a dataset posted but not applied yet (an import's batch), by the values of their key
    /// fields: CheckDuplicateKey counts them as stored, as it would once they were applied.
    struct PendingKeys {
        /// None yet of `dataSet`'s rows by the fields of `keyFields` ("A,B").
        PendingKeys(const platform::TDataSet& dataSet, std::string_view keyFields);
        const platform::TDataSet* dataSet;
        std::vector<std::string> fieldNames;
        std::unordered_set<std::string> keys;
        /// The values of `fieldNames` in the current row of `dataSet`, as `keys` holds them.
        std::string KeyOfCurrentRow() const;
    };
    /// Not owned; nullptr: no rows are pending.
    const PendingKeys* RowsPendingApply = nullptr;

    /// The form the module asks for state, checks and colours; nullptr: neutral answers. Not owned.
    void SetFormHost(TDataModuleHost* host) { formHost_ = host; }
    TDataModuleHost* FormHost() const { return formHost_; }
    /// What the server answered to the last Connect (0: accepted); empty before any.
    std::optional<int32_t> ConnectAnswer() const { return connectAnswer_; }
    /// Connect's answer for a user whose permission does not grant the program.
    static constexpr int32_t kNoRightAnswer = 4;

    // ---- virtual operations, in slot order
    /// Defaults of a new row; the job's module overrides it.
    virtual void InitNewRecord() {}
    /// Audit columns and FLAG of a row being inserted or edited; other states change nothing.
    virtual void SetAuditFields(platform::TDataSet* dataSet);
    /// Whether the application server runs in this process.
    virtual bool IsLocalServer() = 0;

    // ---- overridable operations
    /// After a successful connection: derived modules open their datasets. True when ready.
    virtual bool AfterConnect() { return true; }
    /// Connects to the application server named by the client configuration, logs in and fetches
    /// the server data into the broker. True when the server accepted the login; a refused login
    /// leaves the module disconnected. Connection errors reach the caller.
    virtual bool ConnectServer();
    virtual bool ConnectLookupServer();
    /// Normalises FLAG, posts a pending edit and applies every change with no error tolerance. True
    /// when the server applied all. Errors are logged ("Class knlRadical-311") and raised again.
    virtual bool ApplyDataSet(platform::TClientDataSet* dataSet);
    /// FLAG of every row made ready for the server as ApplyDataSet does it for the current one: for
    /// rows posted one by one and applied together (an import's batch).
    void ReadyRowsForApply(platform::TClientDataSet& dataSet);
    /// Opens every closed client dataset of the module that is nested in a master.
    virtual void OpenNestedDataSets();

    // ---- helpers
    /// Null string fields become empty, null small integer, integer and float fields 0.
    void FillNullFields(platform::TDataSet* dataSet);
    /// True when the key the field completes is free. Otherwise message kind "E" shows "000002" and
    /// aborts silently; kind "W" shows "000005" and aborts unless the user answers OK.
    bool CheckDuplicateKey(platform::TField* field, std::string_view table, std::string_view messageKind,
                           std::string_view keyFields, std::string_view checkKind);
    /// COMPANY, CREATOR, USR_GROUP, CREATE_DATE, MODIFIER, MODI_DATE and FLAG, in any case.
    static bool IsAuditField(std::string_view fieldName);
    void ShowAuditFields(platform::TDataSet* dataSet, bool show);
    /// Translated audit labels; CREATE_DATE and MODI_DATE show as styled date-times.
    void LabelAuditFields(platform::TDataSet* dataSet);
    void RefreshToday();
    /// Field labels of every client dataset converted for display; string and memo fields without
    /// handlers of their own get the code-page handlers DOGetText and DOSetText.
    void TranslateFields();
    /// The SQL condition selecting the dataset's current row by the fields of `fieldList`
    /// ("A,B"), each qualified by the matching entry of `qualifiedList` or `defaultQualifier`.
    /// Values are written as SQL literals: numbers plainly, everything else quoted.
    void BuildKeyCondition(platform::TDataSet* dataSet, std::string_view fieldList, std::string& condition,
                           std::string_view defaultQualifier, std::string_view qualifiedList);

  protected:
    friend class radical_detail::FieldTextContext;

    /// The number registries of derived modules, for the number entry handler.
    virtual std::optional<int> FieldDecimals(const platform::TField& field) const { return std::nullopt; }
    virtual std::optional<TDigitDefinition> FieldDigits(const platform::TField& field) const {
        return std::nullopt;
    }
    /// Whether the field belongs to the key of the module's table; the root knows no key.
    virtual bool IsKeyColumn(const platform::TField& field) const { return false; }
    /// The form's code conversion; unchanged without a form.
    std::string ToScreen(const std::string& text) const;
    std::string ToDesign(const std::string& text) const;
    /// The broker's program code, or "" without a broker.
    std::string ProgramCode() const;

  private:
    /// Makes every negative FLAG positive before changes are applied; true when the current row of a
    /// dataset that is not nested was one of them.
    bool NormaliseFlags(platform::TClientDataSet& dataSet);
    /// Every row of a nested dataset, last to first, its own nested rows first.
    void NormaliseAllRows(platform::TDataSet& dataSet);
    /// The nested datasets of the current row.
    void NormaliseNestedRows(platform::TDataSet& dataSet);
    /// The current row's FLAG to its absolute value; true when it was negative.
    static bool NormaliseRowFlag(platform::TDataSet& dataSet);
    /// A row whose change the server refused is marked unapplied again, so that editing it anew keeps
    /// its FLAG.
    static void MarkUnapplied(platform::TClientDataSet& dataSet);
    void Disconnect();

    TDataModuleHost* formHost_ = nullptr;
    std::optional<int32_t> connectAnswer_;
};

}  // namespace framework
