/*
 * Prepares a demo installation for clients that connect over the network. DemoAppServerSection
 * names the certificate and key by paths under tls/, relative to the server folder.
 * WriteDemoCertificate creates that self-signed pair there once and refreshes the client's copy of
 * the certificate on every run. GiveDemoPasswords sets a new random password for each of the four
 * demo users in the system database inside one transaction and commits it. Only then does it write
 * each password to its own owner-only file through WritePrivateFile, so a file that fails to write
 * throws after the new passwords are already committed.
 */
#include "tools/DemoNetwork.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileIo.h"
#include "platform/core/Paths.h"
#include "server/demo/DemoData.h"
#include "server/services/NetworkLogins.h"
#include "server/storage/Backend.h"
#include "server/storage/TransactionGuard.h"
#include "tools/SelfSignedCertificate.h"

#include <openssl/rand.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tools {
namespace {

namespace fs = std::filesystem;

// The AppServer section and WriteDemoCertificate both build the certificate and key paths from
// this folder, so the names written to DirivoS.ini match the files that are created.
constexpr std::string_view kTlsFolder = "tls/";
constexpr std::string_view kCertificate = "appserver.crt";
constexpr std::string_view kPrivateKey = "appserver.key";
// No letters that read alike (l, 1, I, O, 0).
constexpr std::string_view kPasswordAlphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// With 56 characters to draw from, 14 of them give roughly 81 bits.
constexpr int kPasswordLength = 14;

std::string RandomPassword() {
    std::string password;
    while (password.size() < kPasswordLength) {
        unsigned char byte = 0;
        // A failing generator throws instead of yielding a weaker password.
        if (RAND_bytes(&byte, 1) != 1) throw platform::Exception("no random numbers for a password");
        // Bytes past the last whole multiple of the alphabet would favour its first letters.
        if (byte >= 256 / kPasswordAlphabet.size() * kPasswordAlphabet.size()) continue;
        // 256 / 56 is 4, so bytes 0 to 223 are kept and bytes 224 to 255 are drawn again; a kept
        // byte of 100 picks index 100 % 56 = 44.
        password.push_back(kPasswordAlphabet[byte % kPasswordAlphabet.size()]);
    }
    return password;
}

}  // namespace

std::string DemoAppServerSection() {
    return "[AppServer]\r\n"
           "; appserverd: clients on other machines set ComputerName to this machine and ServerPort to "
           "Port.\r\n"
           "Address=127.0.0.1\r\nPort=" +
           std::to_string(kDemoServerPort) + "\r\nCertificate=" + std::string(kTlsFolder) +
           std::string(kCertificate) + "\r\nPrivateKey=" + std::string(kTlsFolder) +
           std::string(kPrivateKey) + "\r\n";
}

bool WritePrivateFile(const std::string& file, const std::string& bytes) {
    // The umask is process-wide. Narrowing it to 077 only for the write keeps group and other bits
    // off the new file, and the chmod afterwards sets 0600 however the file came to exist.
    const mode_t previous = ::umask(077);
    const bool written = platform::WriteFileAtomically(file, bytes);
    ::umask(previous);
    return written && ::chmod(file.c_str(), 0600) == 0;
}

bool WriteDemoCertificate(const std::string& serverFolder, const std::string& clientFolder,
                          std::ostream& err) {
    const std::string folder = serverFolder + std::string(kTlsFolder);
    const std::string certificate = folder + std::string(kCertificate);
    const std::string key = folder + std::string(kPrivateKey);
    const std::string clientCopy = clientFolder + std::string(kCertificate);
    std::error_code error;
    // The pair is made again when either file is missing or cannot be checked, so a lone key or
    // certificate is replaced together with its partner.
    if (!fs::exists(certificate, error) || !fs::exists(key, error)) {
        if (!platform::ForcePrivateDirectories(folder)) {
            err << "qvtool: cannot create " << folder << ": " << std::strerror(errno) << "\n";
            return false;
        }
        const CertificatePair pair = MakeSelfSignedCertificate();
        if (!WritePrivateFile(key, pair.privateKeyPem) ||
            !platform::WriteFileAtomically(certificate, pair.certificatePem)) {
            err << "qvtool: cannot write the certificate in " << folder << ": " << std::strerror(errno)
                << "\n";
            return false;
        }
    }
    // The client's copy is refreshed even when the pair was kept, so it follows the server's
    // certificate.
    fs::copy_file(certificate, clientCopy, fs::copy_options::overwrite_existing, error);
    if (error) {
        err << "qvtool: cannot copy the certificate to " << clientCopy << ": " << error.message() << "\n";
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> GiveDemoPasswords(server::Backend& backend,
                                                                   const std::string& passwordFolder) {
    if (!platform::ForceDirectories(passwordFolder))
        throw platform::Exception("cannot create " + passwordFolder + ": " + std::strerror(errno));
    ::chmod(passwordFolder.c_str(), 0700);
    std::vector<std::pair<std::string, std::string>> passwords;
    const auto system = backend.OpenSystem();
    server::TransactionGuard transaction(*system);
    for (const std::string_view user :
         {server::kDemoAdministrator, server::kDemoViewer, server::kDemoClerk, server::kDemoAgent}) {
        passwords.emplace_back(user, RandomPassword());
        server::SetPassword(*system, user, passwords.back().second);
    }
    transaction.Commit();
    for (const auto& [user, password] : passwords) {
        const std::optional<std::string> file = platform::JoinPlainName(passwordFolder, user);
        if (!file || !WritePrivateFile(*file, password + "\n"))
            throw platform::Exception("cannot write the password of " + user + " into " + passwordFolder +
                                      ": " + (file ? std::strerror(errno) : "no plain file name"));
    }
    return passwords;
}

}  // namespace tools
