// ".xls" (BIFF8) through FreeXL: texts come as UTF-8, dates as ISO texts, which are turned back into
// serial days so that every reader gives dates alike. FreeXL passes over formula and Boolean cells;
// their values come from a scan of the workbook's records of our own (BiffValues_p.h).
#include "platform/core/DateTime.h"
#include "platform/core/DesignText.h"
#include "platform/core/FileIo.h"
#include "platform/spreadsheet/BiffValues_p.h"
#include "platform/spreadsheet/SheetReaders_p.h"

#include <freexl.h>

#include <cstdio>

namespace platform::spreadsheet {
namespace {

using namespace platform::literals;

// The file is read twice: its bytes are loaded whole for the damage check and the formula and
// Boolean scan, while FreeXL opens the path itself to give the other cells.
class XlsReader : public WorkbookReader {
  public:
    explicit XlsReader(const std::string& path) {
        // A file that cannot be read whole within kMaxWorkbookBytes is reported as damaged.
        const std::optional<std::string> bytes = ReadWholeFile(path, kMaxWorkbookBytes);
        if (!bytes) throw EWorkbookRead("Excel 97-2003 工作簿已损坏："_gb + path);
        if (const std::string damage = WorkbookStreamDamage(*bytes); !damage.empty())
            throw EWorkbookRead("Excel 97-2003 工作簿已损坏（"_gb + damage + "）："_gb + path);
        const void* opened = nullptr;
        const int status = freexl_open(path.c_str(), &opened);
        // Held before anything can throw: a constructor that throws runs no destructor.
        handle_.reset(opened);
        if (status != FREEXL_OK || !handle_) throw EWorkbookRead("Excel 97-2003 工作簿已损坏："_gb + path);
        unsigned int password = 0;
        if (freexl_get_info(handle_.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED)
            throw EWorkbookRead("工作簿有密码保护，不能导入："_gb + path);
        unsigned int count = 0;
        // If this query fails, count stays 0 and the empty-names check below reports damage.
        freexl_get_info(handle_.get(), FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned short i = 0; i < count; ++i) {
            const char* name = nullptr;
            // A sheet whose name cannot be read keeps its place under an empty name, so indexes
            // still match FreeXL's.
            names_.emplace_back(freexl_get_worksheet_name(handle_.get(), i, &name) == FREEXL_OK && name ? name : "");
        }
        if (names_.empty()) throw EWorkbookRead("Excel 97-2003 工作簿已损坏："_gb + path);
        // extra_ holds one map per sheet index, keyed by (row, column), both counted from 0.
        extra_ = ReadFormulaAndBooleanCells(*bytes);
    }

    const std::vector<std::string>& SheetNames() const override { return names_; }

    void ReadSheet(int sheet, const std::function<bool(uint32_t, ReadRow&)>& row) override {
        // A sheet index outside the workbook gives no rows.
        if (sheet < 0 || sheet >= static_cast<int>(names_.size())) return;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle_.get(), static_cast<unsigned short>(sheet)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_.get(), &rows, &columns) != FREEXL_OK)
            throw EWorkbookRead("Excel 97-2003 工作簿已损坏："_gb + names_[static_cast<size_t>(sheet)]);
        // A sheet that the scan holds no entry for looks values up in this empty map.
        static const std::map<std::pair<uint32_t, uint16_t>, ReadCell> kNone;
        const auto& extra = static_cast<size_t>(sheet) < extra_.size() ? extra_[static_cast<size_t>(sheet)] : kNone;
        ReadRow cells;
        for (unsigned int r = 0; r < rows; ++r) {
            // Each row restarts as `columns` default cells, so a cell's position is its column.
            cells.assign(columns, ReadCell{});
            bool any = false;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                // FreeXL's value comes first; the scanned value fills a cell only when FreeXL
                // gives nothing usable (a failed read, a type Fill skips, an empty text).
                if (freexl_get_cell_value(handle_.get(), r, c, &value) == FREEXL_OK && Fill(cells[c], value)) {
                    any = true;
                } else if (const auto found = extra.find({r, c}); found != extra.end()) {
                    cells[c] = found->second;
                    any = true;
                }
            }
            // Rows reach the callback numbered from 1, and rows with no value are skipped; false
            // from the callback stops the read.
            if (any && !row(r + 1, cells)) return;
        }
    }

  private:
    // Returns whether the cell now holds a value; on false the caller falls back to the scanned
    // values.
    static bool Fill(ReadCell& cell, const FreeXL_CellValue& value) {
        switch (value.type) {
            case FREEXL_CELL_INT:
                cell.kind = ReadCell::kNumber;
                cell.number = value.value.int_value;
                return true;
            case FREEXL_CELL_DOUBLE:
                cell.kind = ReadCell::kNumber;
                cell.number = value.value.double_value;
                return true;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.kind = ReadCell::kText;
                cell.text = value.value.text_value ? value.value.text_value : "";
                // An empty text counts as no value, so a scanned value may still replace it.
                return !cell.text.empty();
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                // These starting values stand wherever sscanf reads fewer fields, so a time-only
                // cell keeps the date 1899-12-30.
                int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
                const char* text = value.value.text_value ? value.value.text_value : "";
                if (value.type == FREEXL_CELL_TIME)
                    std::sscanf(text, "%d:%d:%d", &hour, &minute, &second);
                else
                    std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
                cell.kind = ReadCell::kDate;
                // A time of 06:30:00 adds (21600 + 1800) / 86400, about 0.271, to the day.
                cell.number = SerialDate(year, month, day) + (hour * 3600 + minute * 60 + second) / 86400.0;
                return true;
            }
            default:
                return false;
        }
    }

    // Lets handle_ close the FreeXL handle whenever the reader goes away.
    struct Closer {
        void operator()(const void* handle) const { freexl_close(handle); }
    };
    std::unique_ptr<const void, Closer> handle_;
    std::vector<std::string> names_;
    BiffCells extra_;
};

}  // namespace

std::unique_ptr<WorkbookReader> OpenXls(const std::string& path) {
    return std::make_unique<XlsReader>(path);
}

}  // namespace platform::spreadsheet
