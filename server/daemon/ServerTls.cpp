/*
 * Applies the system's TLS settings to an OpenSSL server context and turns each refused setting or
 * unusable file into an EServerConfigError.
 */
#include "server/daemon/ServerTls.h"

#include "server/storage/ServerConfig.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace server {
namespace {

std::string LastTlsError() {
    // ERR_get_error takes the earliest queued error; the rest are cleared so they do not surface
    // in a later message.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    const char* reason = ERR_reason_error_string(code);
    return reason ? reason : "error " + std::to_string(code);
}

}  // namespace

void ConfigureServerTls(SSL_CTX* context, const std::string& certificateFile, const std::string& privateKeyFile) {
    // Missing file names are refused before the context is touched.
    if (certificateFile.empty() || privateKeyFile.empty())
        throw EServerConfigError(
            "DirivoS.ini names no Certificate and PrivateKey in section AppServer; qvtool demo-init makes a "
            "pair for a demo");
    SSL_CTX_set_options(context, SSL_OP_ALL | SSL_OP_NO_SSLv2 | SSL_OP_NO_SSLv3 | SSL_OP_NO_TLSv1 |
                                     SSL_OP_NO_TLSv1_1 | SSL_OP_SINGLE_DH_USE | SSL_OP_NO_COMPRESSION);
    // A client may not make the server redo handshakes on one connection; the server's own order of
    // suites decides.
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    // The minimum version repeats what the option flags above already exclude; the cipher list
    // governs only TLS 1.2.
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_cipher_list(context, kTls12Suites) != 1)
        throw EServerConfigError("the TLS library refuses the server's protocol settings");
    // The file begins with the server's own certificate, followed by any intermediates of its
    // chain.
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1)
        throw EServerConfigError("the certificate " + certificateFile + " cannot be used: " + LastTlsError());
    if (SSL_CTX_use_PrivateKey_file(context, privateKeyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw EServerConfigError("the private key " + privateKeyFile + " cannot be used: " + LastTlsError());
}

}  // namespace server
