#pragma once
// Internal to the code-page layer: cached iconv descriptors between a code page and UTF-16.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <iconv.h>

namespace platform {

/// One iconv descriptor between a code page and UTF-16 in native byte order.
class IconvConverter {
  public:
    /// What stands in the output for a sequence iconv refuses.
    struct Substitute {
        size_t length;            ///< bytes of the input it takes
        std::string replacement;  ///< output bytes in its place
    };
    /// The substitute for the invalid or unconvertible sequence at the start of the rest of the input.
    using Substitution = std::function<Substitute(std::string_view rest)>;

    /// The calling thread's converter from `codePage` to UTF-16; nullptr when iconv does not know the
    /// code page. Opening a descriptor is costly, so each thread keeps the ones it opened.
    static IconvConverter* ToWide(unsigned codePage);
    /// The same from UTF-16 to `codePage`.
    static IconvConverter* FromWide(unsigned codePage);

    explicit IconvConverter(iconv_t descriptor) : descriptor_(descriptor) {}
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    /// Converts all of `input`; each sequence iconv refuses is taken by its substitute.
    std::string Convert(std::string_view input, const Substitution& substitution);

  private:
    iconv_t descriptor_;
};

/// The bytes of UTF-16 text, in native byte order, as iconv reads them.
std::string_view WideBytes(std::u16string_view wide);
/// UTF-16 text from bytes in native byte order (an odd last byte is dropped).
std::u16string WideFromBytes(std::string_view bytes);

}  // namespace platform
