#pragma once
// A self-signed TLS certificate for a demo or a test installation, made with OpenSSL's API: an EC
// P-256 key and a certificate for "localhost", 127.0.0.1 and ::1 (and any further host names), valid
// for ten years. Clients trust it by naming the certificate file itself.

#include <string>
#include <vector>

namespace tools {

struct CertificatePair {
    std::string certificatePem;
    std::string privateKeyPem;
};

/// Raises platform::Exception when OpenSSL fails.
CertificatePair MakeSelfSignedCertificate(const std::vector<std::string>& extraHostNames = {});

}  // namespace tools
