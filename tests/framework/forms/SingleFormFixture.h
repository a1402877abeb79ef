#pragma once
// The single-table window against the demo server: a small classification job over CMSMR with two
// detail pages (codes on the first; names and a note on the second) started by the shell's Manager
// and shown.

#include "framework/forms/SingleCF.h"
#include "tests/framework/data/DataModuleFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TMemo;
}

namespace framework {
class TQvDBEdit;
}

namespace framework::testing {

class TfrmSingleTest : public TfrmSingle {
    QVR_CLASS(TfrmSingleTest, TfrmSingle)

  public:
    explicit TfrmSingleTest(platform::TComponent* owner);

    TdmClassifications* dm() const { return static_cast<TdmClassifications*>(DataModule); }
    void InitVariables() override;
    /// Records what it would print: "preview MR002" or "print MR002".
    bool DoPrint() override;
    using TfrmSingle::CurrentRowKey;
    using TfrmSingle::PrintResultList;

    /// On tbsHead1.
    TQvDBEdit* edMR001;
    TQvDBEdit* edMR002;
    /// On tbsHead2, after the note.
    platform::TTabSheet* tbsHead2;
    platform::TMemo* mmNote;
    TQvDBEdit* edMR003;
    TQvDBEdit* edMR004;
    /// DoPrint's records, with "begin" and "end" around a batch.
    std::vector<std::string> printed;

  protected:
    void FormCreate(platform::TObject* sender) override;
    void BeginBatchPrint() override { printed.push_back("begin"); }
    void EndBatchPrint() override { printed.push_back("end"); }
};

class SingleFormTest : public DataModuleTest {
  protected:
    ~SingleFormTest() override;

    /// The job started for QV; `beforeShow` may set what the shell sets before showing it.
    TfrmSingleTest& Start(const std::function<void(TfrmSingleTest&)>& beforeShow = {});
    /// Whether the form still exists once the messages waiting were processed.
    bool FormAlive() const;
    platform::TField* F(const char* name) const { return form_->dm()->F(name); }

    TfrmSingleTest* form_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace framework::testing
