#pragma once
// The data module of a single-table maintenance window, the direct base of a job's data module. It
// completes the main dataset: defaults of a new row (kept values, values handed over by the shell, the
// user's form-layout defaults, user-defined field defaults computed by the server), saving with the
// colour refresh that follows, the report of rows the server refused, the grid's selection column,
// sorting by a grid column, the base-data rights check before a change, and the helpers of the
// spreadsheet exports.

#include "framework/data/BaseCD.h"
#include "platform/db/DbTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class EReconcileError;
class TFont;
class TStringList;
}  // namespace platform

namespace framework {

class TOLEExcel;

/// Rows an import applies together through the main provider, in one transaction of the server.
inline constexpr int kImportBatchRows = 1000;

class TdmSingle : public TdmBase {
    QVR_CLASS(TdmSingle, TdmBase)

  public:
    /// The selection column of the grid.
    static constexpr const char* kSelectionField = "MultiSelected";

    explicit TdmSingle(platform::TComponent* owner);
    ~TdmSingle() override;

    /// The spreadsheet writer of the export with formats.
    TOLEExcel* OLEExcel1;

    // ---- fields
    /// "FIELD=value" of the fields whose values carry over to the next added row.
    platform::TStringList& KeptValues() const { return *keptValues_; }
    /// Values the shell hands over for a new or changed row: a two-dimensional array, field names in
    /// row 0, values in row 1. They never write the audit columns, nor the key of a changed row.
    platform::Variant ShellDefaults;
    /// The field of the main dataset whose date begins a serial number (the form's GetNextSerial);
    /// empty: today's date.
    std::string SerialDateField;
    /// The index field names the main dataset had after the last query; sorting by column returns to
    /// it when cleared.
    std::string DefaultOrder;
    /// The column the user sorted by; nullptr at first.
    platform::TField* SortField() const { return sortField_; }
    /// The MultiSelected column, once the main dataset was opened.
    platform::TField* SelectionField() const { return selectionField_; }
    bool SelectionShown() const { return showSelection_; }

    // ---- virtual operations, in slot order after the base's
    virtual void SetAutoSerial(bool enabled) { autoSerial_ = enabled; }
    virtual void ApplyShellDefaults();
    virtual std::string AutoSerialField() { return {}; }
    /// Writes the query result to an ".xls" file of its own (a BIFF8 workbook; tab-separated text in
    /// the earlier revision) and offers to open it; true when done or nothing to do, false when the
    /// file could not be made.
    virtual bool ExportToXlsFile(platform::TDataSet* dataSet, platform::TComponent* form, bool flag);
    /// Called by the form before a new row is saved.
    virtual void BeforeInsertApply() {}
    /// Writes the query result through the spreadsheet program (OLEExcel1) into an ".xlsx" workbook,
    /// numbers as numbers with their formats when `typed`, and offers to show it; true when done or
    /// nothing to do, false when the program failed or an error interrupted the rows.
    virtual bool ExportToExcel(platform::TDataSet* dataSet, platform::TComponent* form, bool typed);
    virtual bool ExportDisplayTexts(platform::TDataSet* dataSet, platform::TComponent* form) { return true; }
    /// Fetches every remaining packet, then stands on the first row. Progress goes to the form.
    virtual void FetchAll(platform::TClientDataSet* dataSet);
    /// The decimal count registered for the field (0 to 10), else `defaultDigits`.
    virtual int FindQuantityDigits(const std::string& fieldName, int defaultDigits);
    /// The text a field exports: its display text, or for a field the grid shows through a combo box
    /// of the form, the description of the matching combo item.
    virtual void ExportText(platform::TDataSet* dataSet, platform::TComponent* form, std::string& text,
                            const std::string& displayText, const std::string& fieldName);
    /// Formats the targets registered for the company currency (SYS003).
    virtual void ApplyCompanyCurrency();

    // ---- overrides
    void InitNewRecord() override;
    void SetKeyFields(const std::string& keyFields) override;
    bool CanEdit() override;
    bool ApplyDataSet(platform::TClientDataSet* dataSet) override;

    // ---- operations
    /// A click on a column title: ascending by a new column, then descending, then ascending again;
    /// an empty name returns to the default order.
    void SortByColumn(const std::string& fieldName);
    /// True when the dataset is ordered by field names or by an index that is not descending.
    bool IsAscendingOrder(platform::TDataSet* dataSet) const;
    void ShowSelection(bool show);
    /// The user's export folder (ExportFolder); empty, after an alert log entry and a message, when
    /// the user id names no folder of its own.
    std::string UserExportFolder();
    /// Blanks every kept value (before an add that starts afresh).
    void ResetKeptValues();
    /// Colours of the current row from the colour rules; never raises.
    void RefreshRowColour();
    /// The first key field to which `presets` (laid out as ShellDefaults) give a value other than the
    /// current row's; nullptr when they leave the key as it is or there is no row.
    platform::TField* KeyFieldChangedBy(const platform::Variant& presets) const;

    // ---- published handlers
    virtual void cdsMainReconcileError(platform::TClientDataSet* dataSet, platform::EReconcileError* error,
                                       platform::TUpdateKind updateKind, platform::TReconcileAction& action);
    void cdsMainBeforeOpen(platform::TDataSet* dataSet) override;
    void cdsMainAfterScroll(platform::TDataSet* dataSet) override;

    /// Asks whether the exported workbook `fileName` should be opened now.
    bool AskToOpenExport(const std::string& fileName);

  protected:
    void Notification(platform::TComponent* component, platform::TOperation operation) override;

  private:
    // ---- exports (SingleCDExport.cpp, SingleCDExcel.cpp)
    /// The fields a spreadsheet gets a column for: the visible ones but the selection column.
    static std::vector<platform::TField*> ExportedFields(const platform::TDataSet& dataSet);
    /// The width of each field's column in characters of the sheet's font, as the grid of `form` shows
    /// it (the field's display width without one), at least its label's, with room for a filter button.
    static std::vector<double> ExportColumnWidths(const platform::TDataSet& dataSet,
                                                  const platform::TComponent* form,
                                                  const std::vector<platform::TField*>& fields);
    /// What both exports do around their cells: the whole result fetched, the controls still, the
    /// progress window, `writeRow` for every row (counted from 0), the current row again afterwards.
    void WalkExportRows(platform::TClientDataSet& dataSet, const std::string& progressText,
                        const std::function<void(int row)>& writeRow);
    /// The cell of one field through the spreadsheet writer; `digits` are the field's decimals
    /// (FindQuantityDigits), negative for a number without format.
    void WriteExcelCell(platform::TDataSet& dataSet, platform::TComponent* form, platform::TField& field,
                        int32_t row, int32_t column, bool typed, int digits);
    /// The earlier revision's export without formats: tab-separated lines.
    bool ExportToTextFile(platform::TClientDataSet& dataSet, platform::TComponent* form,
                          const std::string& folder);
    /// Shows a message of the exports (a design text from the language file) converted for the screen,
    /// "%s" filled by `argument`, in the form's message dialog.
    platform::TModalResult ShowExportMessage(const std::string& text, const std::string& argument,
                                             platform::TMsgDlgType type, platform::TMsgDlgButtons buttons);
    /// Tells that the export could not be saved as `fileName`, and why (`error`, the system's number).
    void ShowSaveAsFailed(const std::string& fileName, int error);
    /// Tells that the export folder could not be made, and why; `text` is the way's own message.
    void ShowFolderFailed(const std::string& text, const std::string& folder, int error);

    /// Calls `visit` with every field `presets` name (laid out as ShellDefaults) and its value.
    void ForEachPreset(const platform::Variant& presets,
                       const std::function<void(platform::TField&, const platform::Variant&)>& visit) const;
    /// Whether every shell default fits its field; the first that does not is reported with message
    /// "000038" and its reason.
    bool ShellDefaultsFit();
    void WriteKeptValues();
    void StoreKeptValues();
    void CreateSelectionField();
    /// Steps one row forward and back so that grids show a changed row count.
    void NudgeMainDataSet();

    std::unique_ptr<platform::TStringList> keptValues_;
    /// The sheet's own font, for the numbers of the export with formats (negatives in red).
    std::unique_ptr<platform::TFont> sheetFont_;
    platform::TField* sortField_ = nullptr;
    platform::TField* selectionField_ = nullptr;
    bool showSelection_ = false;
    bool autoSerial_ = false;
};

}  // namespace framework
