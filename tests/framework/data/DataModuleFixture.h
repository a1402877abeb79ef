#pragma once
// The data modules against a real server: a demo installation in a temporary folder (client at
// 127.0.0.1, so the server objects are created in this process), a shell whose services answer from
// the server, and a classification job's data module as the job defines it over CMSMR.

#include "framework/data/Brokers.h"
#include "framework/data/DataModuleHost.h"
#include "framework/data/SingleCD.h"
#include "platform/core/Variant.h"
#include "platform/db/Field.h"
#include "platform/db/SocketConnection.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/DemoServer.h"
#include "tests/support/TestEnv.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace framework::testing {

/// The classification job's data module: CMSMR's persistent fields, kind "1" for new rows and the
/// duplicate-key check of MR002.
class TdmClassifications : public TdmSingle {
  public:
    explicit TdmClassifications(platform::TComponent* owner);

    void InitNewRecord() override;
    void cdsMainMR002Validate(platform::TField* sender);

    platform::TField* F(const char* name) const { return cdsMain->FieldByName(name); }
};

/// The form's side, as a test sets it up; it records what the data module asked of it.
class StubHost : public TDataModuleHost {
  public:
    TEditState CurrentEditState() const override { return state; }
    bool CheckRecordBeforePost(platform::TDataSet& dataSet) override { return recordOk; }
    void MainRecordChanged(platform::TDataSet& dataSet) override { ++rowChanges; }
    void ApplyLayoutDefaults() override;
    void ApplyUserFieldDefaults() override;
    std::string UICodePage() const override { return codePage; }
    platform::TModalResult ShowHostMessage(const std::string& text, platform::TMsgDlgType type,
                                           platform::TMsgDlgButtons buttons) override;
    bool IsRowSelected(const platform::TDataSet& dataSet) const override;
    std::vector<std::string> OfferedValues(const platform::TField& field) const override;
    void BeginProgress(const std::string& text, int maximum) override { progressTexts.push_back(text); }
    void UpdateProgress(int position, int maximum) override { progress.push_back(position); }
    void StepProgress() override { ++steps; }
    bool CountRecordsLater(uint32_t opening) override {
        if (countLater) countsDeferred.push_back(opening);
        return countLater;
    }

    TEditState state = esBrowse;
    bool recordOk = true;
    std::string codePage = "936";
    /// MR002 of the rows the grid marks as selected.
    std::set<std::string> selected;
    /// MR004 a new row takes from the layout's defaults, when set.
    std::string layoutDefault;
    /// MR004 a new row takes from the user-defined fields after the layout, when set.
    std::string userFieldDefault;
    platform::TDataSet* layoutDataSet = nullptr;
    int rowChanges = 0;
    /// What the form's lists offer, by field name.
    std::map<std::string, std::vector<std::string>> offered;
    std::vector<std::string> messages;
    /// The answers to the next messages, in order; without one a message is answered OK.
    std::deque<platform::TModalResult> answers;
    std::vector<std::string> progressTexts;
    std::vector<int> progress;
    int steps = 0;
    /// Whether the form takes the counts on (else the data module counts at once), and the openings
    /// whose counts it was asked to take.
    bool countLater = false;
    std::vector<uint32_t> countsDeferred;
};

/// One user's window: its broker, the job's data module and the form's side.
struct JobSession {
    explicit JobSession(const std::string& user);
    ~JobSession();
    /// ConnectServer with the broker and the host in place.
    bool Connect();

    std::unique_ptr<platform::TComponent> owner;
    TBrokers* broker;
    TdmClassifications* dm;
    StubHost host;
};

class DataModuleTest : public HeadlessTest {
  protected:
    /// A session of `user` whose data module connected.
    std::unique_ptr<JobSession> Connected(const std::string& user = "QV");
    /// CMSMR rows written behind the client's back.
    void AddRow(const std::string& kind, const std::string& code, const std::string& name, double flag);
    void AddRows(const std::string& kind, int count);
    /// Runs a write statement on the company database.
    void Execute(const std::string& sql, const std::vector<platform::Variant>& parameters = {}) {
        demo_.ExecuteCompany(sql, parameters);
    }
    /// "MR003/FLAG" of a stored CMSMR row (UTF-8), "<none>" when it is missing.
    std::string Stored(const std::string& kind, const std::string& code);
    /// The texts of the message dialogs shown so far.
    std::vector<std::string> DialogTexts();

    testsupport::TempDir dir_;
    testsupport::DemoServer demo_{dir_.file("demo")};
};

}  // namespace framework::testing
