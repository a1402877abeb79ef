#pragma once
// The server side of TLS, shared by appserverd and the web host: the protocol versions, suites and
// options every listening socket of the system takes, with the configured certificate and key.

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace server {

/// The suites TLS 1.2 offers: forward secrecy (ECDHE) and authenticated encryption (GCM,
/// ChaCha20-Poly1305) only, no CBC or SHA-1. TLS 1.3's own suites all qualify and stay as they are.
inline constexpr const char* kTls12Suites =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

/// Sets up a server context: TLS 1.2 at least, with the suites above, no renegotiation and no
/// compression, the certificate chain and key of the PEM files. Raises EServerConfigError naming the
/// file that is missing or unusable.
void ConfigureServerTls(SSL_CTX* context, const std::string& certificateFile, const std::string& privateKeyFile);

}  // namespace server
