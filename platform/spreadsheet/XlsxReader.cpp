// ".xlsx": the parts come out of the zip (libzip, from the file's bytes in memory) and are read by
// libxml2's SAX2 push parser behind a pull interface (XmlScanner_p.h), so a sheet is never held whole
// and its cells cost no allocation. Shared strings and the styles' number formats (to tell dates
// from numbers) are read once, before the first sheet.
#include "platform/core/DesignText.h"
#include "platform/spreadsheet/SheetReaders_p.h"
#include "platform/spreadsheet/XmlScanner_p.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace platform::spreadsheet {
namespace {

using namespace platform::literals;

/// A part may unpack to at most this much: a small file cannot swamp the reader.
constexpr zip_uint64_t kMaxPartBytes = 256ull * 1024 * 1024;

// Throws EWorkbookRead with a fixed prefix followed by `what`, usually the name of the part at
// fault; every refusal in this reader goes through here.
[[noreturn]] void Damaged(const std::string& what) {
    throw EWorkbookRead("Excel 工作簿已损坏："_gb + what);
}

// zip_discard closes the archive without writing anything back; zip_fclose ends the read of one
// part.
struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
/// One part of the package, read as a stream of XML nodes.
class PartReader {
  public:
    // A part that zip_stat cannot find leaves no scanner, so Exists() is false and the caller
    // decides whether that is damage. A declared size over kMaxPartBytes, or a part that will not
    // open, is refused at once.
    PartReader(zip_t* zip, const std::string& name) : name_(name) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(zip, name.c_str(), 0, &stat) != 0) return;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxPartBytes) Damaged(name + " > 256 MiB");
        file_.reset(zip_fopen(zip, name.c_str(), 0));
        if (!file_) Damaged(name);
        // The lambda keeps `this`, so the scanner pulls its bytes through this object's file_ and
        // unpacked_ counter.
        scanner_ = std::make_unique<XmlScanner>([this](char* buffer, size_t size) { return Read(buffer, size); });
    }

    bool Exists() const { return scanner_ != nullptr; }

    /// The next node; false at the end. Damaged() for XML that does not parse.
    bool Next() {
        // Turns the scanner's parse error into the workbook error that names this part.
        try {
            return scanner_->Next();
        } catch (const EXmlScan&) {
            Damaged(name_);
        }
    }
    bool IsStart() const { return scanner_->Kind() == XmlScanner::Node::kStart; }
    bool IsEnd() const { return scanner_->Kind() == XmlScanner::Node::kEnd; }
    bool IsText() const { return scanner_->Kind() == XmlScanner::Node::kText; }
    /// The local name (without a prefix) of an element's start or end.
    bool Is(const char* name) const { return scanner_->LocalName() == name; }
    int Depth() const { return scanner_->Depth(); }
    const std::string& Value() const { return scanner_->Text(); }
    /// An attribute of the current element by its local name, whatever its namespace.
    std::string Attribute(const char* name) const {
        const std::string* value = scanner_->Attribute(name);
        return value ? *value : std::string();
    }

  private:
    // Counting the bytes actually unpacked keeps the limit even when the archive gives no size or
    // a smaller one than the part holds. A failed read refuses the part.
    size_t Read(char* buffer, size_t length) {
        const zip_int64_t read = zip_fread(file_.get(), buffer, length);
        if (read < 0) Damaged(name_);
        unpacked_ += static_cast<zip_uint64_t>(read);
        if (unpacked_ > kMaxPartBytes) Damaged(name_ + " > 256 MiB");
        return static_cast<size_t>(read);
    }

    std::string name_;
    std::unique_ptr<zip_file_t, ZipFileCloser> file_;
    std::unique_ptr<XmlScanner> scanner_;
    zip_uint64_t unpacked_ = 0;
};

/// A sheet's rows are numbered from 1 to this.
constexpr uint32_t kMaxSheetRows = 1048576;

/// The number of a <row> element: its "r", or the one after `previous` without one. Row numbers
/// out of range or not rising make a damaged sheet (spreadsheet programs say so too): reading on would
/// report wrong row numbers or run two rows into one, so the workbook is refused.
uint32_t RowNumber(const std::string& r, uint32_t previous, const std::string& part) {
    // Worked in 64 bits so a large parsed "r" is compared with the limit rather than wrapped.
    // Example: with previous 5 and no "r" the result is 6. An "r" of "3" after 5 is refused. So is
    // "12a", which parses as 0 because characters remain.
    uint64_t number = previous + uint64_t{1};
    if (!r.empty()) {
        const char* end = r.data() + r.size();
        const auto [stop, error] = std::from_chars(r.data(), end, number);
        if (error != std::errc() || stop != end) number = 0;
    }
    if (number == 0 || number > kMaxSheetRows || number <= previous) {
        // Without "r" the computed number is shown; otherwise at most 20 characters of "r" are
        // shown, with bytes outside printable ASCII turned into '?'.
        std::string shown = r.empty() ? std::to_string(number) : r.substr(0, 20);
        std::replace_if(shown.begin(), shown.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
        Damaged(part + "：行号“"_gb + shown + "”无效（须在 1 到 1048576 之间，逐行递增）"_gb);
    }
    return static_cast<uint32_t>(number);
}

/// The column (from 0) of a cell reference such as "AB12"; -1 without letters.
int ColumnOf(const std::string& reference) {
    int column = 0;
    size_t i = 0;
    // Only upper-case letters count. Example: "AB12" gives A = 1, then 1*26 + 2 = 28, returned as
    // 27. Lower case, leading digits, or a value above 16384 give -1.
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i)
        column = column * 26 + (reference[i] - 'A' + 1);
    return i == 0 || column > 16384 ? -1 : column - 1;
}

/// Whether a number format shows a date or a time: it has a date or time letter outside quoted
/// texts, escapes and bracketed parts (colours, conditions).
bool IsDateFormatCode(const std::string& code) {
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // Everything up to the closing quote is literal text and cannot make a date.
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after a backslash, underscore or asterisk is skipped, so it never
            // counts as a date letter.
            ++i;
        } else if (c == '[') {
            // A bracketed part is skipped whole, and an unclosed '[' means no date. "[Red]0.00"
            // skips "Red" and ends false, while "[h]:mm" is true at 'h'.
            const size_t end = code.find(']', i);
            if (end == std::string::npos) return false;
            // [h], [mm], [ss]: elapsed time.
            const std::string inside = code.substr(i + 1, end - i - 1);
            if (!inside.empty() && std::strchr("hHmMsS", inside[0])) return true;
            i = end;
        } else if (c != '\0' && std::strchr("yYmMdDhHsS", c)) {
            return true;
        } else if (c == ';') {
            break;  // the format of positive numbers decides
        }
    }
    return false;
}

// Built-in format ids that a styles part may use without defining them in a numFmt; ids in these
// ranges count as dates.
bool IsBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

/// A relationship's target as a part name: absolute targets start at the package's root, relative
/// ones at the workbook's folder.
std::string PartName(const std::string& base, const std::string& target) {
    // Example: base "xl/" with "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
    // "/xl/a.xml" drops its slash, and "../a.xml" ends as "a.xml".
    const std::string path = target.starts_with('/') ? target.substr(1) : base + target;
    std::vector<std::string> segments;
    size_t start = 0;
    // The `<=` takes the segment after the last slash too. Empty and "." segments are dropped, and
    // ".." removes the previous segment but is ignored at the root.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string name;
    for (const std::string& segment : segments) name += (name.empty() ? "" : "/") + segment;
    return name;
}

// The constructor opens the package and lists the readable sheets. ReadSheet streams one sheet's
// rows and reads styles and shared strings on its first call. Damage throws EWorkbookRead.
class XlsxReader : public WorkbookReader {
  public:
    // The zip source reads bytes_ in place. bytes_ is declared before zip_, so the archive is
    // discarded before the bytes are freed.
    explicit XlsxReader(std::string bytes) : bytes_(std::move(bytes)) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
        if (!source) Damaged(zip_error_strerror(&error));
        // ZIP_CHECKCONS has libzip check the archive's consistency on open. On failure the source
        // is freed here, and the message is copied before the error is finalised.
        zip_.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!zip_) {
            zip_source_free(source);
            const std::string reason = zip_error_strerror(&error);
            zip_error_fini(&error);
            Damaged(reason);
        }
        ReadWorkbook();
    }

    const std::vector<std::string>& SheetNames() const override { return names_; }

    void ReadSheet(int sheet, const std::function<bool(uint32_t, ReadRow&)>& row) override {
        // An index outside the sheet list reads nothing and never calls `row`.
        if (sheet < 0 || sheet >= static_cast<int>(parts_.size())) return;
        // Both are read once per reader, before the first sheet part opens, so FillCell can look
        // up strings and date styles.
        if (!stylesRead_) ReadStyles();
        if (!stringsRead_) ReadStrings();
        PartReader part(zip_.get(), parts_[static_cast<size_t>(sheet)]);
        if (!part.Exists()) Damaged(parts_[static_cast<size_t>(sheet)]);
        // Reused across rows. It is cleared at each <row> and then holds columns 0 through the
        // row's last cell, with default cells in the gaps.
        ReadRow cells;
        uint32_t number = 0;
        int column = -1;
        bool inRow = false;
        ReadCell* cell = nullptr;
        std::string type;
        int style = 0;
        // Only text inside <v>, or inside a <t> that is not within <rPh>, is collected into
        // `value`.
        enum { kNone, kValue, kInline } text = kNone;
        bool inPhonetic = false;
        std::string value;
        // Runs at </c>. Outside a cell `cell` is null, so elements and texts outside <c> are
        // ignored.
        auto finishCell = [&] {
            if (!cell) return;
            FillCell(*cell, type, style, value);
            cell = nullptr;
        };
        while (part.Next()) {
            if (part.IsStart()) {
                if (part.Is("row")) {
                    number = RowNumber(part.Attribute("r"), number, parts_[static_cast<size_t>(sheet)]);
                    cells.clear();
                    column = -1;
                    inRow = true;
                } else if (part.Is("c") && inRow) {
                    const int at = ColumnOf(part.Attribute("r"));
                    // Example: cells "A1", then one without "r", then "D1" land in columns 0, 1
                    // and 3, leaving column 2 empty.
                    column = at >= 0 ? at : column + 1;
                    // The pointer is taken after the resize. It stays valid until the next <c>,
                    // which comes after finishCell has run.
                    if (static_cast<size_t>(column) >= cells.size()) cells.resize(static_cast<size_t>(column) + 1);
                    type = part.Attribute("t");
                    const std::string s = part.Attribute("s");
                    // A missing or non-numeric "s" gives style 0.
                    style = s.empty() ? 0 : std::atoi(s.c_str());
                    value.clear();
                    cell = &cells[static_cast<size_t>(column)];
                } else if (cell && part.Is("v")) {
                    text = kValue;
                } else if (cell && part.Is("rPh")) {
                    inPhonetic = true;
                } else if (cell && part.Is("t") && !inPhonetic) {
                    text = kInline;
                }
            } else if (part.IsText()) {
                // The runs of a rich inline string join into one value.
                if (text != kNone) value += part.Value();
            } else if (part.IsEnd()) {
                if (part.Is("v") || part.Is("t")) {
                    text = kNone;
                } else if (part.Is("rPh")) {
                    inPhonetic = false;
                } else if (part.Is("c")) {
                    finishCell();
                } else if (part.Is("row")) {
                    inRow = false;
                    // Rows without cells are not reported, and a false return from `row` stops the
                    // read.
                    if (!cells.empty() && !row(number, cells)) return;
                } else if (part.Is("sheetData")) {
                    // Nothing after sheetData is parsed.
                    return;
                }
            }
        }
    }

  private:
    // Reads the sheets in workbook order, then maps each sheet's relationship id to a part name.
    // It also notes the shared-strings and styles parts by relationship type.
    void ReadWorkbook() {
        std::vector<std::pair<std::string, std::string>> sheets;  // name, relationship id
        {
            PartReader workbook(zip_.get(), "xl/workbook.xml");
            if (!workbook.Exists()) Damaged("xl/workbook.xml");
            while (workbook.Next())
                if (workbook.IsStart() && workbook.Is("sheet"))
                    sheets.emplace_back(workbook.Attribute("name"), workbook.Attribute("id"));
        }
        std::unordered_map<std::string, std::string> targets;
        {
            PartReader relations(zip_.get(), "xl/_rels/workbook.xml.rels");
            if (!relations.Exists()) Damaged("xl/_rels/workbook.xml.rels");
            while (relations.Next()) {
                if (!relations.IsStart() || !relations.Is("Relationship")) continue;
                const std::string target = relations.Attribute("Target");
                const std::string type = relations.Attribute("Type");
                targets[relations.Attribute("Id")] = PartName("xl/", target);
                if (type.ends_with("/sharedStrings")) stringsPart_ = PartName("xl/", target);
                if (type.ends_with("/styles")) stylesPart_ = PartName("xl/", target);
            }
        }
        for (const auto& [name, id] : sheets) {
            const auto target = targets.find(id);
            if (target == targets.end()) continue;  // a chart sheet or a broken link: nothing to read
            // names_ and parts_ grow together, so a sheet index means the same sheet in both.
            names_.push_back(name);
            parts_.push_back(target->second);
        }
        if (names_.empty()) Damaged("xl/workbook.xml");
    }

    // Each </si> appends exactly one entry, so a cell's "s" of i finds the i-th <si>. Rich runs
    // are joined and phonetic text is dropped.
    void ReadStrings() {
        stringsRead_ = true;
        // Without a shared-strings part the table stays empty, and "s" cells stay empty.
        if (stringsPart_.empty()) return;
        PartReader part(zip_.get(), stringsPart_);
        if (!part.Exists()) return;
        std::string current;
        bool inText = false;
        bool inPhonetic = false;
        while (part.Next()) {
            if (part.IsStart()) {
                if (part.Is("si")) {
                    current.clear();
                } else if (part.Is("rPh")) {
                    inPhonetic = true;
                } else if (part.Is("t") && !inPhonetic) {
                    inText = true;
                }
            } else if (part.IsText()) {
                if (inText) current += part.Value();
            } else if (part.IsEnd()) {
                if (part.Is("t")) inText = false;
                else if (part.Is("rPh")) inPhonetic = false;
                else if (part.Is("si")) strings_.push_back(std::move(current)), current.clear();
            }
        }
    }

    // Collects custom numFmt ids whose code shows a date, then records one date flag per cellXfs
    // entry.
    void ReadStyles() {
        stylesRead_ = true;
        if (stylesPart_.empty()) return;
        PartReader part(zip_.get(), stylesPart_);
        if (!part.Exists()) return;
        std::unordered_set<int> dateFormats;
        bool inCellFormats = false;
        while (part.Next()) {
            if (part.IsStart()) {
                if (part.Is("numFmt")) {
                    if (IsDateFormatCode(part.Attribute("formatCode")))
                        dateFormats.insert(std::atoi(part.Attribute("numFmtId").c_str()));
                } else if (part.Is("cellXfs")) {
                    inCellFormats = true;
                } else if (part.Is("xf") && inCellFormats) {
                    const int id = std::atoi(part.Attribute("numFmtId").c_str());
                    // An xf's position in cellXfs is the style number a cell's "s" names.
                    // dateFormats is consulted as each xf is read, so only numFmt elements that
                    // come earlier count.
                    dateStyles_.push_back(IsBuiltInDateFormat(id) || dateFormats.contains(id));
                }
            } else if (part.IsEnd() && part.Is("cellXfs")) {
                inCellFormats = false;
            }
        }
    }

    // Turns a cell's type, style and collected text into its kind and value. A cell matching no
    // case keeps its default.
    void FillCell(ReadCell& cell, const std::string& type, int style, const std::string& value) const {
        if (type == "s") {
            const unsigned long index = std::strtoul(value.c_str(), nullptr, 10);
            // An empty or out-of-range index leaves the cell untouched.
            if (value.empty() || index >= strings_.size()) return;
            cell.kind = ReadCell::kText;
            cell.text = strings_[index];
        } else if (type == "inlineStr" || type == "str") {
            cell.kind = ReadCell::kText;
            cell.text = value;
        } else if (type == "b") {
            cell.kind = ReadCell::kBoolean;
            // Only "1" is true.
            cell.number = value == "1" ? 1 : 0;
        } else if (type == "e") {
            cell.kind = ReadCell::kError;
            cell.text = value;
        } else if (type == "d") {
            int year = 0, month = 0, day = 0;
            // Year, month and day are read from the start and anything after the day is ignored. A
            // value that fails to parse, or for which SerialDate is not positive, is kept as text.
            if (std::sscanf(value.c_str(), "%d-%d-%d", &year, &month, &day) == 3 && SerialDate(year, month, day) > 0) {
                cell.kind = ReadCell::kDate;
                cell.number = SerialDate(year, month, day);
            } else {
                cell.kind = ReadCell::kText;
                cell.text = value;
            }
        } else if (!value.empty()) {
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            // If strtod parses nothing, as with "abc", the value is kept as text.
            if (end == value.c_str()) {
                cell.kind = ReadCell::kText;
                cell.text = value;
                return;
            }
            // A style outside dateStyles_, including every style when no styles part was read,
            // gives a plain number.
            const bool isDate = style >= 0 && static_cast<size_t>(style) < dateStyles_.size() && dateStyles_[static_cast<size_t>(style)];
            cell.kind = isDate ? ReadCell::kDate : ReadCell::kNumber;
            cell.number = number;
        }
    }

    std::string bytes_;
    std::unique_ptr<zip_t, ZipCloser> zip_;
    std::vector<std::string> names_;
    // Part names of the sheets, parallel to names_.
    std::vector<std::string> parts_;
    // Both stay empty when the workbook's relationships name no such part.
    std::string stringsPart_;
    std::string stylesPart_;
    bool stringsRead_ = false;
    bool stylesRead_ = false;
    std::vector<std::string> strings_;
    // One flag per cellXfs entry, indexed by a cell's style number.
    std::vector<bool> dateStyles_;
};

}  // namespace

// Throws EWorkbookRead when the package or its workbook part cannot be read.
std::unique_ptr<WorkbookReader> OpenXlsx(std::string bytes) {
    return std::make_unique<XlsxReader>(std::move(bytes));
}

}  // namespace platform::spreadsheet
