// ".csv" and tab-separated text: UTF-8 (with or without its byte-order mark), GB or BIG5, read as
// the user chose or as the bytes suggest. Quoted fields may hold separators, quotes ("") and line
// breaks; every cell is a text, which the import converts as typed text is.
#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/spreadsheet/SheetReaders_p.h"

namespace platform::spreadsheet {
namespace {

// Checks only that each lead byte starts a sequence of 1 to 4 bytes and that the right number of
// 10xxxxxx continuation bytes follow it; empty input passes.
bool IsUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte's high bits give the length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
        // 4. A stray continuation byte or 0xF8 and above gives 0.
        const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > bytes.size()) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

class TextTableReader : public WorkbookReader {
  public:
    TextTableReader(std::string bytes, std::string sheetName, char separator, TextEncoding encoding)
        : names_{std::move(sheetName)}, separator_(separator), encoding_(encoding) {
        std::string_view view = bytes;
        // The mark is dropped whatever the encoding, and under detection it settles on UTF-8.
        const bool bom = view.starts_with("\xEF\xBB\xBF");
        if (bom) view.remove_prefix(3);
        // Valid UTF-8 wins first; after it, a code page 950 guess means BIG5, and anything else is
        // read as GB (936).
        if (encoding_ == TextEncoding::kDetect)
            encoding_ = bom || IsUtf8(view) ? TextEncoding::kUtf8
                        : GuessChineseCodePage(view) == 950 ? TextEncoding::kBig5
                                                            : TextEncoding::kGb;
        if (encoding_ == TextEncoding::kUtf8) {
            text_ = std::string(view);
        } else {
            const unsigned codePage = encoding_ == TextEncoding::kBig5 ? 950u : 936u;
            // A failed conversion leaves an empty text, so the sheet gives no rows.
            text_ = WideToUtf8(MultiByteToWide(codePage, view).value_or(std::u16string()));
        }
    }

    const std::vector<std::string>& SheetNames() const override { return names_; }
    TextEncoding Encoding() const override { return encoding_; }

    // Only sheet 0 exists. One pass over text_ splits fields at the separator and rows at CR, LF
    // or CRLF outside quotes, handing each row with its first line number to `row`.
    void ReadSheet(int sheet, const std::function<bool(uint32_t, ReadRow&)>& row) override {
        if (sheet != 0) return;
        ReadRow cells;
        std::string field;
        bool quoted = false;
        bool wasQuoted = false;
        uint32_t number = 1;
        uint32_t lines = 1;  // a quoted line break makes a row span lines
        auto endField = [&] {
            ReadCell cell;
            // An unquoted empty field stays a default cell; a quoted one ("") is given a kind and
            // text even when empty.
            if (!field.empty() || wasQuoted) {
                cell.kind = field.empty() ? ReadCell::kEmpty : ReadCell::kText;
                cell.text = std::move(field);
            }
            cells.push_back(std::move(cell));
            field.clear();
            wasQuoted = false;
        };
        auto endRow = [&]() -> bool {
            endField();
            bool any = false;
            for (const ReadCell& cell : cells) any |= cell.kind != ReadCell::kEmpty;
            // A row of empty cells is passed over without calling `row` but still counts toward
            // line numbers; `row` returning false stops the read.
            const bool go = !any || row(number, cells);
            cells.clear();
            number = lines + 1;
            ++lines;
            return go;
        };
        for (size_t i = 0; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quoted) {
                if (c == '"') {
                    // Inside quotes, "" stands for one quote character.
                    if (i + 1 < text_.size() && text_[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++lines;
                    field += c;
                }
            } else if (c == '"' && field.empty()) {
                quoted = wasQuoted = true;
            } else if (c == separator_) {
                endField();
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
                if (!endRow()) return;
            } else {
                field += c;
            }
        }
        // Ends a last row that has no line break after it; text ending in a line break leaves
        // nothing pending, so no extra row appears.
        if (!field.empty() || !cells.empty() || wasQuoted) endRow();
    }

  private:
    std::vector<std::string> names_;
    char separator_;
    TextEncoding encoding_;
    std::string text_;
};

}  // namespace

std::unique_ptr<WorkbookReader> OpenTextTable(std::string bytes, std::string sheetName, char separator,
                                              TextEncoding encoding) {
    return std::make_unique<TextTableReader>(std::move(bytes), std::move(sheetName), separator, encoding);
}

}  // namespace platform::spreadsheet
