// The language controller and its reader: applying a language file to a form's components, the
// controller's activation rules and the folder and message lookups.
#include "framework/language/LanguageController.h"

#include "framework/language/LangMessage.h"
#include "framework/language/LanguageFolder.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/wwDBComboBox.h"
#include "tests/framework/language/LanguageFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::TForm;

// Adds a helper that writes the language file and applies it to a form in one step, as most cases
// need.
class LanguageControllerTest : public LanguageTest {
  protected:
    /// Writes TfrmTest.Lng and applies it to the form through an active controller.
    void Translate(TForm& form, const std::string& body) {
        WriteLanguageFile("TfrmTest", body);
        // The controller is created with the form as owner, like the components, so the test never
        // deletes it. Activating it loads the file written just above.
        auto* controller = new TQvLangController(&form);
        controller->SetLangPackageName("TfrmTest");
        controller->SetActive(true);
        // Activation only loads the file; ReadComponent is what walks the form and sets the
        // properties.
        controller->Reader().ReadComponent(&form);
    }
};

TEST_F(LanguageControllerTest, RootAttributesGoToTheFormAndElementsToComponentsByName) {
    FormPtr form = MakeForm();
    auto* label = new platform::TLabel(form.get());
    label->SetName("lblCode");
    label->SetCaption("代码"_gb);
    // The root element's name does not matter: its attributes go to the form. A dotted attribute
    // such as Font.Name is followed as a property path.
    Translate(*form, "<TfrmTest Caption=\"" + "分类"_gb +
                         "\"><lblCode Caption=\"Code\" Font.Name=\"Arial\"/></TfrmTest>");
    EXPECT_EQ(form->Caption(), "分类"_gb);
    EXPECT_EQ(label->Caption(), "Code");
    EXPECT_EQ(label->Font()->Name(), "Arial");
}

TEST_F(LanguageControllerTest, ComboBoxesKeepTheirSelectedItem) {
    FormPtr form = MakeForm();
    auto* combo = new platform::TComboBox(form.get());
    combo->SetName("cboKind");
    auto* gridCombo = new platform::TwwDBComboBox(form.get());
    gridCombo->SetName("cboGrid");
    for (platform::TStrings* items : {combo->Items(), gridCombo->Items()}) {
        items->Add("甲"_gb);
        items->Add("乙"_gb);
    }
    combo->SetItemIndex(1);
    gridCombo->SetItemIndex(1);
    // Each combo has item 1 selected, and after both items are replaced the selection is still 1.
    Translate(*form, "<r><cboKind Items_0=\"A\" Items_1=\"B\"/><cboGrid Items_0=\"A\" Items_1=\"B\"/></r>");
    EXPECT_EQ(combo->Items()->Text(), "A\r\nB\r\n");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(gridCombo->Items()->Text(), "A\r\nB\r\n");
    EXPECT_EQ(gridCombo->ItemIndex(), 1);
}

TEST_F(LanguageControllerTest, AnIndexBeyondAStringListPadsItWithEmptyLines) {
    FormPtr form = MakeForm();
    auto* list = new platform::TListBox(form.get());
    list->SetName("lstFields");
    list->Items()->Add("one");
    list->Items()->Add("two");
    Translate(*form, "<r><lstFields Items_5=\"six\" Items=\"ignored without an index\"/></r>");
    EXPECT_EQ(list->Items()->Text(), "one\r\ntwo\r\n\r\n\r\n\r\nsix\r\n");
}

TEST_F(LanguageControllerTest, AColumnIndexBeyondTheGridChangesNothing) {
    FormPtr form = MakeForm();
    auto* grid = new platform::TDBGrid(form.get());
    grid->SetName("gdMain");
    for (const char* caption : {"a", "b", "c"}) grid->Columns()->Add()->Title()->SetCaption(caption);
    // Items_9 names none of the three columns and is skipped, yet the element's other attribute
    // still applies.
    Translate(*form,
              "<r><gdMain Columns.Items_9.Title.Caption=\"nine\" Columns.Items_1.Title.Caption=\"B\"/></r>");
    std::vector<std::string> captions;
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        captions.push_back(grid->Columns()->Items(i)->Title()->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"a", "B", "c"}));
}

TEST_F(LanguageControllerTest, AnExcludedComponentKeepsItsTextsButWhatItOwnsIsTranslated) {
    FormPtr form = MakeForm();
    auto* panel = new platform::TPanel(form.get());
    panel->SetName("pnlHead");
    panel->SetCaption("头"_gb);
    auto* button = new platform::TButton(panel);
    button->SetName("btnOk");
    button->SetCaption("确定"_gb);
    WriteLanguageFile("TfrmTest", "<r><pnlHead Caption=\"Head\"/><btnOk Caption=\"OK\"/></r>");
    auto* controller = new TQvLangController(form.get());
    controller->SetLangPackageName("TfrmTest");
    controller->SetActive(true);
    // The excluded name is matched after trimming and without regard to case.
    controller->ExcludeControls()->Add("  PNLHEAD ");  // reaches the active reader at once
    controller->Reader().ReadComponent(form.get());
    // The panel keeps its caption, but the button it owns is still looked up and translated.
    EXPECT_EQ(panel->Caption(), "头"_gb);
    EXPECT_EQ(button->Caption(), "OK");
}

TEST_F(LanguageControllerTest, TheFirstElementOfAComponentWins) {
    FormPtr form = MakeForm();
    auto* label = new platform::TLabel(form.get());
    label->SetName("lblName");
    // The nested lblName comes first in document order and is the one applied; the later element
    // at root level is ignored.
    Translate(*form, "<r><group><lblName Caption=\"first\"/></group><lblName Caption=\"second\"/></r>");
    EXPECT_EQ(label->Caption(), "first");
}

TEST_F(LanguageControllerTest, IdentifiersSetColoursAndUnknownOnesAreSkipped) {
    FormPtr form = MakeForm();
    auto* red = new platform::TLabel(form.get());
    red->SetName("lblRed");
    auto* unknown = new platform::TLabel(form.get());
    unknown->SetName("lblUnknown");
    const platform::TColor before = unknown->Color();
    // clRed is read as a colour identifier. An unknown identifier and an unknown property are each
    // skipped without stopping the element's other attributes.
    Translate(*form,
              "<r><lblRed Color=\"clRed\"/><lblUnknown Color=\"clNoSuchColour\" Caption=\"still read\" "
              "NoSuchProperty=\"x\"/></r>");
    EXPECT_EQ(red->Color(), platform::clRed);
    EXPECT_EQ(unknown->Color(), before);
    EXPECT_EQ(unknown->Caption(), "still read");
}

TEST_F(LanguageControllerTest, ActivationNeedsALanguageFileThatLoads) {
    FormPtr form = MakeForm();
    TQvLangController controller(nullptr);
    try {
        // No package name is set, so there is no file to open, and activation throws.
        controller.SetActive(true);
        FAIL() << "activated without a file";
    } catch (const LanguageControllerError& e) {
        EXPECT_EQ(e.Message(), "Cannot Find File !");
    }
    // Reader is refused while the controller is inactive.
    EXPECT_THROW(controller.Reader(), LanguageControllerError);

    // The unclosed tag makes the file fail to parse, which also stops activation.
    WriteLanguageFile("TfrmBroken", "<r><unclosed></r>");
    controller.SetLangPackageName("TfrmBroken");
    try {
        controller.SetActive(true);
        FAIL() << "activated with a malformed file";
    } catch (const LanguageControllerError& e) {
        EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_FALSE(controller.Active());
}

TEST_F(LanguageControllerTest, ANewPackageDeactivatesAndEventsSurroundOpenAndClose) {
    WriteLanguageFile("TfrmA", "<r/>");
    WriteLanguageFile("TfrmB", "<r/>");
    TQvLangController controller(nullptr);
    std::vector<std::string> log;
    controller.BeforeOpen = [&](platform::TObject*) { log.push_back("before open"); };
    controller.AfterOpen = [&](platform::TObject*) { log.push_back("after open"); };
    controller.BeforeClose = [&](platform::TObject*) { log.push_back("before close"); };
    controller.AfterClose = [&](platform::TObject*) { log.push_back("after close"); };
    controller.SetLangPackageName("TfrmA");
    // The file name joins the client path, the CHS folder for the GB interface, the package name
    // and .Lng.
    EXPECT_EQ(controller.LangFileName(), installation_.clientPath() + "MultiLanguage/CHS/TfrmA.Lng");
    controller.SetActive(true);
    // A second activation while already active fires no second pair of open events.
    controller.SetActive(true);
    // Changing the package closes the open file first, which fires the close events and leaves the
    // controller inactive.
    controller.SetLangPackageName("TfrmB");
    EXPECT_FALSE(controller.Active());
    EXPECT_EQ(log, (std::vector<std::string>{"before open", "after open", "before close", "after close"}));
}

TEST_F(LanguageControllerTest, ActivationWaitsForTheEndOfLoading) {
    WriteLanguageFile("TfrmA", "<r/>");
    FormPtr form = MakeForm();
    auto* controller = new TQvLangController(form.get());
    controller->SetLangPackageName("TfrmA");
    // While the owning form is loading, activation is put off until loading ends.
    form->BeginLoading();
    controller->SetActive(true);
    EXPECT_FALSE(controller->Active());
    form->EndLoading();
    EXPECT_TRUE(controller->Active());
}

TEST_F(LanguageControllerTest, LoadEventsSurroundEachElement) {
    FormPtr form = MakeForm();
    auto* label = new platform::TLabel(form.get());
    label->SetName("lblCode");
    WriteLanguageFile("TfrmTest", "<r><lblCode Caption=\"Code\"/></r>");
    auto* controller = new TQvLangController(form.get());
    std::vector<std::string> log;
    // The hooks read the label's caption, so the log shows its text before and after each element
    // is applied.
    controller->BeforeLoadComponent = [&](platform::TComponent* component, platform::XmlNode node) {
        log.push_back("before " + component->Name() + " " + node.NodeName() + " " + label->Caption());
    };
    controller->AfterLoadComponent = [&](platform::TComponent* component, platform::XmlNode) {
        log.push_back("after " + component->Name() + " " + label->Caption());
    };
    controller->SetLangPackageName("TfrmTest");
    controller->SetActive(true);
    controller->Reader().ReadComponent(form.get());
    // The root element fires for the form first, then lblCode follows: its caption is empty before
    // its element and Code after it.
    EXPECT_EQ(log, (std::vector<std::string>{"before frmTest r ", "after frmTest ", "before lblCode lblCode ",
                                             "after lblCode Code"}));
}

TEST_F(LanguageControllerTest, MessagesFallBackToTheirDefault) {
    WriteLanguageFile("TdmSingle",
                      "<r><sFailedSave Msg=\"" + "保存失败"_gb + "\"/><sNoMsg Other=\"x\"/></r>");
    EXPECT_EQ(GetLangMessage(dtClient, "TdmSingle", "sFailedSave", "default"), "保存失败"_gb);
    // The fallback cases are: no such element, an element without Msg, a name that is not run as a
    // query, a package without a file, and the server side, whose folder holds none of these
    // files.
    EXPECT_EQ(GetLangMessage(dtClient, "TdmSingle", "sAbsent", "default"), "default");
    EXPECT_EQ(GetLangMessage(dtClient, "TdmSingle", "sNoMsg", "default"), "default");
    EXPECT_EQ(GetLangMessage(dtClient, "TdmSingle", "x or //*", "default"), "default");
    EXPECT_EQ(GetLangMessage(dtClient, "TdmAbsent", "sFailedSave", "default"), "default");
    EXPECT_EQ(GetLangMessage(dtServer, "TdmSingle", "sFailedSave", "default"), "default");
}

TEST_F(LanguageControllerTest, AGbInterfaceOnABig5SystemKeepsWhatBig5Lacks) {
    // Sets the system code page to 950 for this scope, while the interface code page written next
    // stays 936.
    const testsupport::ScopedEnv big5System("QVR_ACP", "950");
    installation_.writeFile("client/DirivoC.ini", "[CodePage]\nUICodePage=936\n");
    FormPtr form = MakeForm();
    auto* label = new platform::TLabel(form.get());
    label->SetName("lblKind");
    // 类 has no BIG5 code
    Translate(*form, "<TfrmTest><lblKind Caption=\"" + "分类方式"_gb + "\"/><sKind Msg=\"" + "类别"_gb +
                         "\"/></TfrmTest>");
    // Both the caption and the message come back as the GB text, including the character that BIG5
    // cannot hold.
    EXPECT_EQ(label->Caption(), "分类方式"_gb);
    EXPECT_EQ(GetLangMessage(dtClient, "TfrmTest", "sKind", ""), "类别"_gb);
}

struct FolderCase {
    const char* label;
    const char* uiCodePage;
    const char* expectedFolder;  ///< below the client path; nullptr for none
};

// Runs the folder check once for each code-page case below.
class LanguageFolderTest : public LanguageTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(LanguageFolderTest, FollowsTheInterfaceCodePage) {
    // Creates all three language folders, each with a placeholder file, so only the code page
    // chooses among them.
    for (const char* folder : {"CHS", "CHT", "ENG"})
        installation_.writeFile(std::string("client/MultiLanguage/") + folder + "/keep", "");
    installation_.writeFile("client/DirivoC.ini",
                            std::string("[CodePage]\nUICodePage=") + GetParam().uiCodePage + "\n");
    const std::string expected =
        GetParam().expectedFolder ? installation_.clientPath() + GetParam().expectedFolder : std::string();
    // The folder comes back below the client path with a trailing slash, or as an empty string
    // when no folder fits the code page.
    EXPECT_EQ(GetLanguageFolder(dtClient), expected);
}

// Names each instance after its label, so a failure shows which code page it concerns.
INSTANTIATE_TEST_SUITE_P(CodePages, LanguageFolderTest,
                         ::testing::Values(FolderCase{"GB", "936", "MultiLanguage/CHS/"},
                                           FolderCase{"BIG5", "950", "MultiLanguage/CHT/"},
                                           FolderCase{"English", "437", "MultiLanguage/ENG/"},
                                           FolderCase{"NoLanguage", "1252", nullptr}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LanguageTest, WithoutALanguageFolderNothingIsTranslated) {
    // Code page 1252 has no language folder, so the file written into CHS is never found.
    installation_.writeFile("client/DirivoC.ini", "[CodePage]\nUICodePage=1252\n");
    WriteLanguageFile("TdmSingle", "<r><sFailedSave Msg=\"x\"/></r>");
    EXPECT_EQ(GetLangMessage(dtClient, "TdmSingle", "sFailedSave", "default"), "default");
    TQvLangController controller(nullptr);
    controller.SetLangPackageName("TdmSingle");
    // With no folder, the file name stays empty.
    EXPECT_EQ(controller.LangFileName(), "");
}

}  // namespace
}  // namespace framework::testing
