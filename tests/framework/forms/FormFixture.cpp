/*
 * Builds a small CMSMR classification job and the fixture that runs it against the demo server.
 * TdmTestClasses gives cdsMain its string fields and a FLAG float field, and sets MR001 to "1" on
 * new records. TfrmTestClasses lays out three edits and a grid, binds them to the data module's
 * dsMain in FormCreate, and declares key fields and field groups in InitVariables. FormTest
 * empties CMSMR when it is built, and Start creates, initializes and shows the form with a Manager
 * logged in as the given user. The other helpers write and read CMSMR and permission rows through
 * demo_, and the destructor frees the form only when Start has set it.
 */
#include "tests/framework/forms/FormFixture.h"

#include "framework/controls/QvrEdit.h"
#include "platform/automation/Dispatch.h"
#include "platform/db/NumericFields.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/StringFields.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/wwDBGrid.h"
#include "server/storage/Utf8Text.h"


namespace framework::testing {

using platform::Variant;

namespace {

// Passed as both the second and the third element of the start array in Start.
constexpr const char* kCompany = "ZEDuvo65";

// The field takes the data set's owner as its owner; it is attached to the data set only after its
// name and size are set.
void AddStringField(platform::TDataSet* dataSet, const char* name, int size) {
    auto* field = new platform::TStringField(dataSet->Owner());
    field->SetFieldName(name);
    field->SetSize(size);
    field->SetDataSet(dataSet);
}

// The shell's Manager over the demo server, logged in as `user`, noting the help it is asked for.
Variant MakeShell(const std::string& user, std::shared_ptr<ShellRecord> record) {
    auto manager = testsupport::MakeServerShell(user);
    // The handler holds its own copy of the shared record, so requests are still recorded after
    // the fixture's pointer goes. It stores only the first argument and answers with an empty
    // Variant.
    manager->RegisterMethod("CallHelp", [record](std::span<Variant> args) {
        record->helpRequests.push_back(args[0]);
        return Variant();
    });
    return Variant(manager);
}

}  // namespace

// ---- the job

QVR_PUBLISHED(TdmTestClasses, p) {}

// The string sizes run from 1 for MR001 to 255 for MR005, and both date fields take 17. FLAG is
// created with the data module itself as owner, unlike the string fields.
TdmTestClasses::TdmTestClasses(platform::TComponent* owner) : TdmSingle(owner) {
    MIDAS->SetServerName("VerAR01I.Class1");
    cdsMain->SetProviderName("pvdMain");
    AddStringField(cdsMain, "MR001", 1);
    AddStringField(cdsMain, "MR002", 6);
    AddStringField(cdsMain, "MR003", 10);
    AddStringField(cdsMain, "MR004", 50);
    AddStringField(cdsMain, "MR005", 255);
    // The four audit columns share one width of 10.
    for (const char* name : {"COMPANY", "CREATOR", "USR_GROUP", "MODIFIER"}) AddStringField(cdsMain, name, 10);
    AddStringField(cdsMain, "CREATE_DATE", 17);
    AddStringField(cdsMain, "MODI_DATE", 17);
    auto* flag = new platform::TFloatField(this);
    flag->SetFieldName("FLAG");
    flag->SetDataSet(cdsMain);
}

// The base class runs first so that the "1" for MR001 replaces whatever value the base gives it.
void TdmTestClasses::InitNewRecord() {
    TdmSingle::InitNewRecord();
    cdsMain->FieldByName("MR001")->SetAsString("1");
}

QVR_PUBLISHED(TfrmTestClasses, p) {}

TfrmTestClasses::TfrmTestClasses(platform::TComponent* owner) : TfrmBase(owner) {
    SetName("frmTestClasses");
    SetBounds(0, 0, 548, 319);
    // Each edit is 100 by 21 at left 62; the three calls place them at tops 40, 70 and 100, above
    // the grid at top 130.
    const auto edit = [this](const char* name, int32_t top) {
        auto* created = new TQvDBEdit(this);
        created->SetName(name);
        created->SetParent(this);
        created->SetBounds(62, top, 100, 21);
        return created;
    };
    edMR001 = edit("edMR001", 40);
    edMR002 = edit("edMR002", 70);
    edMR003 = edit("edMR003", 100);
    gdHead = new platform::TwwDBGrid(this);
    gdHead->SetName("gdHead");
    gdHead->SetParent(this);
    gdHead->SetBounds(8, 130, 500, 120);
}

// CreateDataModule must come first because dm() casts DataModule, and the base FormCreate runs
// last so it sees the bound controls.
void TfrmTestClasses::FormCreate(platform::TObject* sender) {
    CreateDataModule();
    for (TQvDBEdit* edit : {edMR001, edMR002, edMR003}) {
        edit->SetDataSource(dm()->dsMain);
        // Dropping the first two characters of the control name gives its field, for example
        // "edMR002" becomes "MR002".
        edit->SetDataField(edit->Name().substr(2));
    }
    gdHead->SetDataSource(dm()->dsMain);
    TfrmBase::FormCreate(sender);
}

// These settings follow the base call so that the base defaults do not replace them.
void TfrmTestClasses::InitVariables() {
    TfrmBase::InitVariables();
    dm()->SetKeyFields("MR001,MR002");
    MergeRequiredFields("CdsMain:MR003");
    FieldGroupA = "cdsMain:MR003";
    FieldGroupB = "cdsMain:MR004,MR005";
}

// A pending edit is posted first so that ApplyDataSet sends it. SaveFailed is set on both
// outcomes, and the form returns to browse state only when the apply succeeds.
bool TfrmTestClasses::DoSave() {
    if (MainEditing()) dm()->cdsMain->Post();
    const bool saved = dm()->ApplyDataSet(dm()->cdsMain);
    if (saved) SetEditState(esBrowse);
    SaveFailed = !saved;
    return saved;
}

// ---- the installation

FormTest::FormTest() {
    // Each test starts with an empty CMSMR table.
    Execute("DELETE FROM CMSMR");
}

// form_ is set only by Start, so a test that never starts a window frees nothing.
FormTest::~FormTest() {
    if (form_) platform::Free(form_);
}

TfrmTestClasses& FormTest::Start(const std::string& user) {
    form_ = platform::Create<TfrmTestClasses>(nullptr);
    form_->ModulePath = dir_.file("PTCI08C.so");
    form_->Broker->Manager = MakeShell(user, shell_);
    // The start array holds the user, the company twice, 0 and an empty string. EXPECT_TRUE
    // reports a failed start, but the test still goes on to show the form.
    EXPECT_TRUE(form_->Initialize(Variant::ArrayOf({user, kCompany, kCompany, 0, ""})));
    form_->Show();
    // The loop after the window shows: the record counter's count comes then.
    platform::Application().ProcessMessages();
    return *form_;
}

void FormTest::SetPermission(const std::string& user, const std::string& powerData, const std::string& extraPowers) {
    // The old rows for the user are deleted first, so each call leaves exactly one PTCI08 row for
    // that user.
    demo_.ExecuteSystem("DELETE FROM USER_PERMISSIONS WHERE USER_ID = ?", {server::WideTextOf(user)});
    demo_.ExecuteSystem(
        "INSERT INTO USER_PERMISSIONS (USER_ID, PROGRAM_ID, POWER_DATA, EX_POWER) VALUES (?, 'PTCI08', ?, ?)",
        {server::WideTextOf(user), server::WideTextOf(powerData), server::WideTextOf(extraPowers)});
}

void FormTest::AddRow(const std::string& kind, const std::string& code, const std::string& creator,
                      const std::string& group) {
    // FLAG is always 1, and MR003 is derived from the code: code "A01" stores "name A01".
    Execute("INSERT INTO CMSMR (MR001, MR002, MR003, FLAG, CREATOR, USR_GROUP) VALUES (?, ?, ?, 1, ?, ?)",
            {server::WideTextOf(kind), server::WideTextOf(code), server::WideTextOf("name " + code),
             server::WideTextOf(creator), server::WideTextOf(group)});
}

std::string FormTest::Stored(const std::string& kind, const std::string& code) {
    const auto rows = demo_.QueryCompany("SELECT MR003 FROM CMSMR WHERE MR001 = ? AND MR002 = ?",
                                         {server::WideTextOf(kind), server::WideTextOf(code)});
    return rows.empty() ? "<none>" : server::Utf8Of(rows[0][0]);
}

// The texts are returned in the order the headless UI recorded the dialogs.
std::vector<std::string> FormTest::DialogTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : ui().Dialogs()) texts.push_back(shown.dialog.text);
    return texts;
}

}  // namespace framework::testing
