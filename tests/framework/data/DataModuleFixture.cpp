/*
 * Sets up the tests of a classification data module against the demo server. TdmClassifications
 * lays out CMSMR's fields on cdsMain, and StubHost plays the form and records each request the
 * data module makes of it. JobSession puts a broker, the data module and a host together for one
 * user. DataModuleTest writes and reads CMSMR rows straight through the demo server. A session is
 * built first, then Connect hands over the broker and host before ConnectServer runs, and the user
 * group is read back only once the connection has succeeded.
 */
#include "tests/framework/data/DataModuleFixture.h"

#include "framework/data/FieldText.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/CodePage.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringFields.h"
#include "server/storage/Utf8Text.h"

#include <cstdio>

namespace framework::testing {

using platform::Variant;

namespace {

// Serves as both the company ID and the company database of every session's broker.
constexpr const char* kCompany = "ZEDuvo65";

// Creates a string field with the given owner, name and character size and attaches it to dataSet;
// the field is returned so a caller can hook events on it.
platform::TField* AddStringField(platform::TComponent* owner, platform::TDataSet* dataSet, const char* name,
                                 int size) {
    auto* field = new platform::TStringField(owner);
    field->SetFieldName(name);
    field->SetSize(size);
    field->SetDataSet(dataSet);
    return field;
}

// Like AddStringField, for a float field, which takes no size.
platform::TField* AddFloatField(platform::TComponent* owner, platform::TDataSet* dataSet, const char* name) {
    auto* field = new platform::TFloatField(owner);
    field->SetFieldName(name);
    field->SetDataSet(dataSet);
    return field;
}

}  // namespace

// ---- the job's data module

TdmClassifications::TdmClassifications(platform::TComponent* owner) : TdmSingle(owner) {
    // Points the connection at its server object and cdsMain at provider pvdMain before any field
    // exists.
    MIDAS->SetServerName("VerAR01I.Class1");
    cdsMain->SetProviderName("pvdMain");
    // MR001 holds the one-character kind that InitNewRecord fills.
    AddStringField(this, cdsMain, "MR001", 1);
    platform::TField* code = AddStringField(this, cdsMain, "MR002", 6);
    // Only MR002 gets a validation hook, so only a change of the code runs the duplicate check.
    code->OnValidate = platform::MakeMethod(
        this, "cdsMainMR002Validate", [this](platform::TField* sender) { cdsMainMR002Validate(sender); });
    AddStringField(this, cdsMain, "MR003", 10);
    AddStringField(this, cdsMain, "MR004", 50);
    AddStringField(this, cdsMain, "MR005", 255);
    // The three audit columns share a size of 10.
    for (const char* name : {"COMPANY", "CREATOR", "USR_GROUP"}) AddStringField(this, cdsMain, name, 10);
    // Date columns are 17-character strings, not date fields.
    AddStringField(this, cdsMain, "CREATE_DATE", 17);
    AddStringField(this, cdsMain, "MODIFIER", 10);
    AddStringField(this, cdsMain, "MODI_DATE", 17);
    AddFloatField(this, cdsMain, "FLAG");
    AddStringField(this, cdsMain, "UDF01", 255);
    AddFloatField(this, cdsMain, "UDF51");
}

void TdmClassifications::InitNewRecord() {
    // The base class's defaults come first, and MR001 is set afterwards, so a new row's kind is
    // "1" whatever those defaults did.
    TdmSingle::InitNewRecord();
    F("MR001")->SetAsString("1");
}

void TdmClassifications::cdsMainMR002Validate(platform::TField* sender) {
    // Checks the new MR002 against CMSMR rows on the key MR001,MR002; the other arguments pass
    // through unchanged.
    CheckDuplicateKey(sender, "CMSMR", "E", "MR001,MR002", "01");
}

// ---- the form's side

void StubHost::ApplyLayoutDefaults() {
    // Writes MR004 only when a test set a default and a dataset is attached; true takes the
    // edit-text path of SetFieldText.
    if (!layoutDefault.empty() && layoutDataSet)
        SetFieldText(layoutDataSet->FieldByName("MR004"), layoutDefault, true);
}

void StubHost::ApplyUserFieldDefaults() {
    // Runs after the layout defaults, so a set userFieldDefault replaces a layoutDefault in MR004.
    if (!userFieldDefault.empty() && layoutDataSet)
        SetFieldText(layoutDataSet->FieldByName("MR004"), userFieldDefault, true);
}

platform::TModalResult StubHost::ShowHostMessage(const std::string& text, platform::TMsgDlgType type,
                                                 platform::TMsgDlgButtons buttons) {
    // Each message is recorded before any answer is chosen, so texts can be checked even after the
    // answers run out.
    messages.push_back(text);
    // Queued answers are used front first, one per message; once the queue is empty every message
    // gets mrOk.
    if (answers.empty()) return platform::mrOk;
    const platform::TModalResult answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> StubHost::OfferedValues(const platform::TField& field) const {
    // An unknown field name gives an empty list and adds no entry to offered.
    const auto found = offered.find(field.FieldName());
    return found == offered.end() ? std::vector<std::string>{} : found->second;
}

bool StubHost::IsRowSelected(const platform::TDataSet& dataSet) const {
    // Looks at the dataset's current row only: it counts as selected when its MR002 text is in
    // selected.
    return selected.contains(dataSet.FieldByName("MR002")->AsString());
}

// ---- a user's window

JobSession::JobSession(const std::string& user) : owner(std::make_unique<platform::TComponent>(nullptr)) {
    // Every broker setting is in place before InitServices and LoadSysInfo; their failure is
    // reported by EXPECT_TRUE but does not stop construction.
    broker = new TBrokers(owner.get(), nullptr);
    broker->ProgramID = "PTCI08";
    broker->UserID = user;
    broker->CompanyID = kCompany;
    broker->CompanyDB = kCompany;
    broker->Manager = Variant(testsupport::MakeServerShell());
    EXPECT_TRUE(broker->InitServices());
    EXPECT_TRUE(broker->LoadSysInfo());
    dm = new TdmClassifications(owner.get());
    // The host writes MR004 defaults into this dataset, so it must point at cdsMain before a new
    // record is made.
    host.layoutDataSet = dm->cdsMain;
}

JobSession::~JobSession() = default;

bool JobSession::Connect() {
    // The broker and host must be in place before ConnectServer.
    dm->Broker = broker;
    dm->SetFormHost(&host);
    const bool connected = dm->ConnectServer();
    // USER_GROUP is read only on success, so a failed connection leaves UserGroup as it was.
    if (connected) broker->UserGroup = broker->ServerValue("USER_GROUP");
    return connected;
}

// ---- the installation

std::unique_ptr<JobSession> DataModuleTest::Connected(const std::string& user) {
    auto session = std::make_unique<JobSession>(user);
    // A failed connection is reported, yet the session is still returned to the test.
    EXPECT_TRUE(session->Connect());
    return session;
}

void DataModuleTest::AddRow(const std::string& kind, const std::string& code, const std::string& name,
                            double flag) {
    // Every row gets creator QV and group ADMIN; the texts go as wide text and flag as a number.
    Execute(
        "INSERT INTO CMSMR (MR001, MR002, MR003, FLAG, CREATOR, USR_GROUP) VALUES (?, ?, ?, ?, 'QV', "
        "'ADMIN')",
        {server::WideTextOf(kind), server::WideTextOf(code), server::WideTextOf(name), flag});
}

void DataModuleTest::AddRows(const std::string& kind, int count) {
    for (int i = 0; i < count; ++i) {
        char code[16];
        // The code is N plus i padded to four digits, e.g. i = 7 gives N0007, so codes sort in
        // insertion order up to 9999.
        std::snprintf(code, sizeof code, "N%04d", i);
        AddRow(kind, code, "row" + std::to_string(i), 1);
    }
}

std::string DataModuleTest::Stored(const std::string& kind, const std::string& code) {
    const auto rows = demo_.QueryCompany("SELECT MR003, FLAG FROM CMSMR WHERE MR001 = ? AND MR002 = ?",
                                         {server::WideTextOf(kind), server::WideTextOf(code)});
    // The marker has no slash, while a found row always gives one, so the two cannot be mixed up.
    if (rows.empty()) return "<none>";
    // Only the first matching row is read, and both columns go through Utf8Of.
    return server::Utf8Of(rows[0][0]) + "/" + server::Utf8Of(rows[0][1]);
}

std::vector<std::string> DataModuleTest::DialogTexts() {
    std::vector<std::string> texts;
    // Keeps the order in which the headless UI lists its dialogs.
    for (const auto& shown : ui().Dialogs()) texts.push_back(shown.dialog.text);
    return texts;
}

}  // namespace framework::testing
