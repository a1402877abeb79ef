/*
 * Stands in for the browser connection in tests. Receive hands out the frames queued beforehand,
 * in order. Send keeps everything the worker writes, and SentOfType filters those frames down to
 * parsed JSON messages of one type.
 */
#include "tests/platform/web/MemoryChannel.h"

bool MemoryChannel::Send(char kind, std::string_view payload) {
    sent_.push_back({kind, std::string(payload)});
    // Sending never fails, so the worker never sees a broken line.
    return true;
}

std::optional<platform::web::Frame> MemoryChannel::Receive(std::optional<std::chrono::milliseconds> wait) {
    if (incoming_.empty()) {
        // A test that waits for input it never queued would otherwise wait for ever.
        if (!wait) closed_ = true;
        return std::nullopt;
    }
    platform::web::Frame frame = incoming_.front();
    incoming_.pop_front();
    return frame;
}

std::vector<platform::web::JsonValue> MemoryChannel::SentOfType(const std::string& type) const {
    std::vector<platform::web::JsonValue> found;
    for (const platform::web::Frame& frame : sent_) {
        // Only 'J' frames hold JSON; download frames and others are skipped.
        if (frame.kind != 'J') continue;
        auto message = platform::web::ParseJson(frame.payload);
        if (message && (*message)["t"].Str() == type) found.push_back(*message);
    }
    return found;
}
