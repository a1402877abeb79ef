/*
 * Exposes the conversions as C functions that return a pointer into a per-thread string and catch
 * every exception at the C boundary.
 */
#include "platform/rudirodezi/Rudirodezi.h"

#include <string>
#include <string_view>

#include "platform/rudirodezi/ChineseConversion.h"

namespace {

using Conversion = std::string (*)(std::string_view);

const char* ConvertIntoThreadBuffer(const char* text, Conversion convert) noexcept {
    if (!text) return nullptr;
    // Each thread has its own buffer. The next call on that thread overwrites it, so the pointer
    // it returned before stops being valid.
    thread_local std::string result;
    try {
        result = convert(text);
        return result.c_str();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

const char* GBtoBIG5(const char* text) {
    return ConvertIntoThreadBuffer(text, platform::ConvertGbToBig5);
}

const char* BIG5toGB(const char* text) {
    return ConvertIntoThreadBuffer(text, platform::ConvertBig5ToGb);
}
