#pragma once
// The browser's files (data/web), built into the program so that the host serves exactly the page
// it was built with.

#include <span>
#include <string_view>

namespace web {

struct Asset {
    std::string_view path;
    std::string_view type;
    std::string_view body;
};

/// The file served at `path` ("/index.html"); nullptr when there is none.
const Asset* FindAsset(std::string_view path);
/// Every file, for work done once over all of them (their compression).
std::span<const Asset> AllAssets();

}  // namespace web
