#pragma once
// Internal to the code-page layer: a double-byte code page's conversion to wide text as a table. What
// iconv makes of each byte and each lead/trail pair is asked once per process, and text then converts
// by looking its characters up, which is many times faster than iconv for short texts (cells, fields).
// The C library's tables cannot change while the process runs, so neither can this one.

#include "platform/core/CodePage.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DoubleByteTable {
  public:
    /// Converts one text the way the table is to: ANSI bytes of the code page to wide text.
    using Converter = std::function<std::u16string(std::string_view)>;

    /// The table of `codePage` as `convert` converts each of its characters; nullptr when the code
    /// page is not a double-byte one, or when `convert` makes of some character other than exactly
    /// one UTF-16 unit (the table could not stand for it).
    static std::unique_ptr<DoubleByteTable> Make(unsigned codePage, const Converter& convert);

    /// `text` as wide text: a lead byte followed by a trail byte is one character, which `extension`
    /// (when given) is asked for first; every other byte is one character.
    std::u16string ToWide(std::string_view text, const CodePageExtension* extension) const;

  private:
    DoubleByteTable() = default;

    static size_t PairIndex(unsigned char lead, unsigned char trail) {
        return static_cast<size_t>(lead) * 256 + trail;
    }

    /// A byte that is no part of a pair.
    std::array<char16_t, 256> single_{};
    std::array<bool, 256> lead_{};
    std::array<bool, 256> trail_{};
    /// By lead * 256 + trail.
    std::vector<char16_t> pairs_;
};

}  // namespace platform
