#pragma once
// A TLS client that writes whatever bytes a test gives it, for what a well-behaved client never
// sends: broken frames, calls before the login, a request abandoned halfway.

#include <chrono>
#include <memory>
#include <string>

namespace daemontest {

/// How a raw client connects: from which loopback address (each its own client to the daemon's
/// limits), and optionally held to one TLS version and its TLS 1.2 suites.
struct RawConnection {
    std::string from = "127.0.0.1";
    /// TLS1_2_VERSION, TLS1_3_VERSION; 0: whatever both sides support.
    int tlsVersion = 0;
    /// OpenSSL's cipher list for TLS 1.2; empty: the library's default.
    std::string tls12Suites = {};
};

class RawClient {
  public:
    /// Connects to 127.0.0.1:port and completes the TLS handshake (trusting any certificate);
    /// raises asio::system_error when the handshake fails.
    explicit RawClient(int port, const RawConnection& how = {});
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
