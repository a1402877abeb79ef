// What scripts reach on a form: components by name, published properties by path, and their texts
// decoded with the code page of the font they are drawn in.
#include "host/helm/script/ComponentFinder.h"
#include "host/helm/script/FormDump.h"
#include "host/helm/script/PropertyPath.h"
#include "host/helm/script/TextCodec.h"
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/db/ClientDataSet.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/platform/vcl/TestForm.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace helm::script;
using namespace platform::literals;
using testforms::TTestForm;

// The fixture shows a test form and gives it a component named dmTest that owns cdsMain. A second
// form, frmOther, is created but never shown. The destructor frees both forms.
class ComponentAccessTest : public HeadlessTest {
  protected:
    ComponentAccessTest() {
        form_->Show();
        // A data module's dataset belongs to the form through its owner.
        auto* dataModule = new platform::TComponent(form_);
        dataModule->SetName("dmTest");
        dataSet_ = new platform::TClientDataSet(dataModule);
        dataSet_->SetName("cdsMain");
    }
    ~ComponentAccessTest() override {
        platform::Free(other_);
        platform::Free(form_);
    }

    // Default member initializers run before the constructor body, so form_ and other_ exist when
    // the body shows form_.
    TTestForm* form_ = platform::Create<TTestForm>(nullptr);
    TTestForm* other_ = [] {
        auto* other = platform::Create<TTestForm>(nullptr);
        other->SetName("frmOther");
        return other;
    }();
    // dataSet_ is set in the constructor body.
    platform::TClientDataSet* dataSet_;
};

TEST_F(ComponentAccessTest, PropertyPathsReadAsTheComponentModelWritesThem) {
    form_->edCode->SetText("A01");
    // Values are read as the component model writes them: Booleans as True or False, integers in
    // decimal. A path that ends on an object (Font), on an event (OnChange), or on an unknown name
    // gives nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Text", "A01"},
        {"Visible", "True"},
        {"Width", "121"},
        {"Font.Name", form_->edCode->Font()->Name()},
        {"Font", std::nullopt},
        {"OnChange", std::nullopt},
        {"NoSuchProperty", std::nullopt},
        {"Font.NoSuchProperty", std::nullopt},
    };
    for (const auto& [path, value] : cases) EXPECT_EQ(ReadPropertyPath(form_->edCode, path), value) << path;

    // Collection items are addressed as Items_N, counting from 0. The status bar has four panels,
    // so Items_4 gives nullopt.
    EXPECT_EQ(ReadPropertyPath(form_->Status, "Panels.Items_3.Text"), "0/0");
    EXPECT_EQ(ReadPropertyPath(form_->Status, "Panels.Items_0.Text"), "浏览"_gb);
    EXPECT_EQ(ReadPropertyPath(form_->Status, "Panels.Items_4.Text"), std::nullopt);
    EXPECT_EQ(ReadPropertyPath(form_->Status, "Align"), "alBottom");
    // String list items use the same Items_N form: index 1 is "Supplier" and index 3 is out of
    // range.
    EXPECT_EQ(ReadPropertyPath(form_->cboKind, "Items.Items_1"), "Supplier");
    EXPECT_EQ(ReadPropertyPath(form_->cboKind, "Items.Items_3"), std::nullopt);
}

TEST_F(ComponentAccessTest, NamesAreFoundOnTheTopFormOrByTheirFormsName) {
    // With nullptr as the job form, plain names are looked up on the top form.
    const ComponentFinder finder(nullptr);
    EXPECT_EQ(ComponentFinder::TopForm(), form_);
    EXPECT_EQ(finder.Find("edCode"), form_->edCode);
    // Names match regardless of case.
    EXPECT_EQ(finder.Find("EDCODE"), form_->edCode);
    // A "form.component" name reaches a form that is not on top.
    EXPECT_EQ(finder.Find("frmOther.edCode"), other_->edCode);
    EXPECT_EQ(finder.Find("frmTest"), form_);
    EXPECT_EQ(finder.Find("cdsMain"), dataSet_);
    EXPECT_EQ(finder.Find("nothing"), nullptr);
    // An unknown form name gives null; the lookup does not fall back to the top form.
    EXPECT_EQ(finder.Find("nothing.edCode"), nullptr);

    std::string_view rest;
    // FindPrefix takes the component named at the start of the path and returns the rest after the
    // dot in rest. "Caption" alone names no component, so the result is null.
    EXPECT_EQ(finder.FindPrefix("Status.Panels.Items_0.Text", rest), form_->Status);
    EXPECT_EQ(rest, "Panels.Items_0.Text");
    EXPECT_EQ(finder.FindPrefix("frmOther.edName.Text", rest), other_->edName);
    EXPECT_EQ(rest, "Text");
    EXPECT_EQ(finder.FindPrefix("Caption", rest), nullptr);
}

TEST_F(ComponentAccessTest, TheMainDatasetIsCdsMainOfTheJobForm) {
    // An empty name gives cdsMain of the top form.
    EXPECT_EQ(ComponentFinder(nullptr).FindDataSet(""), dataSet_);
    // The job's form wins over a dialog on top of it.
    auto* other = new platform::TClientDataSet(other_);
    other->SetName("cdsOther");
    // With other_ as the job form, an empty name gives that form's only dataset, cdsOther, even
    // though the top form has cdsMain. A name given explicitly is still found on the top form.
    EXPECT_EQ(ComponentFinder(other_).FindDataSet(""), other);
    EXPECT_EQ(ComponentFinder(other_).FindDataSet("cdsMain"), dataSet_);
    // A name that belongs to a component that is no dataset gives null.
    EXPECT_EQ(ComponentFinder(nullptr).FindDataSet("edCode"), nullptr);
}

TEST_F(ComponentAccessTest, TextsAreDecodedWithTheirFontsCodePage) {
    // The same two characters, encoded in code page 950.
    const std::string big5 = *platform::WideToMultiByte(950, u"資料");
    form_->edName->Font()->SetCharset(platform::CHINESEBIG5_CHARSET);
    form_->edName->SetText(big5);
    // Setting edName's font to the Big5 charset makes its text decode with code page 950.
    EXPECT_EQ(ComponentTextToUtf8(form_->edName, big5), "資料");
    EXPECT_EQ(ComponentTextToUtf8(form_->edCode, "资料"_gb), "资料");
    // A menu item is drawn in the screen's menu font while the program draws the menu, else by the
    // system; never in its form's font.
    form_->Font()->SetCharset(platform::CHINESEBIG5_CHARSET);
    // Even with the form's font set to Big5, a menu item has no font while its menu is not
    // owner-drawn.
    EXPECT_EQ(FontOf(form_->miAdd), nullptr);
    form_->Menu()->SetOwnerDraw(true);
    EXPECT_EQ(FontOf(form_->miAdd), platform::Screen().MenuFont());
    // ToAnsi gives the _gb bytes for the UTF-8 text. EscapeForOutput writes CR, LF, tab and
    // backslash as two-character escapes.
    EXPECT_EQ(ToAnsi("资料"), "资料"_gb);
    EXPECT_EQ(EscapeForOutput("a\r\nb\t\\"), "a\\r\\nb\\t\\\\");
}

TEST_F(ComponentAccessTest, AHeadlessScreenshotListsTheFormsComponents) {
    form_->edCode->SetText("A01");
    form_->miDelete->SetEnabled(false);
    // The dump has one line per component, indented two spaces per level of ownership. Each line
    // gives the class, the name and the main property, followed by state words such as disabled or
    // hidden; a dataset shows its state and record count.
    const std::string dump = DumpForm(*form_);
    EXPECT_TRUE(dump.starts_with("TTestForm frmTest Caption=\"Test\"")) << dump;
    EXPECT_NE(dump.find("\n  TEdit edCode Text=\"A01\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("TMenuItem miDelete Caption=\"删除(&D)\" disabled"), std::string::npos) << dump;
    EXPECT_NE(dump.find("TMenuItem miView Caption=\"查看文档(&V)\" hidden"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n    TClientDataSet cdsMain state=Inactive records=0\n"), std::string::npos)
        << dump;
}

}  // namespace
