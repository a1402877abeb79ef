#include "host/web/Gzip.h"

#include "platform/core/AnsiString.h"

#include <optional>
#include <stdexcept>

#include <boost/beast/http/rfc7230.hpp>
#include <zlib.h>

namespace web {
namespace {

// A q of zero: "q=0", "q=0.0", "q=0.000".
bool RefusedByWeight(const boost::beast::http::param_list& parameters) {
    for (const auto& [name, value] : parameters)
        if (platform::SameText(name, "q")) return !value.empty() && value.find_first_not_of("0.") == std::string_view::npos;
    return false;
}

}  // namespace

std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start compressing");
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib cannot compress the browser's files");
    return out;
}

bool AcceptsGzip(std::string_view acceptEncoding) {
    // gzip named decides; "*" stands for the codings not named. Beast parses the list (codings with
    // their parameters, as RFC 7230 writes such lists).
    std::optional<bool> named, anyOther;
    for (const auto& [coding, parameters] : boost::beast::http::ext_list(acceptEncoding)) {
        const bool accepted = !RefusedByWeight(parameters);
        if (platform::SameText(coding, "gzip") || platform::SameText(coding, "x-gzip"))
            named = accepted;
        else if (coding == "*")
            anyOther = accepted;
    }
    return named.value_or(anyOther.value_or(false));
}

}  // namespace web
