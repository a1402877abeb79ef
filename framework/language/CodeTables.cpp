/*
 * Converts text between GB and BIG5 with tables read once from the Language file, falling back to
 * the system code pages for characters the tables leave unmapped. Each conversion first gets the
 * tables through LoadedTables, which loads them under a lock on first use. It then copies ASCII
 * runs, maps the euro sign, and converts two-byte pairs through the table index functions.
 */
#include "framework/language/CodeTables.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "framework/kernel/DirivoIni.h"
#include "framework/kernel/LibStrs.h"
#include "framework/language/CodeTableFile.h"
#include "framework/language/UserMessage.h"
#include "platform/core/CodePage.h"
#include "platform/core/Environment.h"
#include "platform/core/Paths.h"

namespace framework {
namespace {

constexpr char kGbEuro = '\x80';
constexpr std::string_view kBig5Euro = "\xA3\xE1";
constexpr const char* kTableFileName = "Language";

// Filled once under the lock; conversions read them without it once `g_loaded` says so.
CodeTables g_tables;
std::atomic<bool> g_loaded{false};
std::mutex g_loadLock;
// The missing-file message is shown once, until UnloadCodeTables resets the flag.
bool g_missingFileShown = false;

std::optional<std::string> FindTableFile() {
    const TDirivoIniC config;
    if (!config.InstallPath.empty() && platform::FileExists(config.InstallPath + kTableFileName))
        return config.InstallPath + kTableFileName;
    const std::string beside = platform::ExtractFilePath(platform::HostExecutablePath()) + kTableFileName;
    if (platform::FileExists(beside)) return beside;
    return std::nullopt;
}

const CodeTables& LoadedTables() {
    // When the file is missing, g_loaded stays false and the tables stay empty. Every conversion
    // then retries the load and falls back to the code pages.
    if (!g_loaded.load(std::memory_order_acquire)) LoadCodeTables();
    return g_tables;
}

/// Blanks and control characters on both sides mean "not mapped", as 0000 does.
bool IsMapped(uint16_t code) {
    // 0x2020 is unmapped, while 0x0041 counts as mapped because its trail byte is above a blank.
    return (code >> 8) > ' ' || (code & 0xFF) > ' ';
}

// The public functions below may be interposed in a shared library, so the loops use these copies,
// which the compiler inlines.
int GBIndexOf(unsigned char lead, unsigned char trail) {
    // The blocks follow one another: lead 0xF7 with trail 0xFE gives 86 * 94 + 93 = 8177, then 32
    // leads of 191 end at 14289 and 85 leads of 97 end at 22534. Lead 0xA8 or 0xA9 with trail 0xA1
    // or above takes the first block.
    if (((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7)) && trail >= 0xA1 && trail <= 0xFE)
        return (lead - 0xA1) * 94 + (trail - 0xA1);
    if (lead >= 0x81 && lead <= 0xA0 && trail >= 0x40 && trail <= 0xFE)
        return 8178 + (lead - 0x81) * 191 + (trail - 0x40);
    if (lead >= 0xAA && lead <= 0xFE && trail >= 0x40 && trail <= 0xA0)
        return 14290 + (lead - 0xAA) * 97 + (trail - 0x40);
    if (lead >= 0xA8 && lead <= 0xA9 && trail >= 0x40 && trail <= 0xA0)
        return 22535 + (lead - 0xA8) * 97 + (trail - 0x40);
    return -1;
}

int Big5IndexOf(unsigned char lead, unsigned char trail) {
    // The lead is not checked, so any lead below 0xA1 gives a negative index. Lead 0xA0 with trail
    // 0xFE gives -157 + 63 + 93 = -1, and AppendPair then falls back to the code pages.
    if (trail >= 0x40 && trail <= 0x7E) return (lead - 0xA1) * 157 + (trail - 0x40);
    if (trail >= 0xA1 && trail <= 0xFE) return (lead - 0xA1) * 157 + 63 + (trail - 0xA1);
    return -1;
}

bool IsBig5Trail(unsigned char trail) {
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
}

/// The converted text, written in place (sized for two bytes per input byte, which is the most a
/// character grows except through the code pages).
class ConvertedText {
  public:
    explicit ConvertedText(size_t inputSize) : text_(2 * inputSize, '\0') {}

    void Append(std::string_view bytes) {
        MakeRoom(bytes.size());
        bytes.copy(text_.data() + used_, bytes.size());
        used_ += bytes.size();
    }
    void Append(char byte) {
        MakeRoom(1);
        text_[used_++] = byte;
    }
    void AppendCode(uint16_t code) {
        MakeRoom(2);
        text_[used_++] = static_cast<char>(code >> 8);
        text_[used_++] = static_cast<char>(code & 0xFF);
    }
    /// The table's code for the character at `index`, else the character through the code pages.
    void AppendPair(const std::vector<uint16_t>& table, int index, std::string_view pair,
                    unsigned fromCodePage, unsigned toCodePage) {
        // An index out of range, or a table entry that is not mapped, sends the pair through the
        // code pages instead.
        if (index >= 0 && static_cast<size_t>(index) < table.size() && IsMapped(table[index]))
            AppendCode(table[index]);
        else
            Append(WideToCodePage(CodePageToWide(pair, fromCodePage), toCodePage));
    }

    std::string Take() && {
        text_.resize(used_);
        return std::move(text_);
    }

  private:
    void MakeRoom(size_t bytes) {
        // The buffer grows only when a code-page fallback writes more than two bytes per input
        // byte.
        if (text_.size() - used_ < bytes) text_.resize(2 * text_.size() + bytes);
    }

    std::string text_;
    size_t used_ = 0;
};

/// The length of the run of ASCII bytes from `at`: they pass both ways unchanged, a run at a time.
size_t AsciiRun(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    return end - at;
}

unsigned char ByteAt(std::string_view text, size_t at) {
    return static_cast<unsigned char>(text[at]);
}

}  // namespace

int GBIndex(unsigned char lead, unsigned char trail) {
    return GBIndexOf(lead, trail);
}

int Big5Index(unsigned char lead, unsigned char trail) {
    return Big5IndexOf(lead, trail);
}

bool IsGBPair(std::string_view text) {
    return text.size() >= 2 && ByteAt(text, 0) >= 0x81 && ByteAt(text, 1) != 0x7F;
}

bool IsBig5Pair(std::string_view text) {
    return text.size() >= 2 && ByteAt(text, 0) >= 0x80 && IsBig5Trail(ByteAt(text, 1));
}

bool LoadCodeTables() {
    const std::lock_guard lock(g_loadLock);
    // Checked again under the lock, so a second caller returns without reading the file again.
    if (g_loaded.load(std::memory_order_relaxed)) return true;
    const std::optional<std::string> fileName = FindTableFile();
    if (!fileName) {
        if (!std::exchange(g_missingFileShown, true)) ShowUserMessage("Can't find file Language !!");
        return false;
    }
    try {
        ReadCodeTableFile(*fileName, g_tables);
    } catch (...) {
        // A failed read still marks the tables loaded, so later conversions use the entries filled
        // so far, the rest 0, and do not retry. Only the first caller sees the error.
        g_loaded.store(true, std::memory_order_release);
        throw;
    }
    g_loaded.store(true, std::memory_order_release);
    return true;
}

void UnloadCodeTables() {
    const std::lock_guard lock(g_loadLock);
    // The next conversion loads the tables again, and the missing-file message may show again.
    g_loaded.store(false, std::memory_order_relaxed);
    g_missingFileShown = false;
    g_tables = {};
}

std::string GBToBig5Text(std::string_view gb) {
    const CodeTables& tables = LoadedTables();
    ConvertedText big5(gb.size());
    for (size_t at = 0; at < gb.size();) {
        if (const size_t ascii = AsciiRun(gb, at)) {
            big5.Append(gb.substr(at, ascii));
            at += ascii;
        } else if (gb[at] == kGbEuro) {
            big5.Append(kBig5Euro);
            ++at;
        } else if (at + 1 < gb.size() && ByteAt(gb, at + 1) != 0x7F) {  // a pair: the lead is 0x81 or above
            big5.AppendPair(tables.gb, GBIndexOf(ByteAt(gb, at), ByteAt(gb, at + 1)), gb.substr(at, 2),
                            platform::kCodePageGb, platform::kCodePageBig5);
            at += 2;
        } else {
            big5.Append(gb[at++]);
        }
    }
    return std::move(big5).Take();
}

std::string Big5ToGBText(std::string_view big5) {
    const CodeTables& tables = LoadedTables();
    ConvertedText gb(big5.size());
    for (size_t at = 0; at < big5.size();) {
        if (const size_t ascii = AsciiRun(big5, at)) {
            gb.Append(big5.substr(at, ascii));
            at += ascii;
        } else if (big5.substr(at, 2) == kBig5Euro) {
            gb.Append(kGbEuro);
            at += 2;
        } else if (at + 1 < big5.size() &&
                   IsBig5Trail(ByteAt(big5, at + 1))) {  // a pair: the lead is 0x80 or above
            gb.AppendPair(tables.big5, Big5IndexOf(ByteAt(big5, at), ByteAt(big5, at + 1)),
                          big5.substr(at, 2), platform::kCodePageBig5, platform::kCodePageGb);
            at += 2;
        } else {
            gb.Append(big5[at++]);
        }
    }
    return std::move(gb).Take();
}

}  // namespace framework
