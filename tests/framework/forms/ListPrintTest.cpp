// The printed list as the Qt view writes it to PDF, read back by poppler (pdftotext -bbox): where each
// word of the page lies, so the layout is checked as a reader of the paper sees it.
#include "framework/forms/ListPrint.h"

#include "platform/core/DesignText.h"
#include "platform/qt/QtPrinting.h"
#include "platform/vcl/Charsets.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Printing.h"
#include "tests/platform/vcl/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

namespace framework::testing {
namespace {

using namespace platform::literals;

struct Word {
    double xMin;
    double yMin;
    double xMax;
    std::string text;  ///< UTF-8
};

struct PdfPage {
    double width = 0;
    std::vector<Word> words;
};

std::string Unescaped(std::string text) {
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), character);
    }
    return text;
}

// The pages of a PDF file with their words, as poppler places them (points from the top left).
std::vector<PdfPage> PdfWords(const std::string& path) {
    const std::string command = std::string(QVR_PDFTOTEXT) + " -bbox '" + path + "' - 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, got);
    static const std::regex page(R"re(<page width="([0-9.]+)")re");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<PdfPage> pages;
    std::smatch match;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, match, page))
            pages.push_back({std::stod(match[1]), {}});
        else if (std::regex_search(line, match, word) && !pages.empty())
            pages.back().words.push_back(
                {std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), Unescaped(match[4])});
    }
    return pages;
}

const Word* Find(const PdfPage& page, std::string_view text) {
    const auto found = std::find_if(page.words.begin(), page.words.end(),
                                    [text](const Word& word) { return word.text == text; });
    return found == page.words.end() ? nullptr : &*found;
}

class ListPrintTest : public HeadlessTest {
  protected:
    ListPrintTest() : previous_(platform::InstallQtPrinting(false)) {}
    ~ListPrintTest() override { platform::SetPrintBackend(std::move(previous_)); }

    /// The list written as PDF beside the test program (to be looked at) and read back, page by page.
    std::vector<PdfPage> PrintedPages(const std::vector<ListColumn>& columns,
                                      const std::vector<std::vector<std::string>>& rows,
                                      const std::string& name) {
        platform::TFont font;
        font.SetName("宋体"_gb);
        font.SetCharset(platform::GB2312_CHARSET);
        const ListHeading heading{"交易对象分类"_gb, "演示公司"_gb, "2024-01-31", "第%d页/共%d页"_gb};
        const std::string path = std::string(QVR_ARTEFACT_DIR) + "/" + name + ".pdf";
        EXPECT_TRUE(platform::CurrentPrintBackend().WritePdf(LayOutList(heading, columns, rows, font), path));
        return PdfWords(path);
    }
    /// The same for a list of one page.
    PdfPage Printed(const std::vector<ListColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                    const std::string& name) {
        std::vector<PdfPage> pages = PrintedPages(columns, rows, name);
        EXPECT_EQ(pages.size(), 1u);
        return pages.empty() ? PdfPage{} : pages[0];
    }

    std::unique_ptr<platform::PrintBackend> previous_;
};

// Half an inch of margin each side.
constexpr double kMargin = 36;
constexpr double kTolerance = 1.5;

TEST_F(ListPrintTest, TheColumnsFillTheLandscapePageAndALongTextEndsWithAnEllipsisInsideItsColumn) {
    // Wider than a portrait page: landscape, where the grid's 760 pixels are less than the page holds.
    const std::vector<ListColumn> columns{{"编号"_gb, 80, platform::taLeftJustify},
                                          {"简称"_gb, 120, platform::taLeftJustify},
                                          {"备注"_gb, 400, platform::taLeftJustify},
                                          {"标记"_gb, 60, platform::taLeftJustify},
                                          {"金额"_gb, 100, platform::taRightJustify}};
    std::string remark;
    for (int i = 0; i < 12; ++i) remark += "门店促销活动，"_gb;
    const PdfPage page = Printed(columns, {{"A01", "直销"_gb, remark, "Z9", "1,234.50"}}, "list-landscape");
    ASSERT_EQ(page.width, 842);

    for (const Word& word : page.words) {
        EXPECT_GE(word.xMin, kMargin - kTolerance) << word.text;
        EXPECT_LE(word.xMax, page.width - kMargin + kTolerance) << word.text;
    }
    // The last column, its numbers right-aligned, ends at the right margin: the page is used.
    const Word* amount = Find(page, "1,234.50");
    ASSERT_NE(amount, nullptr);
    EXPECT_GE(amount->xMax, page.width - kMargin - 10);

    // The remark stops before the next column, at a whole character, with an ellipsis.
    const Word* next = Find(page, "Z9");
    ASSERT_NE(next, nullptr);
    const auto cut = std::find_if(page.words.begin(), page.words.end(),
                                  [](const Word& word) { return word.text.starts_with("门店促销活动"); });
    ASSERT_NE(cut, page.words.end());
    EXPECT_LT(cut->xMax, next->xMin);
    EXPECT_TRUE(cut->text.ends_with("…")) << cut->text;
    EXPECT_GT(cut->text.size(), std::string("门店促销活动，门店促销活动，…").size())
        << "the column's room is used";
}

TEST_F(ListPrintTest, LineBreaksAndTabsPrintAsBlanksAndTheTextStaysWhole) {
    const std::vector<ListColumn> columns{{"编号"_gb, 60, platform::taLeftJustify},
                                          {"备注"_gb, 300, platform::taLeftJustify},
                                          {"金额"_gb, 80, platform::taRightJustify}};
    const PdfPage page = Printed(columns, {{"A02", "first\r\nsecond\tthird end", "7.00"}}, "list-controls");
    ASSERT_EQ(page.width, 595) << "narrow enough for a portrait page";
    const Word* first = Find(page, "first");
    ASSERT_NE(first, nullptr);
    for (const char* text : {"second", "third", "end"}) {
        const Word* word = Find(page, text);
        ASSERT_NE(word, nullptr) << text << " is printed";
        EXPECT_NEAR(word->yMin, first->yMin, 1) << text << " on the same line";
        EXPECT_GT(word->xMin, first->xMax) << text;
    }
    // A list narrower than the page is widened to it.
    const Word* amount = Find(page, "7.00");
    ASSERT_NE(amount, nullptr);
    EXPECT_GE(amount->xMax, page.width - kMargin - 10);
}

TEST_F(ListPrintTest, ALongListFillsEveryPageButTheLastAndEachFootCountsThePages) {
    const std::vector<ListColumn> columns{{"编号"_gb, 80, platform::taLeftJustify},
                                          {"简称"_gb, 200, platform::taLeftJustify},
                                          {"金额"_gb, 100, platform::taRightJustify}};
    std::vector<std::vector<std::string>> rows;
    char code[8];
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(code, sizeof code, "R%04d", i);
        rows.push_back({code, "分类"_gb + code, std::to_string(i) + ".00"});
    }
    const std::vector<PdfPage> pages = PrintedPages(columns, rows, "list-long");
    // A portrait page holds 55 rows below its heading.
    constexpr int kRowsPerPage = 55;
    ASSERT_EQ(pages.size(), 19u);
    std::vector<int> pageOfRow(rows.size(), -1);
    for (size_t page = 0; page < pages.size(); ++page) {
        EXPECT_NE(Find(pages[page], "交易对象分类"), nullptr) << "the title heads page " << page + 1;
        EXPECT_NE(Find(pages[page], "第" + std::to_string(page + 1) + "页/共19页"), nullptr) << page + 1;
        for (const Word& word : pages[page].words)
            if (word.text.size() == 5 && word.text.starts_with("R")) {
                const int row = std::stoi(word.text.substr(1));
                EXPECT_EQ(pageOfRow[static_cast<size_t>(row)], -1) << word.text << " printed once";
                pageOfRow[static_cast<size_t>(row)] = static_cast<int>(page);
            }
    }
    for (size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(pageOfRow[row], static_cast<int>(row) / kRowsPerPage) << "row " << row;
    EXPECT_NE(Find(pages.back(), "999.00"), nullptr) << "the last row's amount";
}

}  // namespace
}  // namespace framework::testing
