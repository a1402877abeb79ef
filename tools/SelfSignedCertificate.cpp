/*
 * Builds a self-signed certificate and its private key with OpenSSL and returns both as PEM text.
 * MakeSelfSignedCertificate creates an EC P-256 key, fills in a version 3 certificate field by
 * field, adds the extensions through AddExtension and signs it with SHA-256. ToPem then writes the
 * certificate and the key out through a memory BIO. Each OpenSSL step passes through Check, which
 * throws platform::Exception naming the step that failed, and the Owned handles free every OpenSSL
 * object whether the function returns or throws.
 */
#include "tools/SelfSignedCertificate.h"

#include "platform/core/Exceptions.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace tools {
namespace {

// Ten years of 365 days in seconds: 10 × 365 × 24 × 3600 = 315,360,000. Leap days are not counted.
constexpr long kValidSeconds = 10L * 365 * 24 * 3600;

// A unique_ptr whose deleter calls the given OpenSSL free function, so each object is released on
// every exit path, including a throw from Check.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void Check(bool ok, const char* doing) {
    if (!ok) throw platform::Exception(std::string("making the demo certificate failed while ") + doing);
}

// Runs `write` against a fresh memory BIO and copies out what it wrote. A writer must return 1 on
// success, as the PEM_write_bio functions do. The copy is made while the BIO still lives, because
// `data` points into the BIO's own buffer.
std::string ToPem(const std::function<int(BIO*)>& write, const char* doing) {
    Owned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    Check(bio && write(bio.get()) == 1, doing);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

// Builds the extension from OpenSSL's text syntax (for example "critical,CA:TRUE") and appends it
// at the end. The context names the certificate as both issuer and subject, as a self-signed
// certificate needs.
void AddExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "adding an extension");
}

}  // namespace

CertificatePair MakeSelfSignedCertificate(const std::vector<std::string>& extraHostNames) {
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Check(key != nullptr, "making the key");
    Owned<X509, X509_free> certificate(X509_new());
    Check(certificate != nullptr, "making the certificate");
    // The value 2 means X.509 version 3, which is the version that carries extensions.
    Check(X509_set_version(certificate.get(), 2) == 1, "setting the version");

    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "drawing the serial number");
    // Clearing the top bit keeps the 128-bit serial positive when it is read as a big-endian
    // signed integer; for example, a first byte of 0xC3 becomes 0x43.
    serial[0] &= 0x7f;  // a positive number
    Owned<BIGNUM, BN_free> number(BN_bin2bn(serial, sizeof serial, nullptr));
    Check(number && BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate.get())),
          "setting the serial");
    // The certificate is valid from now (offset 0) until kValidSeconds from now, both in GMT.
    Check(X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0) != nullptr, "setting the start");
    Check(X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidSeconds) != nullptr,
          "setting the end");

    X509_NAME* name = X509_get_subject_name(certificate.get());
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0) == 1,
          "naming the subject");
    // The issuer name is the subject name, which is what makes the certificate self-signed.
    Check(X509_set_issuer_name(certificate.get(), name) == 1, "naming the issuer");
    Check(X509_set_pubkey(certificate.get(), key.get()) == 1, "setting the public key");

    // localhost and both loopback addresses are always present. Each extra host name is appended
    // as a DNS entry, so {"demo.local"} gives "...,IP:::1,DNS:demo.local".
    std::string names = "DNS:localhost,IP:127.0.0.1,IP:::1";
    for (const std::string& host : extraHostNames) names += ",DNS:" + host;
    AddExtension(certificate.get(), NID_subject_alt_name, names);
    // Its own trust anchor: a client names this very certificate as the one it trusts.
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    // keyCertSign goes with CA:TRUE above, and digitalSignature is the usage an EC key needs to
    // sign during the TLS handshake.
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(certificate.get(), NID_subject_key_identifier, "hash");
    // Signing comes after every field and extension because the signature covers them. X509_sign
    // returns the signature's size, hence the test for > 0.
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");

    return {ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); },
                  "writing the certificate"),
            ToPem(
                [&](BIO* bio) {
                    // The key is written unencrypted, with no cipher and no passphrase.
                    return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                },
                "writing the key")};
}

}  // namespace tools
