#pragma once
// The trading-partner classification entry job: the single-table window over CMSMR with the kind,
// code, short and full name and remark of each classification on its detail page. It prints the
// codes as a list: the whole result, or the rows of a batch print together.

#include "framework/forms/SingleCF.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class TwwDBComboBox;
}

namespace framework {
class TQvBtnDBEdit;
class TQvDBComboBox;
class TQvDBEdit;
}  // namespace framework

namespace jobs {

class TdmPtci08;

class TfrmPtci08 : public framework::TfrmSingle {
    QVR_CLASS(TfrmPtci08, framework::TfrmSingle)

  public:
    static constexpr const char* kVersionStamp = "880729-0.00.01";

    explicit TfrmPtci08(platform::TComponent* owner);

    // ---- components (on tbsHead1, in tab order; the grid's combo box on tbsBrowse)
    framework::TQvDBComboBox* cboMR001;
    framework::TQvDBEdit* edMR002;
    framework::TQvDBEdit* edMR003;
    framework::TQvDBEdit* edMR004;
    framework::TQvBtnDBEdit* edMR005;
    /// How the grid shows and picks MR001.
    platform::TwwDBComboBox* cboMR001G;

    TdmPtci08* dmPtci08() const;

    const platform::ClassInfo& DataModuleClass() const override;
    void InitVariables() override;
    /// F2 in the remark picks a common phrase.
    void F2Lookup(uint16_t& key, platform::TWinControl* control) override;
    /// With SYS088 "N" only the kinds 1 to 9 can be chosen.
    void AfterInitialize() override;
    /// The result as a list (previewed in PreviewMode); in a batch, the row joins the batch's list.
    bool DoPrint() override;

  protected:
    void FormCreate(platform::TObject* sender) override;
    void BeginBatchPrint() override;
    void EndBatchPrint() override;

  private:
    void BindControls();

    /// The rows of the batch print under way; nullopt outside one.
    std::optional<std::vector<std::string>> batchRows_;
};

}  // namespace jobs
