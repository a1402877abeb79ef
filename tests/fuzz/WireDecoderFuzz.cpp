// The frames and variants a daemon reads from the network: whatever the bytes, the decoders either
// give a value or raise EWireError, and a value they give encodes and decodes again to the same bytes.
#include "platform/wire/Frame.h"
#include "platform/wire/Messages.h"
#include "platform/wire/VariantCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A generous limit, so that the header check itself is exercised, not only refused.
constexpr size_t kLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using platform::wire::EWireError;
    if (size >= platform::wire::kFrameHeaderBytes) {
        try {
            platform::wire::FramePayloadLength(bytes.substr(0, platform::wire::kFrameHeaderBytes), kLimit);
        } catch (const EWireError&) {
        }
    }
    try {
        const platform::Variant value = platform::wire::DecodeVariant(bytes);
        const std::string again = platform::wire::EncodeVariant(value);
        if (platform::wire::EncodeVariant(platform::wire::DecodeVariant(again)) != again) std::abort();
    } catch (const EWireError&) {
    }
    try {
        // As the daemon decodes a request after the login, with its default limits.
        platform::wire::DecodeRequest(bytes, {2'000'000, 256 * 1024 * 1024});
    } catch (const EWireError&) {
    }
    try {
        platform::wire::DecodeCallReply(bytes);
    } catch (const EWireError&) {
    }
    try {
        platform::wire::DecodeLoginReply(bytes);
    } catch (const EWireError&) {
    }
    return 0;
}
