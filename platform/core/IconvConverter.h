#pragma once
// Internal to the code-page layer: cached iconv descriptors between a code page and wide text.

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include <iconv.h>

namespace platform {

/// One iconv descriptor: from a code page to UTF-16 in native byte order, or from UCS-4 in native byte
/// order (glibc's WCHAR_T) to a code page.
class IconvConverter {
  public:
    /// The calling thread's converter from `codePage` to UTF-16; nullptr when iconv does not know the
    /// code page. Opening a descriptor is costly, so each thread keeps the ones it opened.
    static IconvConverter* ToWide(unsigned codePage);
    /// The calling thread's converter from UCS-4 to `codePage`. From UCS-4, a code page is one iconv step;
    /// from UTF-16 it is two, and when the second refuses a character glibc converts the first step's
    /// whole chunk again to find where to stop, which made texts full of characters the code page lacks
    /// a hundred times slower than the rest.
    static IconvConverter* FromWide(unsigned codePage);

    explicit IconvConverter(iconv_t descriptor) : descriptor_(descriptor) {}
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    /// Converts all of `input` onto the end of `output` in runs as long as iconv takes them; only a
    /// sequence iconv refuses goes to `substitute(rest, output)`, which appends what stands for it and
    /// answers how many bytes of the rest it takes, and the conversion goes on right after it.
    template <class Substitute>
    void Append(std::string& output, std::string_view input, Substitute&& substitute) {
        Reset();
        while (!input.empty()) {
            input.remove_prefix(ConvertRun(output, input));
            if (!input.empty())
                input.remove_prefix(std::clamp(substitute(input, output), size_t{1}, input.size()));
        }
    }

    using CharacterSet = std::bitset<0x10000>;
    /// Characters of the basic plane the owner has seen this converter refuse, for it to keep.
    CharacterSet& Refused() { return refused_; }

  private:
    void Reset();
    /// Converts from the start of `input` onto `output` up to its end or to a sequence iconv refuses
    /// (invalid, unconvertible or cut off); answers the bytes converted.
    size_t ConvertRun(std::string& output, std::string_view input);

    iconv_t descriptor_;
    CharacterSet refused_;
};

/// The bytes of UTF-16 text, in native byte order, as iconv reads them.
std::string_view WideBytes(std::u16string_view wide);
/// UTF-16 text from bytes in native byte order (an odd last byte is dropped).
std::u16string WideFromBytes(std::string_view bytes);

}  // namespace platform
