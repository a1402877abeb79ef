// Print, batch, export and tools of the single-table window: the print commands and the voucher-
// format menus with the workstation's default format, batch selection and batch print, the exports
// from the menu, and the calculator on the controls.
#include "framework/controls/QvrEdit.h"
#include "framework/data/SingleCD.h"
#include "framework/forms/ShowStatusCF.h"
#include "platform/automation/ProgIdFactory.h"
#include "platform/core/DesignText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/db/Field.h"
#include "platform/db/wwClientDataSet.h"
#include "platform/spreadsheet/SpreadsheetEngine.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Printing.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/ToolBar.h"
#include "platform/vcl/UserInput.h"
#include "server/storage/Utf8Text.h"
#include "tests/framework/forms/SingleFormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace framework::testing {
namespace {

using namespace platform::literals;
using platform::ClickMenuItem;
using platform::Variant;

// Drives the print, batch, export and calculator commands of the window through its menus and
// controls. The fixtures seed WARRANT formats and read UserDef.ini, and they queue dialog answers
// and modal steps on ui() before each click. PrintListTest installs a RecordingPrinting backend
// for its lifetime, so PrintResultList's pages, its PDF writes and any cancelling can be read back
// afterwards. Progress windows are counted from the form events the UI records.
class SingleToolsTest : public SingleFormTest {
  protected:
    void AddFormat(const char* name) {
        // The format is keyed by the program name PTCI08, and its name is bound as wide text.
        Execute("INSERT INTO WARRANT (NT001, NT002) VALUES ('PTCI08', ?)", {server::WideTextOf(name)});
    }
    /// The captions of a menu's items, "-" for a disabled one, "*" before a checked one.
    static std::vector<std::string> Captions(const platform::TMenuItem& menu) {
        std::vector<std::string> captions;
        for (int i = 0; i < menu.Count(); ++i) {
            const platform::TMenuItem& item = *menu.Items(i);
            // A checked enabled "A" gives "*A", and a disabled "B" gives "B-".
            captions.push_back((item.Checked() ? "*" : "") + item.Caption() + (item.Enabled() ? "" : "-"));
        }
        return captions;
    }
    std::string UserDefIni() const {
        // Missing file reads as "", so HasSubstr checks fail and the Not(HasSubstr) check passes.
        return testsupport::readFile(demo_.Folder() + "/client/UserDef.ini").value_or("");
    }
    /// Moves to the first row of the kind.
    void GoToKind(const char* kind) { ASSERT_TRUE(form_->MainDataSet()->Locate("MR001", Variant(kind))); }
};

TEST_F(SingleToolsTest, PrintAndPreviewRunTheJobsPrint) {
    Start();
    ASSERT_TRUE(form_->btnPrint->Enabled());
    const std::string code = F("MR002")->AsString();
    ASSERT_TRUE(ClickMenuItem(*form_->miPrint));
    ASSERT_TRUE(ClickMenuItem(*form_->miPreview));
    ASSERT_TRUE(ClickMenuItem(*form_->miPriewPrint));
    // Print prints once; Preview and miPriewPrint both preview, and PreviewMode is back to false
    // afterwards.
    EXPECT_EQ(form_->printed,
              (std::vector<std::string>{"print " + code, "preview " + code, "preview " + code}));
    EXPECT_FALSE(form_->PreviewMode);
}

TEST_F(SingleToolsTest, WithoutFormatsTheMenuSaysSoAndIsReadOnce) {
    Execute("DELETE FROM WARRANT");
    Start();
    ASSERT_TRUE(ClickMenuItem(*form_->miVoucherFormats));
    EXPECT_EQ(Captions(*form_->miVoucherFormats), std::vector<std::string>{"<无格式>-"_gb});
    AddFormat("标准格式");
    ASSERT_TRUE(ClickMenuItem(*form_->MenuItem1));
    // The format added after the first opening does not appear, because the menu was filled once
    // and is not read again.
    EXPECT_EQ(Captions(*form_->miVoucherFormats), std::vector<std::string>{"<无格式>-"_gb});
}

TEST_F(SingleToolsTest, AConfirmedFormatBecomesTheDefaultOfTheRecordsKind) {
    AddFormat("其他程序格式");  // matched by the program's key only
    // Moving the row to PTCI09 keeps it out of this program's list, so only the two formats of
    // PTCI08 appear.
    Execute("UPDATE WARRANT SET NT001 = 'PTCI09' WHERE NT002 = ?", {server::WideTextOf("其他程序格式")});
    Start();
    GoToKind("2");
    ASSERT_TRUE(ClickMenuItem(*form_->MenuItem1));
    EXPECT_EQ(Captions(*form_->miVoucherFormats), (std::vector<std::string>{"标准格式"_gb, "简要格式"_gb}));

    // The answer is queued before the click that asks. Confirming checks the item and writes
    // PTCI08_<kind>=<format> to UserDef.ini, here with kind 2.
    ui().AnswerNextDialog(platform::mrOk);
    ASSERT_TRUE(ClickMenuItem(*form_->miVoucherFormats->Items(1)));
    EXPECT_THAT(ui().Dialogs().back().dialog.text,
                ::testing::HasSubstr("将格式[简要格式]设为本机默认格式?"_gb));
    EXPECT_TRUE(form_->miVoucherFormats->Items(1)->Checked());
    EXPECT_THAT(UserDefIni(), ::testing::HasSubstr("PTCI08_2=" + "简要格式"_gb));

    GoToKind("3");
    // Kind 3 has no default, so neither item is checked.
    ASSERT_TRUE(ClickMenuItem(*form_->MenuItem1));
    EXPECT_EQ(Captions(*form_->miVoucherFormats), (std::vector<std::string>{"标准格式"_gb, "简要格式"_gb}));
    // The print button's menu shows the same default for the kind.
    GoToKind("2");
    form_->popPrint->Popup({0, 0});
    EXPECT_EQ(Captions(*form_->miVoucherFormatsPrint),
              (std::vector<std::string>{"标准格式"_gb, "*" + "简要格式"_gb}));

    // Unmarking asks again; a refusal ends the command silently and leaves everything as it was.
    ui().AnswerNextDialog(platform::mrCancel);
    // Cancel makes the command throw EAbort out of the click and leaves the check in place; a
    // second confirmed click then removes both the check and the ini entry.
    EXPECT_THROW(ClickMenuItem(*form_->miVoucherFormats->Items(1)), platform::EAbort);
    EXPECT_TRUE(form_->miVoucherFormats->Items(1)->Checked());
    ui().AnswerNextDialog(platform::mrOk);
    ASSERT_TRUE(ClickMenuItem(*form_->miVoucherFormats->Items(1)));
    EXPECT_THAT(ui().Dialogs().back().dialog.text, ::testing::HasSubstr("是否要取消本机默认格式?"_gb));
    EXPECT_FALSE(form_->miVoucherFormats->Items(1)->Checked());
    EXPECT_THAT(UserDefIni(), ::testing::Not(::testing::HasSubstr("PTCI08_2=")));
}

TEST_F(SingleToolsTest, BatchPrintPrintsTheSelectedRowsInTheOrderTheyWereSelected) {
    Start();
    platform::TwwClientDataSet& main = *form_->MainDataSet();
    // P1 turns on selection. Rows are toggled third first, then first, and batch print wraps their
    // prints in begin and end in that order, then clears the selection.
    ASSERT_TRUE(ClickMenuItem(*form_->P1));
    EXPECT_TRUE(form_->miBBPrint->Enabled());
    EXPECT_TRUE(form_->dm()->SelectionShown());
    main.SetRecNo(3);
    const std::string third = F("MR002")->AsString();
    form_->ToggleRowSelection();
    main.First();
    const std::string first = F("MR002")->AsString();
    form_->ToggleRowSelection();
    ASSERT_TRUE(ClickMenuItem(*form_->miBBPrint));
    EXPECT_EQ(form_->printed, (std::vector<std::string>{"begin", "print " + third, "print " + first, "end"}));
    EXPECT_EQ(form_->SelectedRowCount(), 0u);

    // While a record is edited there is nothing to select.
    form_->DoEdit();
    EXPECT_FALSE(form_->miBBSelectAll->Enabled());
    EXPECT_FALSE(form_->dm()->SelectionShown());
}

TEST_F(SingleToolsTest, SelectAllMarksTheFetchedRowsOnly) {
    // 53 extra rows of kind 9; asserting fewer than 95 fetched rows ensures only part of the
    // result is loaded.
    AddRows("9", 53);
    Start();
    platform::TwwClientDataSet& main = *form_->MainDataSet();
    const int fetched = main.RecordCount();
    ASSERT_LT(fetched, 95);
    main.SetRecNo(2);
    ASSERT_TRUE(ClickMenuItem(*form_->miBBSelectAll));
    EXPECT_EQ(form_->SelectedRowCount(), static_cast<size_t>(fetched));
    // Select all marks only the loaded rows. It fetches nothing more and leaves fetch-on-scroll,
    // the row and the page as they were.
    EXPECT_EQ(main.RecordCount(), fetched) << "nothing further fetched";
    EXPECT_TRUE(form_->dm()->FetchOnScroll);
    EXPECT_EQ(main.RecNo(), 2);
    EXPECT_EQ(form_->pgHead->ActivePage(), form_->tbsBrowse);
    ASSERT_TRUE(ClickMenuItem(*form_->miBBUnSelectAll));
    EXPECT_EQ(form_->SelectedRowCount(), 0u);
}

TEST_F(SingleToolsTest, TheExportsFromTheMenuWriteTheirFiles) {
    // Registers the spreadsheet engine so both exports can run, and unregisters the Excel ProgId
    // once they are done. mrNo answers the dialog each export shows.
    platform::spreadsheet::RegisterSpreadsheetEngine();
    Start();
    ASSERT_TRUE(form_->miTable2Excel->Enabled());
    ui().AnswerNextDialog(platform::mrNo);
    ASSERT_TRUE(ClickMenuItem(*form_->miTable2Excel));
    ui().AnswerNextDialog(platform::mrNo);
    ASSERT_TRUE(ClickMenuItem(*form_->miTable2Excel2));
    platform::UnregisterProgId(platform::spreadsheet::kExcelProgId);

    std::vector<std::string> extensions;
    for (const auto& entry : std::filesystem::directory_iterator(demo_.Folder() + "/client/c_data/QV"))
        extensions.push_back(entry.path().extension().string());
    // Sorted so the comparison does not depend on the order the folder is listed in.
    std::sort(extensions.begin(), extensions.end());
    EXPECT_EQ(extensions, (std::vector<std::string>{".xls", ".xlsx"}));
    // Each showed the progress window while it worked.
    int progressWindows = 0;
    for (const auto& event : ui().FormEvents())
        if (event.className == "TfrmShowStatus" && event.shown) ++progressWindows;
    EXPECT_EQ(progressWindows, 2);

    // Editing disables both exports.
    form_->DoEdit();
    EXPECT_FALSE(form_->miTable2Excel->Enabled());
    EXPECT_FALSE(form_->miTable2Excel2->Enabled());
}

class CalculatorTest : public SingleToolsTest {
  protected:
    /// The calculator window's next round: the expression it starts from, then `expression` and OK.
    std::string Calculate(const std::string& expression) {
        // The modal step runs only when the calculator opens. It writes the expression it found
        // into start and then presses OK. The string returned here is copied before that and so is
        // empty; tests read started_ afterwards.
        auto start = std::make_shared<std::string>();
        ui().AddModalStep([start, expression](platform::TCustomForm& form) {
            auto* edit = dynamic_cast<platform::TEdit*>(form.FindComponent("edExpression"));
            ASSERT_NE(edit, nullptr);
            *start = edit->Text();
            edit->SetText(expression);
            platform::ClickControl(*dynamic_cast<platform::TControl*>(form.FindComponent("btnOK")));
        });
        return *started_.emplace_back(start);
    }
    std::vector<std::shared_ptr<std::string>> started_;
};

TEST_F(CalculatorTest, APercentageStartsFromItsValueAndTakesTheResultInHundredths) {
    Start();
    TdmClassifications& dm = *form_->dm();
    // With the percent handlers bound, the calculator starts from "0.12" and the 0.15 typed there
    // is stored as 0.15.
    dm.BindFieldHandler(*F("UDF51"), "PercentFieldGetText");
    dm.BindFieldHandler(*F("UDF51"), "PercentFieldSetText");
    form_->DoEdit();
    F("UDF51")->SetAsFloat(0.12);
    auto* edit = dynamic_cast<platform::TWinControl*>(form_->FindComponent("edUDF51"));
    ASSERT_NE(edit, nullptr);
    Calculate("0.15");
    form_->Calculator(edit);
    EXPECT_EQ(*started_[0], "0.12");
    EXPECT_DOUBLE_EQ(F("UDF51")->AsFloat(), 0.15);
}

TEST_F(CalculatorTest, PlusOpensTheCalculatorInANumberAndTypesInAText) {
    Start();
    form_->DoEdit();
    F("UDF51")->SetAsFloat(2);
    form_->pgHead->SetActivePage(form_->tbsUDF);
    auto* amount = dynamic_cast<platform::TWinControl*>(form_->FindComponent("edUDF51"));
    amount->SetFocus();
    Calculate("2*21");
    // '+' in the numeric UDF51 editor opens the calculator starting from "2", and 2*21 stores 42.
    platform::TypeText("+");
    EXPECT_EQ(*started_[0], "2");
    EXPECT_DOUBLE_EQ(F("UDF51")->AsFloat(), 42);

    form_->pgHead->SetActivePage(form_->tbsHead2);
    form_->edMR003->SetFocus();
    form_->edMR003->SetText("");
    platform::TypeText("a+b");
    EXPECT_EQ(form_->edMR003->Text(), "a+b");
    // In the text field '+' is typed as-is, and no queued step is left unused.
    EXPECT_EQ(ui().PendingSteps(), 0u);
}

TEST_F(CalculatorTest, APlainEditTakesTheResultAndOtherControlsDropIt) {
    Start();
    auto* plain = new platform::TEdit(form_);
    plain->SetParent(form_->tbsHead1);
    plain->SetText("6*7");
    Calculate("6*7");
    // The edit's text "6*7" is replaced by the result "42".
    form_->Calculator(plain);
    EXPECT_EQ(plain->Text(), "42");
    // The button is no edit: the calculator starts empty and its value goes nowhere.
    Calculate("1+1");
    // pgHead is no edit, so the calculator starts from "" and plain keeps "42".
    form_->Calculator(form_->pgHead);
    EXPECT_EQ(*started_[1], "");
    EXPECT_EQ(plain->Text(), "42");
}

// A print backend that reads every page it is given, as a printer takes them, and keeps them; it has
// a printer and a preview window when told so, and "writes" a PDF as a small file.
class RecordingPrinting : public platform::PrintBackend {
  public:
    using Pages = std::vector<platform::PrintPage>;

    // Print always records the document. Preview succeeds only when windows is set, and the PDF
    // file is written only after every page was read without a stop.
    bool HasPrinter() override { return printer; }
    bool Print(const platform::PrintDocument& document) override { return Keep("print", document); }
    bool Preview(const platform::PrintDocument& document) override {
        return windows && Keep("preview", document);
    }
    bool WritePdf(const platform::PrintDocument& document, const std::string& path) override {
        return Keep("pdf", document) && platform::WriteFileAtomically(path, "%PDF-1.4");
    }

    bool printer = false;
    bool windows = false;
    std::vector<std::string> done;
    std::vector<Pages> documents;
    /// Called after each page read, with the number of pages read so far.
    std::function<void(int)> pageRead;

  private:
    // Rewinds the page source before reading, so a document already read can be read again.
    // pageRead may press Cancel mid-document, and the false return then reports the stop.
    bool Keep(const char* what, const platform::PrintDocument& document) {
        done.push_back(what);
        Pages& pages = documents.emplace_back();
        document.pages->Rewind();
        for (platform::PrintPage page; document.pages->NextPage(page);) {
            pages.push_back(page);
            if (pageRead) pageRead(static_cast<int>(pages.size()));
        }
        return !document.pages->Stopped();
    }
};

class PrintListTest : public SingleToolsTest {
  protected:
    // Installs the recorder and keeps the backend it replaced; the destructor puts that one back.
    // printing_ stays valid only while the recorder remains installed.
    PrintListTest() {
        auto owned = std::make_unique<RecordingPrinting>();
        printing_ = owned.get();
        previous_ = platform::SetPrintBackend(std::move(owned));
    }
    ~PrintListTest() override { platform::SetPrintBackend(std::move(previous_)); }

    /// The texts the pages write, page by page.
    static std::vector<std::vector<std::string>> Texts(const RecordingPrinting::Pages& document) {
        // Keeps only the operations that draw text, one list per page.
        std::vector<std::vector<std::string>> pages;
        for (const platform::PrintPage& page : document) {
            std::vector<std::string>& texts = pages.emplace_back();
            for (const platform::CanvasOperation& operation : page.operations)
                if (!operation.text.empty()) texts.push_back(operation.text);
        }
        return pages;
    }

    /// How many times the progress window was shown.
    int ProgressWindowsShown() {
        int shown = 0;
        for (const auto& event : ui().FormEvents())
            if (event.className == "TfrmShowStatus" && event.shown) ++shown;
        return shown;
    }

    RecordingPrinting* printing_;
    std::unique_ptr<platform::PrintBackend> previous_;
};

TEST_F(PrintListTest, TheWholeResultGoesOnNumberedPagesUnderTheGridsColumnTitles) {
    AddRows("9", 53);
    Start();
    printing_->printer = true;
    ASSERT_TRUE(form_->PrintResultList({}));
    ASSERT_EQ(printing_->done, std::vector<std::string>{"print"});
    const auto pages = Texts(printing_->documents[0]);
    ASSERT_GE(pages.size(), 2u);
    int rows = 0;
    for (const auto& texts : pages) {
        // Every page starts with the program name and shows the MR002 column title.
        EXPECT_EQ(texts.front(), form_->Broker->ProgramName()) << "the title heads every page";
        EXPECT_NE(std::find(texts.begin(), texts.end(), F("MR002")->DisplayLabel()), texts.end());
        rows += static_cast<int>(std::count_if(
            texts.begin(), texts.end(), [](const std::string& text) { return text.starts_with("N0"); }));
    }
    EXPECT_EQ(rows, 53) << "every row fetched and printed once";
    const std::string count = std::to_string(pages.size());
    // The last text on the last page is the page count, for example page 3 of 3.
    EXPECT_EQ(pages.back().back(), "第"_gb + count + "页/共"_gb + count + "页"_gb);
}

TEST_F(PrintListTest, WithoutAPrinterOrAPreviewTheListBecomesAPdfFile) {
    Start();
    ui().AnswerNextDialog(platform::mrYes);
    // With no printer and no preview window, both calls write a PDF. Yes opens the first one, and
    // No leaves the second unopened, so there is one shell request.
    ASSERT_TRUE(form_->PrintResultList({}));
    form_->PreviewMode = true;
    ui().AnswerNextDialog(platform::mrNo);
    ASSERT_TRUE(form_->PrintResultList({}));
    EXPECT_EQ(printing_->done, (std::vector<std::string>{"pdf", "pdf"}));
    const std::string folder = demo_.Folder() + "/client/c_data/QV/";
    ASSERT_EQ(ui().ShellRequests().size(), 1u);
    EXPECT_THAT(ui().ShellRequests()[0], ::testing::StartsWith("open " + folder + "PTCI08_"));
    EXPECT_THAT(ui().ShellRequests()[0], ::testing::EndsWith(".pdf"));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), ".pdf") << "no temporary file left";

    printing_->windows = true;
    ASSERT_TRUE(form_->PrintResultList({}));
    EXPECT_EQ(printing_->done.back(), "preview");
}

TEST_F(PrintListTest, APdfThatCannotBeWrittenIsToldWithTheReasonAsTheExportsTellIt) {
    Start();
    // Simulated file faults with ENOSPC are switched on around the call and switched off again
    // with (0, 0).
    platform::SimulateFileFaults(0, ENOSPC);
    const bool printed = form_->PrintResultList({});
    platform::SimulateFileFaults(0, 0);
    EXPECT_FALSE(printed);
    ASSERT_FALSE(ui().Dialogs().empty());
    const platform::MessageDialog& told = ui().Dialogs().back().dialog;
    EXPECT_EQ(told.type, platform::mtWarning);
    EXPECT_THAT(told.text, ::testing::StartsWith("输出 PDF 文档 "_gb));
    // The warning must carry the disk-full reason, and the folder must stay empty.
    EXPECT_THAT(told.text, ::testing::HasSubstr(".pdf 失败!\r磁盘空间不足。"_gb));
    EXPECT_TRUE(std::filesystem::is_empty(demo_.Folder() + "/client/c_data/QV/")) << "nothing half written";
}

TEST_F(PrintListTest, TheSelectedRowsMakeOneList) {
    Start();
    platform::TwwClientDataSet& main = *form_->MainDataSet();
    main.SetRecNo(5);
    const std::string fifth = form_->CurrentRowKey();
    const std::string code = F("MR002")->AsString();
    main.First();
    printing_->printer = true;
    // Passing the fifth row's key prints only that row on one page, and the current row is
    // restored afterwards.
    ASSERT_TRUE(form_->PrintResultList({fifth}));
    const auto pages = Texts(printing_->documents.at(0));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(std::find(pages[0].begin(), pages[0].end(), code), pages[0].end());
    EXPECT_EQ(main.RecNo(), 1) << "back on the row the user was on";
}

TEST_F(PrintListTest, ALongPrintShowsItsProgressAndCancelStopsItWithNothingWritten) {
    // 300 rows give at least four pages, with one progress window for the full print.
    AddRows("9", 300);
    Start();
    // Printed in full: the window came and went.
    printing_->printer = true;
    ASSERT_TRUE(form_->PrintResultList({}));
    EXPECT_EQ(ProgressWindowsShown(), 1);
    const size_t pages = printing_->documents.at(0).size();
    ASSERT_GE(pages, 4u);

    // Cancel pressed while the second page is laid out: no more pages, no PDF, nothing told.
    const auto cancelAfterFirstPage = [](int read) {
        // Acts only after the first page: it finds any open progress window among the screen's
        // forms and presses its Cancel.
        if (read != 1) return;
        for (int i = 0; i < platform::Screen().FormCount(); ++i)
            if (auto* status = dynamic_cast<TfrmShowStatus*>(platform::Screen().Forms(i)))
                platform::ClickControl(*status->btnCancel);
    };
    printing_->pageRead = cancelAfterFirstPage;
    const size_t dialogs = ui().Dialogs().size();
    const int row = form_->MainDataSet()->RecNo();
    // The cancelled print returns false, reads fewer pages, shows no dialog and restores the row.
    EXPECT_FALSE(form_->PrintResultList({}));
    EXPECT_EQ(printing_->done, (std::vector<std::string>{"print", "print"}));
    EXPECT_LT(printing_->documents.at(1).size(), pages);
    EXPECT_EQ(ui().Dialogs().size(), dialogs) << "a cancelled print is no failure";
    EXPECT_EQ(form_->MainDataSet()->RecNo(), row) << "back on the row the user was on";

    // The same for the PDF a print without a printer writes.
    printing_->printer = false;
    EXPECT_FALSE(form_->PrintResultList({}));
    EXPECT_EQ(printing_->done.back(), "pdf");
    const std::string folder = demo_.Folder() + "/client/c_data/QV/";
    // The folder may not exist at all; if it does, it must be empty. The progress window was shown
    // once for each of the three print calls.
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder)) << "no file";
    EXPECT_EQ(ProgressWindowsShown(), 3);
}

}  // namespace
}  // namespace framework::testing
