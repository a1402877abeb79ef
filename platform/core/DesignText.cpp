#include "platform/core/DesignText.h"

#include "platform/core/CodePage.h"

#include <functional>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace platform {
namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct DesignTextCache {
    std::mutex mutex;
    // Elements of an unordered_map never move, so references handed out stay valid.
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> texts;
};

std::string ToGb(std::string_view utf8) {
    auto gb = WideToMultiByte(kCodePageGb, Utf8ToWide(utf8));
    if (!gb) throw std::runtime_error("code page 936 is not installed");
    return *std::move(gb);
}

}  // namespace

const std::string& DesignText(std::string_view utf8) {
    // Never destroyed: objects torn down at exit may still use their texts.
    static auto* cache = new DesignTextCache;
    const std::lock_guard lock(cache->mutex);
    if (auto found = cache->texts.find(utf8); found != cache->texts.end()) return found->second;
    return cache->texts.emplace(std::string(utf8), ToGb(utf8)).first->second;
}

namespace literals {

const std::string& operator""_gb(const char* utf8, size_t length) {
    return DesignText({utf8, length});
}

}  // namespace literals
}  // namespace platform
