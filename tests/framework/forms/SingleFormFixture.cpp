/*
 * Builds the test form for the single-table window and starts it against the demo server. The
 * constructor places four data edits and a note memo on two header pages. FormCreate creates the
 * data module, binds each edit to the dsMain field named by the edit's name without "ed", and then
 * runs the base FormCreate. Start creates the form and keeps its shared alive flag. It then
 * attaches a Manager built for login QV, initializes the form, lets the caller adjust it and shows
 * it. The fixture's destructor frees the form only if FormAlive finds it still exists.
 */
#include "tests/framework/forms/SingleFormFixture.h"

#include "framework/controls/QvrEdit.h"
#include "host/helm/services/Manager.h"
#include "host/helm/services/ServerConnection.h"
#include "platform/core/DesignText.h"
#include "platform/db/Field.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/PropertyBuilder.h"

namespace framework::testing {

using platform::Variant;

namespace {

constexpr const char* kCompany = "ZEDuvo65";

// Every edit sits at x 80, 120 wide and 21 high. name + 2 skips the "ed" prefix, so "edMR003" gets
// the caption "MR003".
TQvDBEdit* NewEdit(platform::TComponent* owner, platform::TWinControl* page, const char* name, int32_t top) {
    auto* edit = new TQvDBEdit(owner);
    edit->SetName(name);
    edit->SetParent(page);
    edit->SetBounds(80, top, 120, 21);
    edit->SetCaption(name + 2);
    return edit;
}

}  // namespace

QVR_PUBLISHED(TfrmSingleTest, p) {}

TfrmSingleTest::TfrmSingleTest(platform::TComponent* owner) : TfrmSingle(owner) {
    SetName("frmSingleTest");
    edMR001 = NewEdit(this, tbsHead1, "edMR001", 10);
    edMR002 = NewEdit(this, tbsHead1, "edMR002", 40);

    // The second tab sheet is created here and given page index 1, so it follows tbsHead1 in
    // pgHead.
    tbsHead2 = new platform::TTabSheet(this);
    tbsHead2->SetName("tbsHead2");
    tbsHead2->SetPageControl(pgHead);
    tbsHead2->SetPageIndex(1);
    mmNote = new platform::TMemo(this);
    mmNote->SetName("mmNote");
    mmNote->SetParent(tbsHead2);
    mmNote->SetBounds(80, 70, 200, 40);
    edMR003 = NewEdit(this, tbsHead2, "edMR003", 10);
    edMR004 = NewEdit(this, tbsHead2, "edMR004", 40);
}

void TfrmSingleTest::FormCreate(platform::TObject* sender) {
    DataModule = new TdmClassifications(this);
    for (TQvDBEdit* edit : {edMR001, edMR002, edMR003, edMR004}) {
        edit->SetDataSource(dm()->dsMain);
        // substr(2) uses the same rule as the caption: "edMR001" binds to field MR001.
        edit->SetDataField(edit->Name().substr(2));
    }
    // The base FormCreate runs last, so it starts with the data module and the edit bindings
    // already in place.
    TfrmSingle::FormCreate(sender);
}

void TfrmSingleTest::InitVariables() {
    TfrmSingle::InitVariables();
    FirstAddControl = edMR001;
    FirstEditControl = edMR003;
    // MR001 and MR002 together form the key, and MR004 of cdsMain is made required on top of the
    // base class's list.
    dm()->SetKeyFields("MR001,MR002");
    MergeRequiredFields("cdsMain:MR004");
}

bool TfrmSingleTest::DoPrint() {
    printed.push_back((PreviewMode ? "preview " : "print ") + dm()->F("MR002")->AsString());
    return true;
}

SingleFormTest::~SingleFormTest() {
    // FormAlive processes waiting messages first, so a form that has already released itself is
    // not freed a second time.
    if (FormAlive()) platform::Free(form_);
}

TfrmSingleTest& SingleFormTest::Start(const std::function<void(TfrmSingleTest&)>& beforeShow) {
    form_ = platform::Create<TfrmSingleTest>(nullptr);
    // The flag is taken at creation and shared, so it can still be read after the form is gone.
    alive_ = form_->Alive();
    form_->ModulePath = dir_.file("PTCI08C.so");
    const helm::ShellLogin login{"QV", kCompany, kCompany};
    helm::ManagerOptions options;
    options.interfaceCodePage = 936;
    form_->Broker->Manager = Variant(
        helm::CreateManager(std::make_shared<helm::ServerConnection>(login, "PTCI08"), login, {}, options));
    // Initialize gets the user, the company twice, 0 and an empty text. EXPECT lets the test go on
    // and report a failed start.
    EXPECT_TRUE(form_->Initialize(Variant::ArrayOf({"QV", kCompany, kCompany, 0, ""})));
    if (beforeShow) beforeShow(*form_);
    form_->Show();
    return *form_;
}

bool SingleFormTest::FormAlive() const {
    if (!alive_) return false;
    // Waiting messages are handled before the flag is read, so a pending release has already taken
    // effect.
    platform::Application().ProcessMessages();
    return *alive_;
}

}  // namespace framework::testing
