#pragma once
// A channel in memory: the browser's messages are queued before a test runs, what the worker sends
// is kept. Once the queue is empty the line counts as closed.

#include "platform/web/Channel.h"
#include "platform/web/Json.h"

#include <deque>
#include <string>
#include <vector>

class MemoryChannel : public platform::web::Channel {
  public:
    /// Queues a browser message.
    void Queue(const std::string& json) { incoming_.push_back({'J', json}); }
    /// Queues a frame of another kind (an upload).
    void QueueFrame(char kind, std::string payload) { incoming_.push_back({kind, std::move(payload)}); }
    bool Send(char kind, std::string_view payload) override;
    std::optional<platform::web::Frame> Receive(std::optional<std::chrono::milliseconds> wait = std::nullopt) override;
    bool Closed() const override { return closed_; }

    const std::vector<platform::web::Frame>& Sent() const { return sent_; }
    /// The JSON messages sent of type `type`, parsed.
    std::vector<platform::web::JsonValue> SentOfType(const std::string& type) const;
    void ClearSent() { sent_.clear(); }

  private:
    std::deque<platform::web::Frame> incoming_;
    std::vector<platform::web::Frame> sent_;
    bool closed_ = false;
};
