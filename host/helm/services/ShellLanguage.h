#pragma once
// The language the shell's own windows (pickers, the calculator's complaints) speak, chosen by the
// user's interface code page: Simplified Chinese in GB (936), Traditional Chinese in BIG5 (950),
// English otherwise. Their texts are ANSI in the code page their font's character set names, so the
// view shows them right on any system code page.

#include "platform/core/Variant.h"
#include "platform/vcl/Charsets.h"

#include <string>
#include <string_view>

namespace helm {

class ShellLanguage {
  public:
    explicit ShellLanguage(unsigned interfaceCodePage);

    unsigned InterfaceCodePage() const { return interfaceCodePage_; }
    /// A design text in the interface language: `chinese` (UTF-8, Simplified) as GB or converted to
    /// BIG5, `english` for an English interface.
    std::string Text(std::string_view chinese, std::string_view english) const;
    /// The same with a Traditional Chinese text of its own (UTF-8), where Taiwan's words differ from
    /// a character-by-character conversion.
    std::string Text(std::string_view simplified, std::string_view traditional,
                     std::string_view english) const;
    /// Data from the server (wide or ANSI text) as the windows show it.
    std::string Show(const platform::Variant& value) const;
    /// Text typed into the windows, as the server reads it.
    platform::Variant Read(std::string_view shown) const;
    /// The character set of the windows' font.
    platform::TFontCharset Charset() const;

  private:
    unsigned interfaceCodePage_;
    /// The code page of the windows' texts.
    unsigned codePage_;
};

}  // namespace helm
