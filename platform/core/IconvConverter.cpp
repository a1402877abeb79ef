#include "platform/core/IconvConverter.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {
namespace {

const char* WideEncoding() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

std::string IconvName(unsigned codePage) {
    return codePage == kCodePageUtf8 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

const iconv_t kFailedOpen = reinterpret_cast<iconv_t>(-1);

IconvConverter* CachedConverter(unsigned codePage, bool toWide) {
    // Per thread, so no lock is needed; an unknown code page is remembered as nullptr.
    thread_local std::map<std::pair<unsigned, bool>, std::unique_ptr<IconvConverter>> converters;
    const auto key = std::pair(codePage, toWide);
    auto found = converters.find(key);
    if (found == converters.end()) {
        const std::string name = IconvName(codePage);
        iconv_t descriptor =
            toWide ? iconv_open(WideEncoding(), name.c_str()) : iconv_open(name.c_str(), WideEncoding());
        if (descriptor == kFailedOpen && errno != EINVAL)
            throw std::system_error(errno, std::generic_category(), "iconv_open " + name);
        auto converter = descriptor == kFailedOpen ? nullptr : std::make_unique<IconvConverter>(descriptor);
        found = converters.emplace(key, std::move(converter)).first;
    }
    return found->second.get();
}

}  // namespace

IconvConverter* IconvConverter::ToWide(unsigned codePage) {
    return CachedConverter(codePage, true);
}

IconvConverter* IconvConverter::FromWide(unsigned codePage) {
    return CachedConverter(codePage, false);
}

IconvConverter::~IconvConverter() {
    iconv_close(descriptor_);
}

std::string IconvConverter::Convert(std::string_view input, const Substitution& substitution) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    std::string output(2 * input.size() + 16, '\0');
    size_t used = 0;
    char* in = const_cast<char*>(input.data());  // iconv never writes through it
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = output.data() + used;
        size_t outLeft = output.size() - used;
        const size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            output.resize(2 * output.size());
            continue;
        }
        // EILSEQ or EINVAL (cut off at the end): the substitute takes the sequence.
        const Substitute substitute = substitution(std::string_view(in, inLeft));
        const size_t skip = std::clamp(substitute.length, size_t{1}, inLeft);
        in += skip;
        inLeft -= skip;
        const std::string& replacement = substitute.replacement;
        if (output.size() - used < replacement.size()) output.resize(2 * output.size() + replacement.size());
        replacement.copy(output.data() + used, replacement.size());
        used += replacement.size();
    }
    output.resize(used);
    return output;
}

std::string_view WideBytes(std::u16string_view wide) {
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)};
}

std::u16string WideFromBytes(std::string_view bytes) {
    std::u16string wide(bytes.size() / sizeof(char16_t), u'\0');
    bytes.copy(reinterpret_cast<char*>(wide.data()), wide.size() * sizeof(char16_t));
    return wide;
}

}  // namespace platform
