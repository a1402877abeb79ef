/*
 * Converts text between code pages through a supplied conversion, keeping characters that
 * conversion would turn into '?'. ConvertCarrying walks the text character by character and cuts
 * it at each pair of the source's user-defined area. Carrier::Run takes the runs in between, and
 * Carrier::Carry takes each such pair as its linked character. Run keeps a whole-run conversion
 * when it gains no '?'. Otherwise it tests two-byte characters one at a time and carries those
 * that convert to '?'. All output collects in one CarriedText.
 */
#include "framework/language/CarriedConversion.h"

#include <algorithm>

#include "platform/core/AnsiString.h"
#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedArea.h"
#include "platform/core/UserDefinedCharacters.h"

namespace framework {
namespace {

// Question marks already in the input are not loss; only marks the conversion adds show replaced
// characters.
size_t QuestionMarks(std::string_view text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '?'));
}

class Carrier {
  public:
    Carrier(unsigned fromCodePage, unsigned toCodePage, const TextConversion& convert)
        : from_(fromCodePage), to_(toCodePage), convert_(convert) {}

    /// Characters the conversion may take: converted at once, unless that loses some of them.
    void Run(std::string_view run) {
        if (run.empty()) return;
        const std::string converted = convert_(std::string(run));
        // Example: a run with one '?' that converts to text with two has lost a character, so it
        // is retried character by character.
        if (QuestionMarks(converted) <= QuestionMarks(run)) {
            result_.text += converted;
            return;
        }
        // Something was lost: find the characters the conversion cannot take, one by one.
        size_t start = 0;
        // Only two-byte characters are tested. The converted stretch before each lost pair is
        // added first, so the output keeps the input's order.
        for (size_t at = 0; at < run.size();) {
            const size_t length = platform::CharLengthAt(run, at, from_);
            if (length == 2 && IsLost(run.substr(at, 2))) {
                if (at > start) result_.text += convert_(std::string(run.substr(start, at - start)));
                for (char32_t character : CharactersOfPair(run.substr(at, 2))) Carry(character);
                start = at + 2;
            }
            at += length;
        }
        if (start < run.size()) result_.text += convert_(std::string(run.substr(start)));
    }

    /// One character past the conversion, in the target's own code or a linked pair.
    void Carry(char32_t character) {
        const platform::TypedCharacter typed = platform::TypeCharacter(to_, character);
        // Only the first character without a code is recorded; later ones are carried but not
        // reported.
        if (typed.lacking && result_.lacking == 0) result_.lacking = character;
        result_.text += typed.bytes;
    }

    // Callable only on an rvalue, since it moves the result out.
    CarriedText Result() && { return std::move(result_); }

  private:
    bool IsLost(std::string_view pair) const {
        return convert_(std::string(pair)).find('?') != std::string::npos;
    }

    std::u32string CharactersOfPair(std::string_view pair) const {
        // A pair the source code page cannot decode is carried as '?'.
        return platform::CharactersOf(platform::PlainMultiByteToWide(from_, pair).value_or(u"?"));
    }

    unsigned from_;
    unsigned to_;
    // Held by reference, so a Carrier must not outlive the conversion it was given.
    const TextConversion& convert_;
    CarriedText result_;
};

}  // namespace

CarriedText ConvertCarrying(std::string_view text, unsigned fromCodePage, unsigned toCodePage,
                            const TextConversion& convert) {
    Carrier carrier(fromCodePage, toCodePage, convert);
    size_t runStart = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = platform::CharLengthAt(text, at, fromCodePage);
        const char16_t userDefined =
            length == 2 ? platform::UserDefinedPairToWide(fromCodePage, static_cast<unsigned char>(text[at]),
                                                          static_cast<unsigned char>(text[at + 1]))
                        : 0;
        // A user-defined pair ends the current run. It is carried as the character linked to it,
        // or as itself when it has no link.
        if (userDefined != 0) {
            carrier.Run(text.substr(runStart, at - runStart));
            carrier.Carry(platform::LinkedCharacter(userDefined).value_or(userDefined));
            runStart = at + length;
        }
        at += length;
    }
    // Converts the last run, which is the whole text when it has no user-defined pair.
    carrier.Run(text.substr(runStart));
    return std::move(carrier).Result();
}

}  // namespace framework
