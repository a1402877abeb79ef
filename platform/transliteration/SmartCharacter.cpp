/*
 * Caches, for each non-ASCII character, a folded form and a pinyin initial taken from two ICU
 * transliterators. SmartFoldCharacter answers ASCII directly and sends every other character to
 * one function-local Transforms. Under its mutex, Transforms looks in answers_ first and loads
 * both transforms on the first miss. It then folds the character and asks for pinyin on the folded
 * result. A transform that fails to load stays null and is skipped, so the character stands for
 * itself.
 */
#include "platform/transliteration/SmartCharacter.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// Yields null whenever ICU reports a failure, so callers test the pointer rather than a status.
std::unique_ptr<icu::Transliterator> LoadTransform(const char* id) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transform(
        icu::Transliterator::createInstance(icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(transform) : nullptr;
}

bool IsHan(char32_t character) {
    UErrorCode status = U_ZERO_ERROR;
    // A failed script lookup counts as not Han.
    return uscript_getScript(static_cast<UChar32>(character), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

// Anything but an ASCII letter gives 0, so a reading that starts with another character leaves no
// initial.
char32_t LowerAsciiLetter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    return c >= U'a' && c <= U'z' ? c : 0;
}

class Transforms {
  public:
    SmartCharacter Fold(char32_t character) {
        const std::lock_guard lock(mutex_);
        if (const auto known = answers_.find(character); known != answers_.end()) return known->second;
        SmartCharacter answer{character, 0};
        // loaded_ is set even when both loads fail, so a failed load is never retried.
        if (!loaded_) Load();
        icu::UnicodeString text(static_cast<UChar32>(character));
        if (folding_) {
            folding_->transliterate(text);
            // A result of zero or several characters keeps the original character.
            if (text.countChar32() == 1) answer.folded = static_cast<char32_t>(text.char32At(0));
        }
        // Pinyin is asked of the folded character, so a traditional character gets the initial of
        // its simplified form.
        if (pinyin_ && IsHan(answer.folded)) {
            icu::UnicodeString latin(static_cast<UChar32>(answer.folded));
            pinyin_->transliterate(latin);
            if (!latin.isEmpty()) answer.initial = LowerAsciiLetter(static_cast<char32_t>(latin.char32At(0)));
        }
        // Cached even when the transforms are missing, so each character costs ICU work at most
        // once.
        answers_.emplace(character, answer);
        return answer;
    }

  private:
    void Load() {
        loaded_ = true;
        folding_ = LoadTransform("Fullwidth-Halfwidth; Traditional-Simplified");
        pinyin_ = LoadTransform("Han-Latin; Latin-ASCII");
    }

    std::mutex mutex_;
    bool loaded_ = false;
    std::unique_ptr<icu::Transliterator> folding_;
    std::unique_ptr<icu::Transliterator> pinyin_;
    std::unordered_map<char32_t, SmartCharacter> answers_;
};

}  // namespace

SmartCharacter SmartFoldCharacter(char32_t character) {
    // No transform changes ASCII; asking would load them for nothing.
    if (character < 0x80) return {character, 0};
    // C++ makes this static's construction thread-safe; it is built at the first non-ASCII call.
    static Transforms transforms;
    return transforms.Fold(character);
}

}  // namespace platform
