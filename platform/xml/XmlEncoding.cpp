/*
 * Prepares XML bytes for libxml2 and decides who decodes them. Text with a byte-order mark or a
 * UTF-16 byte pattern goes through untouched. Text that declares one of the listed GB or Big5
 * names, or undeclared API text taken as ANSI, is converted to UTF-8 here and marked as decoded,
 * with the original encoding name kept. DeclaredEncoding reads the encoding name from the
 * declaration, and WindowsCodePage maps that name to a code page. FileTextAsUtf8 is the stricter
 * path for files: it yields nullopt whenever the bytes cannot be given back as UTF-8.
 */
#include "platform/xml/XmlEncoding_p.h"

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/xml/XmlLibrary_p.h"

#include <array>
#include <optional>

namespace platform::xml_detail {
namespace {

bool StartsWithByteOrderMark(std::string_view text) {
    // These are the UTF-8, UTF-16LE and UTF-16BE marks, in that order.
    return text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// "<" as UTF-16 without a mark: libxml2 recognises the byte pattern itself.
bool LooksLikeUtf16(std::string_view text) {
    // Matches '<' next to a zero byte in either order, which covers little- and big-endian UTF-16.
    return text.size() >= 2 && ((text[0] == '<' && text[1] == '\0') || (text[0] == '\0' && text[1] == '<'));
}

// The encoding named by the XML declaration at the start of the text; empty without one.
std::string DeclaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml")) return {};
    // Without "?>", find returns npos and substr keeps the whole text, so the search runs to the
    // end.
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    at += std::string_view("encoding").size();
    const auto skipBlanks = [&] {
        while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' ||
                                           declaration[at] == '\r' || declaration[at] == '\n'))
            ++at;
    };
    // Blanks are allowed on both sides of '='. For example, `<?xml version="1.0" encoding =
    // 'GBK'?>` passes both skips and yields "GBK".
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=') return {};
    ++at;
    skipBlanks();
    // Either quote kind may open the value, and the same kind must close it. A missing '=', a
    // missing quote or an unclosed quote each give an empty name.
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
    const char quote = declaration[at++];
    const size_t end = declaration.find(quote, at);
    if (end == std::string_view::npos) return {};
    return std::string(declaration.substr(at, end - at));
}

// The Windows code page behind an encoding name, for the names the code-page layer decodes.
std::optional<unsigned> WindowsCodePage(std::string_view encoding) {
    static constexpr std::array<std::string_view, 6> kGb = {"GB2312", "GBK",         "CP936",
                                                            "MS936",  "WINDOWS-936", "X-GBK"};
    static constexpr std::array<std::string_view, 7> kBig5 = {"BIG5",  "BIG-5",       "CN-BIG5", "CP950",
                                                              "MS950", "WINDOWS-950", "X-X-BIG5"};
    // Each name is compared with SameText. An empty or unlisted name gives nullopt, which leaves
    // that text to the other paths.
    for (std::string_view name : kGb)
        if (SameText(encoding, name)) return kCodePageGb;
    for (std::string_view name : kBig5)
        if (SameText(encoding, name)) return kCodePageBig5;
    return std::nullopt;
}

// Whether the bytes are UTF-8 throughout: they come back unchanged through wide text.
bool IsUtf8(std::string_view bytes) {
    return WideToUtf8(Utf8ToWide(bytes)) == bytes;
}

}  // namespace

ParserInput PrepareParserInput(std::string_view text, UndeclaredText undeclared) {
    // decoded=false with no name means libxml2 detects the encoding itself.
    if (StartsWithByteOrderMark(text) || LooksLikeUtf16(text)) return {std::string(text), false, {}};
    const std::string declared = DeclaredEncoding(text);
    // Undeclared file text (UndeclaredText::Utf8) skips this step and, because WindowsCodePage("")
    // is nullopt, reaches the final return, where XML's UTF-8 default applies.
    if (declared.empty() && undeclared == UndeclaredText::Ansi)
        return {ToUtf8(text), true, AnsiEncodingName()};
    if (const auto codePage = WindowsCodePage(declared))
        if (auto wide = MultiByteToWide(*codePage, text)) return {WideToUtf8(*wide), true, declared};
    return {std::string(text), false, {}};
}

std::optional<std::string> FileTextAsUtf8(std::string_view bytes) {
    // The UTF-8 mark is removed so that the declaration check sees "<?xml" at offset 0 and the
    // returned text carries no mark.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::string declared = DeclaredEncoding(bytes);
    if (const auto codePage = WindowsCodePage(declared)) {
        const std::optional<std::u16string> wide = MultiByteToWide(*codePage, bytes);
        if (!wide) return std::nullopt;
        return WideToUtf8(*wide);
    }
    // Any other declared name, such as ISO-8859-1, gives nullopt even when the bytes would parse.
    if (!declared.empty() && !SameText(declared, "UTF-8") && !SameText(declared, "UTF8")) return std::nullopt;
    // Undeclared text, or text declared as UTF-8, must also hold valid UTF-8.
    if (!IsUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

ParserInput PrepareDecodedInput(std::string_view text, unsigned codePage) {
    std::string declared = DeclaredEncoding(text);
    // UTF-8 bytes are passed through unchanged but still flagged as decoded, so the parser ignores
    // whatever encoding the declaration names.
    if (codePage == kCodePageUtf8) return {std::string(text), true, declared.empty() ? "UTF-8" : declared};
    const std::optional<std::u16string> wide = MultiByteToWide(codePage, text);
    // When the code page cannot convert the text, it is handled as a string of this API would be.
    if (!wide) return PrepareParserInput(text, UndeclaredText::Ansi);
    if (declared.empty())
        declared = codePage == kCodePageBig5 ? "BIG5" : codePage == kCodePageGb ? "GB2312" : "UTF-8";
    return {WideToUtf8(*wide), true, declared};
}

}  // namespace platform::xml_detail

namespace platform {

// The public entry point, which delegates to the detail implementation.
std::optional<std::string> XmlFileTextAsUtf8(std::string_view bytes) {
    return xml_detail::FileTextAsUtf8(bytes);
}

}  // namespace platform
