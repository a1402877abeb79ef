#pragma once
// What a data module needs of the form that owns it. The data modules live below the forms, so they
// reach their form only through this interface; the maintenance forms implement it, tests use a stub.
// Every operation has a neutral answer, so a data module also works without a form (no rights check,
// no colours, no selection, messages through the plain message dialog).

#include "platform/vcl/MessageDialogs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TDataSet;
class TField;
}  // namespace platform

namespace framework {

/// The editing state of a maintenance form: 0 Browse, 1 Edit, 2 Insert.
enum TEditState : uint8_t { esBrowse = 0, esEdit = 1, esInsert = 2 };

class TDataModuleHost {
  public:
    virtual ~TDataModuleHost() = default;

    /// The form's editing state; a data module without a form takes its main dataset's state.
    virtual TEditState CurrentEditState() const = 0;
    /// The record check before a row of `dataSet` is posted (required fields); false stops the post.
    virtual bool CheckRecordBeforePost(platform::TDataSet& dataSet) { return true; }
    /// After every scroll of the main dataset: per-row rights and the record counter.
    virtual void MainRecordChanged(platform::TDataSet& dataSet) {}
    /// The main dataset's opening `opening` was read: true when the form has the data module count its
    /// rows later (TdmBase::CountRecordsOf, once the first screen shows), false to count them now.
    virtual bool CountRecordsLater(uint32_t opening) { return false; }
    /// A new row of the main dataset takes the default texts of the user's form layout.
    virtual void ApplyLayoutDefaults() {}
    /// A new row of the main dataset takes the values of the user-defined fields without sources,
    /// computed by the server.
    virtual void ApplyUserFieldDefaults() {}
    /// The values the form offers for a field (a list bound to it that maps shown texts to stored
    /// values); empty when the field takes any value.
    virtual std::vector<std::string> OfferedValues(const platform::TField& field) const { return {}; }

    // ---- texts: the form's code converter and message dialog
    virtual std::string DesignToScreen(const std::string& text) const { return text; }
    virtual std::string ScreenToDesign(const std::string& text) const { return text; }
    /// The first character of a screen text that the design code page cannot store, as the screen
    /// writes it; nullopt when all can be stored.
    virtual std::optional<std::string> UnstorableCharacter(const std::string& screenText) const {
        return std::nullopt;
    }
    /// "936", "950" or another interface code page such as "437".
    virtual std::string UICodePage() const { return "936"; }
    virtual platform::TModalResult ShowHostMessage(const std::string& text, platform::TMsgDlgType type,
                                                   platform::TMsgDlgButtons buttons) {
        return platform::MessageDlg(text, type, buttons);
    }

    // ---- colour rules of rows
    virtual bool ColorManagementActive() const { return false; }
    /// Re-reads the colour rows after a save: only the new row's after an insert, else the last query.
    virtual void RefreshColorRows(bool afterInsert) {}
    /// The colour components go back to the controls' own looks.
    virtual void ResetRowColors() {}
    /// The colour components take their colours from the current row of the colour dataset.
    virtual void ApplyRowColors(platform::TDataSet& colorDataSet) {}
    /// The form was started with a condition text of its own (then rows are not coloured per scroll).
    virtual bool HasStartParameterText() const { return false; }

    // ---- grid
    /// Whether a click on a column title may sort the main dataset.
    virtual bool AllowsSortByColumn() const { return true; }
    /// Whether the grid marks the row `dataSet` currently reads as selected.
    virtual bool IsRowSelected(const platform::TDataSet& dataSet) const { return false; }
    /// The selection column appeared or changed its visibility: grids lay out their columns again.
    virtual void SelectionColumnChanged() {}

    // ---- progress of long work (fetching every packet, exports): the form's progress window
    /// Opens it with `text`, the gauge at 0 of `maximum`; painted before the work starts.
    virtual void BeginProgress(const std::string& text, int maximum) {}
    /// Moves the gauge to `position` of `maximum`.
    virtual void UpdateProgress(int position, int maximum) {}
    /// One row further, up to the maximum.
    virtual void StepProgress() {}
    virtual void EndProgress() {}
};

/// BeginProgress now, EndProgress when the scope ends, also on error; nothing without a host.
class ScopedProgress {
  public:
    ScopedProgress(TDataModuleHost* host, const std::string& text, int maximum) : host_(host) {
        if (host_) host_->BeginProgress(text, maximum);
    }
    ~ScopedProgress() {
        if (host_) host_->EndProgress();
    }
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

    void Update(int position, int maximum) {
        if (host_) host_->UpdateProgress(position, maximum);
    }
    void Step() {
        if (host_) host_->StepProgress();
    }

  private:
    TDataModuleHost* host_;
};

}  // namespace framework
