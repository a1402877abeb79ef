/*
 * Opens each of three OpenCC configurations once, as a function-local static built on first use
 * and closed at exit. Convert hides the library's error conventions: a configuration that failed
 * to open, a null result or a thrown exception all come back as nullopt.
 */
#include "platform/rudirodezi/OpenccConverter.h"

#include <opencc.h>

#include <memory>

namespace platform {
namespace {

// opencc_open reports failure as (opencc_t)-1 rather than null. The constructor maps it to nullptr
// so the other members only test for null.
const opencc_t kFailedOpen = reinterpret_cast<opencc_t>(-1);

// Hands the converted buffer back to OpenCC's own free function, also when the return leaves
// early.
struct OpenccFree {
    void operator()(char* text) const { opencc_convert_utf8_free(text); }
};

}  // namespace

const OpenccConverter& OpenccConverter::SimplifiedToTraditional() {
    // C++ initializes a function-local static once, even when threads call this at the same time.
    static const OpenccConverter converter("s2t.json");
    return converter;
}

const OpenccConverter& OpenccConverter::SimplifiedToTaiwan() {
    static const OpenccConverter converter("s2tw.json");
    return converter;
}

const OpenccConverter& OpenccConverter::TraditionalToSimplified() {
    static const OpenccConverter converter("t2s.json");
    return converter;
}

// OpenCC finds a bare configuration name in its own data folder.
OpenccConverter::OpenccConverter(const char* configuration) : handle_(opencc_open(configuration)) {
    if (handle_ == kFailedOpen) handle_ = nullptr;
}

OpenccConverter::~OpenccConverter() {
    if (handle_) opencc_close(handle_);
}

std::optional<std::string> OpenccConverter::Convert(std::string_view utf8) const {
    if (!handle_) return std::nullopt;
    // No exception from OpenCC leaves Convert; each one becomes nullopt.
    try {
        const std::unique_ptr<char, OpenccFree> converted(
            opencc_convert_utf8(handle_, utf8.data(), utf8.size()));
        if (!converted) return std::nullopt;
        // The text is copied before the unique_ptr frees OpenCC's buffer.
        return std::string(converted.get());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
