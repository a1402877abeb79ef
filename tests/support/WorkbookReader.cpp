/*
 * Reads a spreadsheet by running an external Python script through popen and parsing its
 * tab-separated output into ReadWorkbook, ReadSheet and ReadCell values. Each output line starts
 * with a tag: "sheet" opens a new sheet, and the cell, width, frozen and filter lines after it
 * apply to the latest sheet. A non-zero exit status, or any line whose tag and field count match
 * no case, fails the whole read and puts the output or the line in error.
 */
#include "tests/support/WorkbookReader.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

namespace testsupport {
namespace {

// Splits on unescaped tabs and undoes backslash escapes: \t, \n and \r become control characters,
// and any other escaped character stands for itself, so "a<TAB>b\tc" gives {"a", "b<TAB>c"}. A
// lone trailing backslash is kept, and an empty line gives one empty part.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            parts.push_back(part);
            part.clear();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            part += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Wraps text in single quotes for the shell; each embedded quote becomes '\'' (close the quote, an
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

const ReadCell* ReadSheet::At(int row, int column) const {
    const auto found = cells.find({row, column});
    return found == cells.end() ? nullptr : &found->second;
}

std::string ReadSheet::Value(int row, int column) const {
    const ReadCell* cell = At(row, column);
    return cell ? cell->value : std::string();
}

int ReadSheet::LastRow() const {
    int last = 0;
    for (const auto& [position, cell] : cells) last = std::max(last, position.first);
    return last;
}

std::optional<ReadWorkbook> ReadWorkbookFile(const std::string& path, std::string* error) {
    const std::string command =
        QVR_READER_PYTHON " " + Quoted(QVR_READER_SCRIPT) + " " + Quoted(path) + " 2>&1";
    // pclose is the deleter, so an early return still reaps the child; 2>&1 folds the script's
    // error messages into the output kept for error.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, got);
    // release() hands the stream over before the explicit pclose, so the deleter does not close it
    // a second time; the status is zero only on a clean exit.
    const int status = ::pclose(pipe.release());
    if (status != 0) {
        if (error) *error = output;
        return std::nullopt;
    }
    ReadWorkbook book;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> parts = SplitTabs(line);
        // SplitTabs always returns at least one part, so parts[0] exists even for an empty line,
        // which then falls to the error branch.
        if (parts[0] == "sheet" && parts.size() == 2) {
            book.sheets.emplace_back().name = parts[1];
        } else if (parts[0] == "cell" && parts.size() == 13 && !book.sheets.empty() && !parts[3].empty()) {
            const ReadCell cell{parts[3][0],     parts[4], parts[5],         parts[6],  parts[7] == "1",
                                parts[8] == "1", parts[9], parts[10] == "1", parts[11], parts[12]};
            // Row and column form the key, so a repeated position overwrites the earlier cell.
            book.sheets.back().cells[{std::stoi(parts[1]), std::stoi(parts[2])}] = cell;
        } else if (parts[0] == "width" && parts.size() == 3 && !book.sheets.empty()) {
            book.sheets.back().widths[std::stoi(parts[1])] = std::stod(parts[2]);
        } else if (parts[0] == "frozen" && parts.size() == 3 && !book.sheets.empty()) {
            book.sheets.back().frozenRows = std::stoi(parts[1]);
            book.sheets.back().frozenColumns = std::stoi(parts[2]);
        } else if (parts[0] == "filter" && parts.size() == 2 && !book.sheets.empty()) {
            book.sheets.back().autoFilter = parts[1];
        } else {
            if (error) *error = "unexpected reader output: " + line;
            return std::nullopt;
        }
    }
    return book;
}

}  // namespace testsupport
