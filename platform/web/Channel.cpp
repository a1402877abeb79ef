/*
 * Frames bytes over a connected stream socket: Send writes the head from FrameHead and then the
 * payload, and Receive optionally polls, reads the head, checks its length and reads the payload.
 * Any failed or ended read or write sets closed_, after which both calls refuse at once.
 */
#include "platform/web/Channel.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::web {

std::string FrameHead(char kind, size_t payloadBytes) {
    // The length counts the kind byte as well and is written most significant byte first: a 3-byte
    // payload gives the bytes 0, 0, 0, 4.
    const auto length = static_cast<uint32_t>(payloadBytes + 1);
    std::string head(5, '\0');
    head[0] = static_cast<char>(length >> 24);
    head[1] = static_cast<char>(length >> 16);
    head[2] = static_cast<char>(length >> 8);
    head[3] = static_cast<char>(length);
    head[4] = kind;
    return head;
}

SocketChannel::SocketChannel(int fd, size_t mostBytes) : fd_(fd), mostBytes_(mostBytes) {}

SocketChannel::~SocketChannel() {
    if (fd_ >= 0) ::close(fd_);
}

bool SocketChannel::Send(char kind, std::string_view payload) {
    if (closed_) return false;
    const std::string head = FrameHead(kind, payload.size());
    for (std::string_view part : {std::string_view(head), payload}) {
        while (!part.empty()) {
            // MSG_NOSIGNAL makes a vanished peer an error return instead of a SIGPIPE; a partial
            // send loops on the rest of the part.
            const ssize_t sent = ::send(fd_, part.data(), part.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) {
                closed_ = true;
                return false;
            }
            part.remove_prefix(static_cast<size_t>(sent));
        }
    }
    return true;
}

bool SocketChannel::ReadExactly(char* into, size_t count) {
    while (count > 0) {
        const ssize_t got = ::recv(fd_, into, count, 0);
        if (got < 0 && errno == EINTR) continue;
        // A return of 0 means the peer closed its end; it and any error other than EINTR both mark
        // the line closed.
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        into += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

std::optional<Frame> SocketChannel::Receive(std::optional<std::chrono::milliseconds> wait) {
    if (closed_) return std::nullopt;
    if (wait) {
        pollfd ready{fd_, POLLIN, 0};
        int answer;
        do answer = ::poll(&ready, 1, static_cast<int>(wait->count()));
        while (answer < 0 && errno == EINTR);
        // A timeout leaves closed_ false, which is how a caller tells it apart from a lost line.
        if (answer == 0) return std::nullopt;
    }
    unsigned char head[5];
    if (!ReadExactly(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    const uint32_t length = (uint32_t{head[0]} << 24) | (uint32_t{head[1]} << 16) | (uint32_t{head[2]} << 8) | head[3];
    // A zero length lacks even the kind byte. An oversized one is refused before anything is
    // allocated, and the line closes because the stream now sits mid-frame.
    if (length == 0 || length - 1 > mostBytes_) {
        closed_ = true;
        return std::nullopt;
    }
    Frame frame;
    frame.kind = static_cast<char>(head[4]);
    frame.payload.resize(length - 1);
    if (!ReadExactly(frame.payload.data(), frame.payload.size())) return std::nullopt;
    return frame;
}

}  // namespace platform::web
