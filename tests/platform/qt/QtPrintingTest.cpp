// The Qt view's printing: PDF files read back by poppler's pdftotext, and what a run without windows
// offers.
#include "QtViewFixture.h"
#include "platform/core/DesignText.h"
#include "platform/qt/QtPrinting.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Printing.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace platform;
using namespace platform::literals;

namespace {

using QtPrintingTest = QtViewTest;

// The text of a PDF file as poppler reads it, pages separated by form feeds.
std::string PdfText(const std::string& path) {
    // The path is single-quoted for the shell. With -layout, pdftotext keeps the page layout, "-"
    // sends the text to stdout, and 2>&1 merges poppler's errors into the returned text, where the
    // failure messages show them.
    const std::string command = std::string(QVR_PDFTOTEXT) + " -layout '" + path + "' - 2>&1";
    // pclose closes the pipe on every return path. A failed popen leaves the pipe null, and the
    // function then returns empty text.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, got);
    return text;
}

// The page holds GB-encoded text in a 12-pixel GB2312 font at (72,72) and a horizontal line under
// it. It returns the canvas's recorded operations rather than pixels.
PrintPage PageWith(const std::string& text) {
    TCanvas canvas;
    canvas.Font()->SetName("宋体"_gb);
    canvas.Font()->SetCharset(GB2312_CHARSET);
    canvas.Font()->SetHeight(-12);
    canvas.TextOut(72, 72, text);
    canvas.MoveTo(72, 100);
    canvas.LineTo(500, 100);
    return {canvas.Operations()};
}

TEST_F(QtPrintingTest, WithoutWindowsThereIsNoPrinterNorPreviewButAPdf) {
    const auto previous = InstallQtPrinting(false);
    PrintBackend& printing = CurrentPrintBackend();
    PrintDocument document;
    document.title = "分类"_gb;
    document.charset = GB2312_CHARSET;
    document.pages = LaidOutPages({PageWith("交易对象分类"_gb), PageWith("Page two")});
    EXPECT_FALSE(printing.HasPrinter());
    EXPECT_FALSE(printing.Preview(document));
    EXPECT_FALSE(printing.Print(document));

    testsupport::TempDir dir;
    // WritePdf must succeed even without a printer; the file is then checked through pdftotext,
    // where a form feed separates the two pages.
    ASSERT_TRUE(printing.WritePdf(document, dir.file("list.pdf")));
    const std::string text = PdfText(dir.file("list.pdf"));
    EXPECT_NE(text.find("交易对象分类"), std::string::npos) << text;
    const size_t pageBreak = text.find('\f');
    ASSERT_NE(pageBreak, std::string::npos) << "two pages";
    EXPECT_NE(text.find("Page two", pageBreak), std::string::npos);
    // A path inside a folder that does not exist must fail; no folder is created.
    EXPECT_FALSE(printing.WritePdf(document, dir.file("missing/list.pdf")));
    SetPrintBackend(nullptr);
}

// Pages laid out one by one that stop after the first, as a cancelled print does.
class StoppingPages : public PageSource {
  public:
    void Rewind() override { laidOut = 0; }
    // The first call yields "Page 1" and sets laidOut to 1. Every later call returns false, and
    // Stopped then reports true, which the backend treats as a cancel.
    bool NextPage(PrintPage& page) override {
        if (laidOut == 1) return false;
        page = PageWith("Page " + std::to_string(++laidOut));
        return true;
    }
    bool Stopped() const override { return laidOut == 1; }
    int laidOut = 0;
};

TEST_F(QtPrintingTest, APdfWhoseLayoutStopsIsNotWrittenAtAll) {
    const auto previous = InstallQtPrinting(false);
    PrintDocument document;
    auto pages = std::make_shared<StoppingPages>();
    document.pages = pages;
    testsupport::TempDir dir;
    const std::string path = dir.file("list.pdf");
    // errno is cleared, so ECANCELED afterwards can only come from WritePdf.
    errno = 0;
    EXPECT_FALSE(CurrentPrintBackend().WritePdf(document, path));
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_EQ(pages->laidOut, 1);
    // The directory must be empty: neither the PDF nor any temporary file of it is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file, nor its temporary";
    SetPrintBackend(nullptr);
}

}  // namespace
