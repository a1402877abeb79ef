/*
 * Opens iconv descriptors between a code page and wide text, keeps them per thread, and runs
 * conversions through a fixed buffer. ToWide and FromWide both go through CachedConverter, which
 * names the code page for iconv, opens the descriptor on first use and keeps the converter in a
 * thread-local map. A code page that iconv rejects is remembered as nullptr. ConvertRun converts
 * until the input ends or iconv refuses a sequence, and Append in the header relies on that stop.
 * WideBytes and WideFromBytes treat UTF-16 text as the raw bytes iconv reads and writes.
 */
#include "platform/core/IconvConverter.h"

#include "platform/core/CodePage.h"

#include <bit>
#include <cerrno>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {
namespace {

const char* WideEncoding() {
    // Native byte order lets WideFromBytes reinterpret iconv's output as char16_t without swapping
    // bytes.
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

std::string IconvName(unsigned codePage) {
    if (codePage == kCodePageUtf8) return "UTF-8";
    if (codePage == kCodePageGb18030) return "GB18030";
    // Every other number goes to iconv as "CP" and its decimal digits: 1252 becomes "CP1252".
    // Whether iconv knows that name is found out at iconv_open.
    return "CP" + std::to_string(codePage);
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
            toWide ? iconv_open(WideEncoding(), name.c_str()) : iconv_open(name.c_str(), "WCHAR_T");
        // EINVAL means iconv does not support the pair, and it is cached below as nullptr. Any
        // other error throws before anything is cached, so a later call tries to open it again.
        if (descriptor == kFailedOpen && errno != EINVAL)
            throw std::system_error(errno, std::generic_category(), "iconv_open " + name);
        auto converter = descriptor == kFailedOpen ? nullptr : std::make_unique<IconvConverter>(descriptor);
        found = converters.emplace(key, std::move(converter)).first;
    }
    // The map owns each converter until the thread ends and map nodes never move, so the pointer
    // stays valid for the thread.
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

void IconvConverter::Reset() {
    // Null buffers put the descriptor back in its initial shift state, so a previous conversion's
    // state cannot carry into the next text.
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
}

size_t IconvConverter::ConvertRun(std::string& output, std::string_view input) {
    // iconv writes here and the output takes what it wrote: no zero-filled slack in the output.
    char buffer[16384];
    char* in = const_cast<char*>(input.data());  // iconv never writes through it
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
        // errno is saved right after iconv, before append can allocate and possibly change it.
        const int error = errno;
        // iconv moves `in` and `out` past whatever it converted, even when it fails, so that part
        // is kept before the failure is checked.
        output.append(buffer, static_cast<size_t>(out - buffer));
        // E2BIG only means the buffer is full, so the loop empties it and goes on. EILSEQ or
        // EINVAL stops with inLeft above zero at the refused sequence.
        if (result == static_cast<size_t>(-1) && error != E2BIG) break;
    }
    // Bytes consumed: a 10-byte input refused at its 7th byte gives 6.
    return input.size() - inLeft;
}

std::string_view WideBytes(std::u16string_view wide) {
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)};
}

std::u16string WideFromBytes(std::string_view bytes) {
    // Integer division drops an odd last byte: 5 bytes give 2 units, and only 4 bytes are copied.
    std::u16string wide(bytes.size() / sizeof(char16_t), u'\0');
    bytes.copy(reinterpret_cast<char*>(wide.data()), wide.size() * sizeof(char16_t));
    return wide;
}

}  // namespace platform
