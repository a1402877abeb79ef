#pragma once
// Edit masks as Delphi writes them, "9999/99/99;1; ": input positions and literals, then whether the
// text keeps the literals (";1", which is how this model always keeps them) and the character that
// shows an empty position (";" + blank). An
// input position takes what its mask character admits: 0 and 9 a digit, # a digit or a sign, L and l
// a letter, A and a a letter or digit, C and c any character; "\" makes the next character a
// literal. The case converters "<", ">" and the "!" are read and ignored.
//
// Typing into a masked text overwrites: a character goes to the next input position at or after the
// caret, skipping literals, and is refused when the position does not admit it or the text is full.
// Deleting blanks positions instead of removing them, so the literals never move.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EditMask {
  public:
    explicit EditMask(std::string_view mask);

    bool Empty() const { return positions_.empty(); }
    char Blank() const { return blank_; }
    /// The text of an empty entry: literals, and the blank character at every input position.
    std::string EmptyText() const;
    /// `text` laid into the mask: its characters go to the input positions in order, literals of
    /// the mask in `text` are passed over; positions it does not fill are blank.
    std::string Format(std::string_view text) const;
    /// Whether a masked text holds nothing but literals and blanks.
    bool IsEmptyText(std::string_view text) const;

    /// A typed character at the caret, the selection blanked first; the caret moves past the
    /// position it filled. False, and nothing changes, when no position after the caret admits it.
    bool Type(std::string& text, int32_t& selStart, int32_t& selLength, char byte) const;
    /// Backspace or Delete: the selection, else the position before (after) the caret, blanked.
    void Erase(std::string& text, int32_t& selStart, int32_t& selLength, bool forward) const;

  private:
    struct Position {
        char literal = 0;  // 0: an input position
        char kind = 0;
    };
    bool Admits(char kind, char byte) const;

    std::vector<Position> positions_;
    char blank_ = '_';
};

}  // namespace platform
