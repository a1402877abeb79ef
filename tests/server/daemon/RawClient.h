#pragma once
// A TLS client that writes whatever bytes a test gives it, for what a well-behaved client never
// sends: broken frames, calls before the login, a request abandoned halfway.

#include <chrono>
#include <memory>
#include <string>

namespace daemontest {

class RawClient {
  public:
    /// Connects to 127.0.0.1:port and completes the TLS handshake (trusting any certificate).
    explicit RawClient(int port);
    ~RawClient();

    void Write(const std::string& bytes);
    /// Everything the server sends until it closes the connection, or until `patience` is over
    /// (then `closed` is false).
    std::string ReadUntilClosed(bool& closed, std::chrono::milliseconds patience = std::chrono::seconds(10));
    /// One whole frame's payload.
    std::string ReadFrame();
    /// Drops the connection at once, without a TLS goodbye.
    void Abandon();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace daemontest
