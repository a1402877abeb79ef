#include "host/web/Gzip.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include <zlib.h>

namespace web {
namespace {

std::string_view TrimmedCoding(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool SameCoding(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A q of zero: "q=0", "q=0.0", "q=0.000".
bool RefusedByWeight(std::string_view parameters) {
    for (size_t at = 0; at < parameters.size();) {
        const size_t end = std::min(parameters.find(';', at), parameters.size());
        const std::string_view parameter = TrimmedCoding(parameters.substr(at, end - at));
        if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
            const std::string_view weight = parameter.substr(2);
            return weight.find_first_not_of("0.") == std::string_view::npos;
        }
        at = end + 1;
    }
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
    // gzip named decides; "*" stands for the codings not named.
    std::optional<bool> named, anyOther;
    for (size_t at = 0; at <= acceptEncoding.size();) {
        const size_t end = std::min(acceptEncoding.find(',', at), acceptEncoding.size());
        const std::string_view item = acceptEncoding.substr(at, end - at);
        const size_t semicolon = item.find(';');
        const std::string_view coding = TrimmedCoding(item.substr(0, semicolon));
        const bool accepted = semicolon == std::string_view::npos || !RefusedByWeight(item.substr(semicolon + 1));
        if (SameCoding(coding, "gzip") || SameCoding(coding, "x-gzip"))
            named = accepted;
        else if (coding == "*")
            anyOther = accepted;
        at = end + 1;
    }
    return named.value_or(anyOther.value_or(false));
}

}  // namespace web
