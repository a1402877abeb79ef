#pragma once
// The worker's line to the front process: frames of a kind byte and a payload, over a stream socket
// (4 bytes length, big-endian, then the kind and the payload). Kinds: 'J' a JSON message for or from
// the browser, 'F' a file for the user (its name, a NUL, its bytes), 'L' the login and its answer.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

struct Frame {
    char kind = 0;
    std::string payload;
};

class Channel {
  public:
    virtual ~Channel() = default;
    /// False when the other side is gone.
    virtual bool Send(char kind, std::string_view payload) = 0;
    /// The next frame, waiting at most `wait` (forever when nullopt); nullopt on timeout or when the
    /// line is closed (Closed() tells which).
    virtual std::optional<Frame> Receive(std::optional<std::chrono::milliseconds> wait = std::nullopt) = 0;
    virtual bool Closed() const = 0;
};

/// A channel over a connected stream socket, which it owns. Frames larger than `mostBytes` close it.
class SocketChannel : public Channel {
  public:
    SocketChannel(int fd, size_t mostBytes);
    ~SocketChannel() override;
    SocketChannel(const SocketChannel&) = delete;
    SocketChannel& operator=(const SocketChannel&) = delete;

    bool Send(char kind, std::string_view payload) override;
    std::optional<Frame> Receive(std::optional<std::chrono::milliseconds> wait = std::nullopt) override;
    bool Closed() const override { return closed_; }

  private:
    bool ReadExactly(char* into, size_t count);

    int fd_;
    size_t mostBytes_;
    bool closed_ = false;
};

/// The 5-byte head of a frame.
std::string FrameHead(char kind, size_t payloadBytes);

}  // namespace platform::web
