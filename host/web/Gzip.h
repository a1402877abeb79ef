#pragma once
// gzip for the browser's files: compressed once when the host starts, sent to browsers that accept it.

#include <string>
#include <string_view>

namespace web {

/// `bytes` as a gzip member (RFC 1952), at the best compression.
std::string Gzip(std::string_view bytes);

/// Whether an Accept-Encoding header value accepts gzip (by name or "*", and not with q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace web
