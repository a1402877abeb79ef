#pragma once
// Characters a code page lacks, linked to pairs of its user-defined area while the process runs, as
// end-user-defined characters are on Windows: the linked private-use value stands for the character,
// the screen shows its pair as the character, and typing the character into a control of that code
// page gives the pair. So 王堃 keeps its 堃 on a BIG5 screen, where 堃 has no code of its own.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The private-use value linked to `character` that `codePage` holds in its user-defined area; links a
/// free one the first time. nullopt when the code page has no such area or all of it is taken.
std::optional<char16_t> LinkUserDefinedCharacter(unsigned codePage, char32_t character);
/// The character a private-use value is linked to; nullopt when it is linked to none.
std::optional<char32_t> LinkedCharacter(char16_t privateUse);
/// `wide` with every linked private-use value replaced by its character.
std::u16string ResolveLinkedCharacters(std::u16string_view wide);

/// ANSI text of `codePage` as the screen shows it: the code page's own conversion (an extension such as
/// the code-page fix serves the programs, not the screen) with linked values as their characters. An
/// unsupported code page reads as the process code page.
std::u16string ShownText(unsigned codePage, std::string_view text);
/// Wide text as typed into a control of `codePage`: the code page's own conversion, and a character the
/// code page lacks as the pair linked to it ('?' only when none can be linked).
std::string TypedText(unsigned codePage, std::u16string_view text);

/// The same pair for the program's own conversions (the extension in force, such as the code-page fix):
/// ANSI text of `codePage` as it leaves the process (files, the clipboard, the database), with linked
/// values as their characters, since a link means nothing outside the process...
std::u16string CarriedToWide(unsigned codePage, std::string_view text);
/// ...and wide text coming in (rows of the database written by other programs), a character the code
/// page lacks carried by the pair linked to it rather than turned into '?'.
std::string WideToCarried(unsigned codePage, std::u16string_view text);

/// GB text as a GB file outside the process holds it: each linked pair of GB's user-defined area as its
/// character in GB18030 (GB's superset, in which every other byte of the text means what it did).
std::string GbTextForFile(std::string_view gb);

struct TypedCharacter {
    std::string bytes;
    /// The code page has no code of its own for the character (the bytes are a linked pair, or '?').
    bool lacking = false;
};
/// One character as TypedText writes it into a supported code page.
TypedCharacter TypeCharacter(unsigned codePage, char32_t character);

/// The characters of a wide text, a surrogate pair as one.
std::u32string CharactersOf(std::u16string_view wide);
/// One character as wide text (two units beyond the basic plane).
std::u16string WideOf(char32_t character);

}  // namespace platform
