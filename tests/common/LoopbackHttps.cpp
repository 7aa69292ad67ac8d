// Certificates made with OpenSSL's C API (P-256 keys, quick to make), and the in-process server.
#include "tests/common/LoopbackHttps.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

namespace gk::test {

namespace {

// OpenSSL objects must be released by their own free functions, so the unique_ptr aliases below
// need these deleters instead of delete.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Throws on failure, so callers holding a raw FILE or socket must close it before they check the
// result.
void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(fmt::format("test certificates: {} failed", what));
}

Key MakeKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "EVP_EC_gen");
    return key;
}

// The value uses OpenSSL's configuration syntax: "critical,CA:TRUE" gives a critical extension
// whose content is CA:TRUE.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Gives the extension code both certificates: "hash" is computed from the subject's public key
    // and "keyid" is taken from the issuer. The public key must therefore be set before extensions
    // are added.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "X509V3_EXT_conf_nid");
    Check(X509_add_ext(cert, extension, -1) == 1, "X509_add_ext");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// Signed by `issuerKey`; `issuer` null makes it self-signed. `altNames` null makes an authority.
Cert MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
                     const char* altNames) {
    Cert cert(X509_new());
    Check(cert != nullptr, "X509_new");
    X509* c = cert.get();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    Check(X509_set_version(c, 2) == 1, "X509_set_version");
    // Serials must differ under one issuer: the test authority uses 1 for itself, then 2 and 3.
    // The untrusted authority can use 1 again because it is a different issuer.
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Validity starts an hour ago, so a small clock difference does not make the certificate "not
    // yet valid"; it ends 604800 seconds, or seven days, from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 7L * 24 * 3600);
    Check(X509_set_pubkey(c, key) == 1, "X509_set_pubkey");
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Gridkeep tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own issuer, so its subject name must be filled in before it
    // is copied as the issuer name below.
    X509* signer = issuer ? issuer : c;
    Check(X509_set_issuer_name(c, X509_get_subject_name(signer)) == 1, "X509_set_issuer_name");
    // Must come before the authority identifier: in a self-signed certificate that one is read
    // from the subject identifier added here.
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    if (!altNames) {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(c, signer, NID_subject_alt_name, altNames);
    }
    // Signing comes last because the signature covers all the fields and extensions above.
    // X509_sign returns the signature's size, hence the test for more than zero.
    Check(X509_sign(c, issuerKey, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

void WriteCertificate(const std::string& path, X509* cert) {
    FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "opening a certificate file");
    // The result is kept until the file is closed, so a failed write does not leak the handle when
    // Check throws.
    const bool ok = PEM_write_X509(file, cert) == 1;
    std::fclose(file);
    Check(ok, "PEM_write_X509");
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "opening a key file");
    // No cipher is given, so the key is written unencrypted and can be read without a passphrase.
    const bool ok = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    Check(ok, "PEM_write_PrivateKey");
}

}  // namespace

TestCertificates WriteTestCertificates(const std::filesystem::path& dir) {
    TestCertificates out;
    out.caFile = (dir / "ca.pem").string();
    out.certFile = (dir / "server.pem").string();
    out.keyFile = (dir / "server-key.pem").string();
    out.untrustedCaFile = (dir / "untrusted-ca.pem").string();
    out.otherHostCertFile = (dir / "other-host.pem").string();

    Key caKey = MakeKey();
    Cert ca = MakeCertificate(caKey.get(), "Gridkeep test CA", nullptr, caKey.get(), 1, nullptr);
    Key serverKey = MakeKey();
    Cert server = MakeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2, "IP:127.0.0.1,DNS:localhost");
    // Uses the server's key, so the one key file fits both certificates and only the host name
    // differs.
    Cert otherHost = MakeCertificate(serverKey.get(), "elsewhere.invalid", ca.get(), caKey.get(), 3, "DNS:elsewhere.invalid");
    Key otherKey = MakeKey();
    Cert other = MakeCertificate(otherKey.get(), "Gridkeep untrusted CA", nullptr, otherKey.get(), 1, nullptr);

    WriteCertificate(out.caFile, ca.get());
    WriteCertificate(out.certFile, server.get());
    WriteKey(out.keyFile, serverKey.get());
    WriteCertificate(out.untrustedCaFile, other.get());
    WriteCertificate(out.otherHostCertFile, otherHost.get());
    return out;
}

int UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    Check(fd >= 0, "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose a free port; getsockname then puts the chosen number into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    // Checked after the close, so a failure does not leak the socket.
    Check(ok, "bind to a free port");
    return ntohs(address.sin_port);
}

LoopbackHttps::LoopbackHttps(nlohmann::ordered_json remoteConfig, ServedCertificate served) {
    // The files must be on disk before the server that is given their paths starts.
    certificates_ = WriteTestCertificates(directory_.path());
    tools::ServerOptions options;
    options.certFile = served == ServedCertificate::ForThisHost ? certificates_.certFile : certificates_.otherHostCertFile;
    options.keyFile = certificates_.keyFile;
    options.dbPath = dbPath();
    options.remoteConfig = std::move(remoteConfig);
    server_ = std::make_unique<tools::BeaconlyticsServer>(std::move(options));
    if (!server_->Start(0)) throw std::runtime_error("loopback server: " + server_->error());
    // The port is known only after Start. The address form matches the certificate's IP entry,
    // while the other host's certificate has no entry for it.
    baseUrl_ = fmt::format("https://127.0.0.1:{}", server_->port());
}

// Stops the server while the directory holding its database still exists; directory_ is declared
// first and so is removed last.
LoopbackHttps::~LoopbackHttps() { server_->Stop(); }

}  // namespace gk::test
