// The engine's application, its workbooks and their sheets.
#include "platform/spreadsheet/SpreadsheetEngine.h"

#include "platform/automation/ProgIdFactory.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/spreadsheet/ExcelObjects_p.h"
#include "platform/vcl/Shell.h"

#include <algorithm>
#include <cmath>

namespace platform::spreadsheet {
namespace {

// A 1-based whole number of an index.
int64_t Position(const Variant& value, std::string_view what) {
    // Callers mostly pass whole numbers, which need no conversion.
    if (value.Type() == varInteger) {
        // A whole-number Variant skips the floating-point path; any value below 1, zero and
        // negatives included, is rejected as an index here just as it is below.
        const int32_t whole = value.AsInteger();
        if (whole < 1) throw EOleError("Invalid " + std::string(what) + " index");
        return whole;
    }
    // A value that is neither numeric nor a string counts as 0 and so fails the check below;
    // otherwise AsFloat gives the number, and a fraction such as 2.5 fails the whole-number test.
    const double number = value.IsNumeric() || value.IsString() ? value.AsFloat() : 0;
    if (number < 1 || number != std::floor(number))
        throw EOleError("Invalid " + std::string(what) + " index");
    // The cast is exact because the number is whole; each caller compares the result against its
    // own upper bound.
    return static_cast<int64_t>(number);
}

// A whole column of a sheet: its width.
class ColumnObject : public Dispatch {
  public:
    // The column keeps the workbook alive through the shared pointer; column_ is 0-based, so
    // column A is 0.
    ColumnObject(std::shared_ptr<XlsxBook> book, int sheet, uint16_t column)
        : book_(std::move(book)), sheet_(sheet), column_(column) {}

    std::string ClassName() const override { return "Range"; }

    // Calls fall through to the property getter, so a member invoked as a method reads the same
    // value.
    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant>) override {
        // A column nobody sized has the width of the default font's 8.43 characters.
        if (IsMember(name, "ColumnWidth")) return book_->ColumnWidth(sheet_, column_).value_or(8.43);
        // Reported 1-based: column_ 0 answers 1.
        if (IsMember(name, "Column")) return static_cast<int32_t>(column_) + 1;
        RaiseMemberNotSupported("Property", name);
    }

    // ColumnWidth is the only writable member; the new width goes to XlsxBook as AsFloat gives it.
    void PutProperty(std::string_view name, const Variant& value, std::span<Variant>) override {
        if (!IsMember(name, "ColumnWidth")) RaiseMemberNotSupported("Property", name);
        book_->SetColumnWidth(sheet_, column_, value.AsFloat());
    }

  private:
    std::shared_ptr<XlsxBook> book_;
    int sheet_;
    uint16_t column_;
};

// The cells between two corners: what a filter is put on.
class AreaObject : public Dispatch {
  public:
    AreaObject(std::shared_ptr<XlsxBook> book, int sheet, CellPosition first, CellPosition last)
        : book_(std::move(book)), sheet_(sheet), first_(first), last_(last) {}

    std::string ClassName() const override { return "Range"; }

    // AreaObject keeps its corners already ordered, first_ top-left and last_ bottom-right, as
    // WorksheetObject builds them.
    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        // As on the heading row of a list: buttons on its cells filter the rows below.
        if (IsMember(name, "AutoFilter") && args.empty()) {
            // The heading is the first corner's row, spanning first_.column to last_.column;
            // XlsxBook decides how far down the filter reaches.
            book_->SetAutoFilter(sheet_, first_.row, first_.column, last_.column);
            return true;
        }
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant>) override {
        if (IsMember(name, "Row")) return static_cast<int32_t>(first_.row) + 1;
        if (IsMember(name, "Column")) return static_cast<int32_t>(first_.column) + 1;
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant&, std::span<Variant>) override {
        RaiseMemberNotSupported("Property", name);
    }

  private:
    std::shared_ptr<XlsxBook> book_;
    int sheet_;
    CellPosition first_;
    CellPosition last_;
};

// The cell a Range argument stands for: one of this sheet's cells, or its 1-based (row, column).
CellPosition CornerOf(const Variant& value, const XlsxBook& book) {
    // Only a CellObject whose reference points at this same XlsxBook gives a corner; a cell of
    // another workbook, or any other value, ends at the throw below.
    if (value.IsDispatch())
        if (const auto* cell = dynamic_cast<const CellObject*>(value.AsDispatch().get());
            cell && cell->Ref().book.get() == &book)
            return {cell->Ref().row, cell->Ref().column};
    throw EOleError("Method 'Range' of object '_Worksheet' failed");
}

// A sheet of a workbook addressed by its 0-based index; range_ is handed to CellObjectFor with
// every Cells read.
class WorksheetObject : public Dispatch {
  public:
    WorksheetObject(std::shared_ptr<XlsxBook> book, int sheet) : book_(std::move(book)), sheet_(sheet) {}

    std::string ClassName() const override { return "Worksheet"; }

    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant> index) override {
        if (IsMember(name, "Name")) return Variant(Utf8ToWide(book_->SheetName(sheet_)));
        if (IsMember(name, "Cells")) {
            // CellOf has already turned the 1-based arguments into a 0-based position, which is
            // what MakeRange receives.
            const CellPosition cell = CellOf(index);
            return Variant(CellObjectFor(range_, cell, [&] {
                return MakeRange({book_, sheet_, cell.row, cell.column});
            }));
        }
        // sheet_ is 0-based, so the first sheet answers 1.
        if (IsMember(name, "Index")) return sheet_ + 1;
        if (IsMember(name, "Columns") && index.size() == 1) {
            const int64_t column = Position(index[0], "column");
            // Position has ensured column ≥ 1, so this keeps column - 1 at most kMaxColumn before
            // the narrowing cast.
            if (column > XlsxBook::kMaxColumn + 1) throw EOleError("Invalid column index");
            return Variant(std::make_shared<ColumnObject>(book_, sheet_, static_cast<uint16_t>(column - 1)));
        }
        if (IsMember(name, "Range") && index.size() == 2) {
            const CellPosition first = CornerOf(index[0], *book_);
            const CellPosition last = CornerOf(index[1], *book_);
            // The corners are ordered per axis, so Range(B5, A1) gives first (row 0, column 0) and
            // last (row 4, column 1), the same area as Range(A1, B5).
            return Variant(std::make_shared<AreaObject>(
                book_, sheet_,
                CellPosition{std::min(first.row, last.row), std::min(first.column, last.column)},
                CellPosition{std::max(first.row, last.row), std::max(first.column, last.column)}));
        }
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant& value, std::span<Variant> index) override {
        if (IsMember(name, "Name")) {
            book_->SetSheetName(sheet_, Utf8Of(value));
        } else if (IsMember(name, "Cells")) {
            const CellPosition cell = CellOf(index);
            // The conversion sees the target cell's current style, which is how a cell formatted
            // "@" keeps number-like text as text.
            Cell& target = book_->CellAt(sheet_, cell.row, cell.column);
            XlsxBook::PutValue(target, CellValueOf(value, book_->Styles().Style(target.style)));
        } else {
            RaiseMemberNotSupported("Property", name);
        }
    }

  private:
    std::shared_ptr<XlsxBook> book_;
    int sheet_;
    CellObjectPtr range_;
};

// Holds the engine state as well as the book, so that Close can take the book out of the engine's
// list.
class WorkbookObject : public Dispatch {
  public:
    WorkbookObject(std::shared_ptr<EngineState> engine, std::shared_ptr<XlsxBook> book)
        : engine_(std::move(engine)), book_(std::move(book)) {}

    std::string ClassName() const override { return "Workbook"; }

    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        if (IsMember(name, "SaveAs")) {
            // The file name must be a string in the first argument.
            if (args.empty() || !args[0].IsString()) throw EOleError("SaveAs needs a file name");
            book_->Save(args[0].AsString());
            return {};
        }
        if (IsMember(name, "Close")) {
            // Removes every entry sharing this book; the book itself lives on while this object or
            // its sheets still hold it.
            std::erase(engine_->books, book_);
            return {};
        }
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant> index) override {
        // The active sheet is always the first one, index 0.
        if (IsMember(name, "ActiveSheet")) return Variant(MakeWorksheet(book_, 0));
        if (IsMember(name, "Worksheets") || IsMember(name, "Sheets")) {
            if (index.empty()) RaiseMemberNotSupported("Property", name);
            const int64_t sheet = Position(index[0], "sheet");
            // With three sheets, Worksheets(3) gives index 2 and Worksheets(4) throws.
            if (sheet > book_->SheetCount()) throw EOleError("Invalid sheet index");
            return Variant(MakeWorksheet(book_, static_cast<int>(sheet - 1)));
        }
        if (IsMember(name, "Saved")) return book_->Saved();
        if (IsMember(name, "FullName")) return Variant(book_->SavedPath());
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant&, std::span<Variant>) override {
        RaiseMemberNotSupported("Property", name);
    }

  private:
    std::shared_ptr<EngineState> engine_;
    std::shared_ptr<XlsxBook> book_;
};

// Each call that returns a workbook wraps the engine's shared book in a new WorkbookObject.
class WorkbooksObject : public Dispatch {
  public:
    explicit WorkbooksObject(std::shared_ptr<EngineState> engine) : engine_(std::move(engine)) {}

    std::string ClassName() const override { return "Workbooks"; }

    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        if (IsMember(name, "Add")) {
            // The new book gets the count last set through SheetsInNewWorkbook; appending it makes
            // it the active workbook, which is always the last in the list.
            auto book = std::make_shared<XlsxBook>(engine_->sheetsInNewWorkbook);
            engine_->books.push_back(book);
            return Variant(std::make_shared<WorkbookObject>(engine_, std::move(book)));
        }
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant> index) override {
        if (IsMember(name, "Count")) return static_cast<int32_t>(engine_->books.size());
        if (IsMember(name, "Item") && !index.empty()) {
            const int64_t book = Position(index[0], "workbook");
            // With two books, Item(2) gives books[1] and Item(3) throws.
            if (book > static_cast<int64_t>(engine_->books.size())) throw EOleError("Invalid workbook index");
            return Variant(
                std::make_shared<WorkbookObject>(engine_, engine_->books[static_cast<size_t>(book - 1)]));
        }
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant&, std::span<Variant>) override {
        RaiseMemberNotSupported("Property", name);
    }

  private:
    std::shared_ptr<EngineState> engine_;
};

// The window of the active sheet: its split and whether the panes above and left of it are frozen.
class WindowObject : public Dispatch {
  public:
    // The split and freeze state live in EngineState, not in this object, so every window object
    // of the engine shares them.
    explicit WindowObject(std::shared_ptr<EngineState> engine) : engine_(std::move(engine)) {}

    std::string ClassName() const override { return "Window"; }

    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant>) override {
        if (IsMember(name, "SplitRow")) return static_cast<int32_t>(engine_->splitRow);
        if (IsMember(name, "SplitColumn")) return static_cast<int32_t>(engine_->splitColumn);
        if (IsMember(name, "FreezePanes")) return engine_->frozen;
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant& value, std::span<Variant>) override {
        if (IsMember(name, "SplitRow") || IsMember(name, "SplitColumn")) {
            // Negative splits are rejected; the conditional picks which field the new value lands
            // in.
            const int32_t at = value.AsInteger();
            if (at < 0) throw EOleError("Unable to set the " + std::string(name) + " property");
            (IsMember(name, "SplitRow") ? engine_->splitRow : engine_->splitColumn) =
                static_cast<uint32_t>(at);
        } else if (IsMember(name, "FreezePanes")) {
            engine_->frozen = value.AsBoolean();
        } else {
            RaiseMemberNotSupported("Property", name);
            return;
        }
        // Each successful write re-applies the freeze to the active workbook's first sheet, so
        // changing SplitRow while frozen moves the frozen split; with no workbook, the field has
        // already changed when this throws.
        if (engine_->books.empty()) throw EOleError("There is no active window");
        XlsxBook& book = *engine_->books.back();
        // splitColumn is clamped to kMaxColumn before it narrows to uint16_t; unfreezing passes a
        // zero split.
        if (engine_->frozen)
            book.FreezePanes(
                0, engine_->splitRow,
                static_cast<uint16_t>(std::min<uint32_t>(engine_->splitColumn, XlsxBook::kMaxColumn)));
        else
            book.FreezePanes(0, 0, 0);
    }

  private:
    std::shared_ptr<EngineState> engine_;
};

// Owns the EngineState that every workbook, window and workbooks object made from it shares.
class ApplicationObject : public Dispatch {
  public:
    ApplicationObject() : engine_(std::make_shared<EngineState>()) {}

    std::string ClassName() const override { return "Application"; }

    Variant Invoke(std::string_view name, std::span<Variant> args) override {
        if (IsMember(name, "Quit")) {
            // Quit releases all workbooks, saved or not, and hides the engine; the application
            // object itself stays usable.
            engine_->books.clear();
            engine_->visible = false;
            return {};
        }
        return GetProperty(name, args);
    }

    Variant GetProperty(std::string_view name, std::span<Variant>) override {
        if (IsMember(name, "Visible")) return engine_->visible;
        if (IsMember(name, "SheetsInNewWorkbook")) return engine_->sheetsInNewWorkbook;
        if (IsMember(name, "Workbooks")) return Variant(std::make_shared<WorkbooksObject>(engine_));
        if (IsMember(name, "ActiveWorkbook")) {
            // The active members answer an empty Variant while no workbook exists.
            if (engine_->books.empty()) return {};
            return Variant(std::make_shared<WorkbookObject>(engine_, engine_->books.back()));
        }
        if (IsMember(name, "ActiveSheet")) {
            if (engine_->books.empty()) return {};
            return Variant(MakeWorksheet(engine_->books.back(), 0));
        }
        if (IsMember(name, "ActiveWindow")) {
            if (engine_->books.empty()) return {};
            return Variant(std::make_shared<WindowObject>(engine_));
        }
        RaiseMemberNotSupported("Property", name);
    }

    void PutProperty(std::string_view name, const Variant& value, std::span<Variant>) override {
        if (IsMember(name, "Visible")) {
            SetVisible(value.AsBoolean());
        } else if (IsMember(name, "SheetsInNewWorkbook")) {
            const int32_t count = value.AsInteger();
            // Accepts 1 to 255; anything else leaves the current count unchanged.
            if (count < 1 || count > 255) throw EOleError("Unable to set the SheetsInNewWorkbook property");
            engine_->sheetsInNewWorkbook = count;
        } else {
            RaiseMemberNotSupported("Property", name);
        }
    }

  private:
    // Showing the engine shows its work: the workbook last saved opens in the desktop's program.
    void SetVisible(bool visible) {
        // The flag is stored first, so a failed open below still leaves Visible true.
        engine_->visible = visible;
        // Only showing acts, and only when the last workbook has been saved, since the desktop
        // program opens the saved file.
        if (!visible || engine_->books.empty() || !engine_->books.back()->Saved()) return;
        const std::string& path = engine_->books.back()->SavedPath();
        if (!ShellOpen(path, "open"))
            throw EOleError("Cannot open " + path + " in the desktop's spreadsheet program");
    }

    std::shared_ptr<EngineState> engine_;
};

}  // namespace

// Exactly two indices are required; each must be a whole number of at least 1.
CellPosition CellOf(std::span<Variant> index) {
    if (index.size() != 2) throw EOleError("Cells takes a row and a column");
    const int64_t row = Position(index[0], "row");
    const int64_t column = Position(index[1], "column");
    // The 1-based limits are one above the 0-based maxima, so Cells(1, 1) becomes (0, 0) and the
    // largest accepted pair maps to (kMaxRow, kMaxColumn).
    if (row > XlsxBook::kMaxRow + 1 || column > XlsxBook::kMaxColumn + 1)
        throw EOleError("Cells(" + std::to_string(row) + ", " + std::to_string(column) +
                        ") lies outside the sheet");
    return {static_cast<uint32_t>(row - 1), static_cast<uint16_t>(column - 1)};
}

DispatchPtr MakeWorksheet(std::shared_ptr<XlsxBook> book, int sheet) {
    return std::make_shared<WorksheetObject>(std::move(book), sheet);
}

// Each call makes a separate application with its own EngineState, so two applications share no
// workbooks.
DispatchPtr CreateSpreadsheetApplication() {
    return std::make_shared<ApplicationObject>();
}

void RegisterSpreadsheetEngine() {
    // The factory makes a fresh application for every object created under the ProgID.
    RegisterProgId(kExcelProgId, [] { return CreateSpreadsheetApplication(); });
}

}  // namespace platform::spreadsheet
