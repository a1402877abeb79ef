// The job's window in each interface language of a demo installation that carries the checked-in
// language files: English under code page 437, BIG5 under 950 (on a GB and on a BIG5 system), the
// texts as designed under 936. The probes cover every language file of the class chains.
#include "framework/controls/QvrEdit.h"
#include "jobs/partner-classification/Ptci08CD.h"
#include "jobs/partner-classification/Ptci08CF.h"
#include "platform/core/CodePage.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/jobs/partner-classification/JobFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace jobs::testing {
namespace {

// Selects which expected column of a Probe applies and which code page Shown encodes it in.
enum class Language { Simplified, Traditional, English };

// For example, Big5OnAGbSystem runs with a system page of 936 and an interface page of 950, and
// expects Traditional texts.
struct InterfaceCase {
    const char* name;
    const char* systemCodePage;     ///< the process ANSI code page
    const char* interfaceCodePage;  ///< UICodePage of the client configuration
    Language language;
};

// The expected Chinese texts are written in UTF-8 and converted only when compared. The what field
// is printed with a failure, so the failing language file is named.
struct Probe {
    const char* what;  ///< the language file that must have supplied the text
    std::function<std::string(TfrmPtci08&)> text;
    const char* simplified;
    const char* traditional;
    const char* english;
};

// Reads a field's display label from the data module's main dataset, which lets the data-module
// language files be probed through the form.
std::string Label(TfrmPtci08& form, const char* field) {
    return form.dmPtci08()->cdsMain->FieldByName(field)->DisplayLabel();
}

// The probes are grouped by the file that must supply each text: TfrmBase, TfrmSingle, TfrmPtci08,
// TdmPtci08, TdmRadical and TfrmSingle's message. In the list line probe, the part after the tab
// stays "2" in every language.
const Probe kProbes[] = {
    {"TfrmBase", [](TfrmPtci08& f) { return f.miAdd->Caption(); }, "新增(&A)", "新增(&A)", "&Add"},
    {"TfrmBase", [](TfrmPtci08& f) { return f.btnDelete->Hint(); }, "删除", "刪除", "Delete"},
    {"TfrmBase", [](TfrmPtci08& f) { return f.Status->Panels()->Items(2)->Text(); }, "单据笔数", "單據筆數",
     "Records"},
    {"TfrmSingle", [](TfrmPtci08& f) { return f.tbsHead1->Caption(); }, "详细字段", "詳細字段", "Details"},
    {"TfrmSingle", [](TfrmPtci08& f) { return f.miExport->Caption(); }, "汇出(&E)", "匯出(&E)", "&Export"},
    {"TfrmPtci08", [](TfrmPtci08& f) { return f.edMR003->Caption(); }, "简称", "簡稱", "Abbr."},
    {"TfrmPtci08", [](TfrmPtci08& f) { return f.edMR005->ButtonHint(); }, "常用语查询", "常用語查詢",
     "Common Phrases"},
    {"TfrmPtci08", [](TfrmPtci08& f) { return f.cboMR001->Items()->Strings(1); }, "2:类型\t2", "2:類型\t2",
     "2:Type\t2"},
    {"TdmPtci08", [](TfrmPtci08& f) { return Label(f, "MR004"); }, "全称", "全稱", "Full Name"},
    {"TdmRadical", [](TfrmPtci08& f) { return Label(f, "CREATOR"); }, "录入者", "錄入者", "Created By"},
    {"TfrmSingle's message", [](TfrmPtci08& f) { return Label(f, "UDF01"); }, "自定义项1", "自定義項1",
     "User-Defined 1"},
};

// The bytes a control holds for a text in the interface's language.
std::string Shown(Language language, const Probe& probe) {
    // Controls hold multibyte bytes, not UTF-8. Simplified text is therefore expected in GB bytes
    // and Traditional in BIG5 bytes, even on a GB system as in Big5OnAGbSystem, while English is
    // compared as written.
    switch (language) {
        case Language::Simplified:
            return *platform::WideToMultiByte(platform::kCodePageGb, platform::Utf8ToWide(probe.simplified));
        case Language::Traditional:
            return *platform::WideToMultiByte(platform::kCodePageBig5,
                                              platform::Utf8ToWide(probe.traditional));
        case Language::English:
            return probe.english;
    }
    // Reached only for a Language value outside the three enumerators.
    return {};
}

// Each test gets its own demo installation from JobTest's dir_. The form it starts is freed when
// the test ends.
class JobLanguageTest : public JobTest {
  protected:
    ~JobLanguageTest() override {
        // The form is freed only if Start created it and alive_ still reads true, so a form that
        // no longer exists is not freed a second time. When form_ is null, alive_ is never
        // dereferenced.
        if (form_ && *alive_) platform::Free(form_);
    }

    JobLanguageTest() {
        namespace fs = std::filesystem;
        // Copies the source tree's language files recursively into the client's MultiLanguage
        // folder, overwriting any that are already there.
        fs::copy(fs::path(QVR_SOURCE_DIR) / "data" / "MultiLanguage", dir_.file("demo/client/MultiLanguage"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    /// The job started and shown on a system with that ANSI code page and that interface code page.
    TfrmPtci08& Start(const std::string& systemCodePage, const std::string& interfaceCodePage) {
        // Only the exact text "UICodePage=936" is rewritten. If it is missing, the expectation
        // fails and the file is written back unchanged, or empty if it could not be read.
        const std::string iniFile = dir_.file("demo/client/DirivoC.ini");
        std::string ini = testsupport::readFile(iniFile).value_or("");
        const std::string designed = "UICodePage=936";
        const size_t at = ini.find(designed);
        EXPECT_NE(at, std::string::npos) << "the demo client configuration names its interface code page";
        if (at != std::string::npos) ini.replace(at, designed.size(), "UICodePage=" + interfaceCodePage);
        testsupport::writeFile(iniFile, ini);
        // QVR_ACP stays set for as long as the fixture holds system_, and both it and the ini are
        // in place before the form is created.
        system_ = std::make_unique<testsupport::ScopedEnv>("QVR_ACP", systemCodePage);

        form_ = platform::Create<TfrmPtci08>(nullptr);
        // Taken right after creation, so the destructor can tell whether the form still exists.
        alive_ = form_->Alive();
        form_->ModulePath = "/opt/qvr/C_PKG/PTCI08C.so";
        form_->Broker->Manager = NewManager();
        EXPECT_TRUE(form_->Initialize(StartArray()));
        form_->Show();
        return *form_;
    }

    // Members are destroyed after the destructor body runs, so QVR_ACP is still set while the form
    // is freed.
    std::unique_ptr<testsupport::ScopedEnv> system_;
    TfrmPtci08* form_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

class InterfaceLanguageTest : public JobLanguageTest, public ::testing::WithParamInterface<InterfaceCase> {};

TEST_P(InterfaceLanguageTest, EveryClassOfTheChainsContributesItsTexts) {
    TfrmPtci08& form = Start(GetParam().systemCodePage, GetParam().interfaceCodePage);
    // Every probe runs even after one fails; each failure names its file and the English text.
    for (const Probe& probe : kProbes)
        EXPECT_EQ(probe.text(form), Shown(GetParam().language, probe)) << probe.what << ": " << probe.english;
}

// Four interface settings: GB as designed, BIG5 on a GB system and on a BIG5 system, and English
// on a GB system.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, InterfaceLanguageTest,
    ::testing::Values(InterfaceCase{"GbAsDesigned", "936", "936", Language::Simplified},
                      InterfaceCase{"Big5OnAGbSystem", "936", "950", Language::Traditional},
                      InterfaceCase{"Big5OnABig5System", "950", "950", Language::Traditional},
                      InterfaceCase{"English", "936", "437", Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobLanguageTest, TheAuditColumnsTakeTheirLabelsFromTheRootModulesMessages) {
    // An English interface on a GB system, so each label must come from the English messages of
    // the root module.
    TfrmPtci08& form = Start("936", "437");
    const std::pair<const char*, const char*> labels[] = {
        {"COMPANY", "Company"},
        {"CREATOR", "Created By"},
        {"USR_GROUP", "Group"},
        {"CREATE_DATE", "Created On"},
        {"MODIFIER", "Modified By"},
        {"MODI_DATE", "Modified On"},
        {"FLAG", "Flag"},
    };
    // All seven audit fields are checked, and each failure names its field.
    for (const auto& [field, label] : labels) EXPECT_EQ(Label(form, field), label) << field;
}

}  // namespace
}  // namespace jobs::testing
