#pragma once
// How smart matching sees one character: in its simplified and half-width form, and, for a Han
// character, by the first letter of its pinyin. The forms come from ICU's transforms
// "Fullwidth-Halfwidth; Traditional-Simplified" and "Han-Latin; Latin-ASCII".

namespace platform {

struct SmartCharacter {
    /// The character without its traditional and full-width forms (類 → 类, Ａ → A); the character
    /// itself when no transform changes it into exactly one character.
    char32_t folded = 0;
    /// For a Han character the first letter of its (first) pinyin reading, lower case ('z' for 直);
    /// 0 for every other character.
    char32_t initial = 0;
};

/// The smart forms of `character`. The transforms load at the first call, which takes a moment
/// (a few hundred milliseconds); every character's answer is remembered, so only the first sight of
/// a character costs more than a look-up. When ICU cannot load them, every character stands for
/// itself. Thread-safe.
SmartCharacter SmartFoldCharacter(char32_t character);

}  // namespace platform
