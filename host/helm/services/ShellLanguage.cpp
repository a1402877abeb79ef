/*
 * Picks the language and code page of the shell's windows from the interface code page, and
 * converts text between the server's wide or ANSI form and the windows' multibyte form. Design
 * texts come from UTF-8 sources. Data texts go through codePage_, and the ANSI conversion takes
 * over when that code page cannot hold them.
 */
#include "host/helm/services/ShellLanguage.h"

#include "platform/core/CodePage.h"
#include "platform/core/DesignText.h"
#include "platform/rudirodezi/ChineseConversion.h"

namespace helm {

ShellLanguage::ShellLanguage(unsigned interfaceCodePage)
    : interfaceCodePage_(interfaceCodePage),
      // An English interface shows data texts in the system's own code page.
      codePage_(interfaceCodePage == platform::kCodePageGb || interfaceCodePage == platform::kCodePageBig5
                    ? interfaceCodePage
                    : platform::AnsiCodePage()) {}

// A BIG5 interface gets the Simplified text converted, a GB interface gets it as is, and any other
// interface code page gets the English text.
std::string ShellLanguage::Text(std::string_view chinese, std::string_view english) const {
    if (interfaceCodePage_ == platform::kCodePageBig5)
        return platform::ConvertGbToBig5(platform::DesignText(chinese));
    if (interfaceCodePage_ == platform::kCodePageGb) return platform::DesignText(chinese);
    return std::string(english);
}

std::string ShellLanguage::Text(std::string_view simplified, std::string_view traditional,
                                std::string_view english) const {
    if (interfaceCodePage_ == platform::kCodePageBig5)
        return platform::WideToMultiByte(platform::kCodePageBig5, platform::Utf8ToWide(traditional))
            .value_or(platform::ConvertGbToBig5(platform::DesignText(simplified)));
    return Text(simplified, english);
}

std::string ShellLanguage::Show(const platform::Variant& value) const {
    const std::u16string wide = value.IsEmptyOrNull() ? std::u16string() : value.AsWideString();
    // Empty or null shows as an empty string; text the code page cannot hold goes through the ANSI
    // conversion instead.
    return platform::WideToMultiByte(codePage_, wide).value_or(platform::WideToAnsi(wide));
}

platform::Variant ShellLanguage::Read(std::string_view shown) const {
    return platform::MultiByteToWide(codePage_, shown).value_or(platform::AnsiToWide(shown));
}

platform::TFontCharset ShellLanguage::Charset() const {
    // Follows codePage_, not the interface code page, so an English interface on a GB system still
    // gets the GB character set.
    if (codePage_ == platform::kCodePageGb) return platform::GB2312_CHARSET;
    if (codePage_ == platform::kCodePageBig5) return platform::CHINESEBIG5_CHARSET;
    return platform::DEFAULT_CHARSET;
}

}  // namespace helm
