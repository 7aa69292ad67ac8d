// A local Beaconlytics backend over loopback HTTPS for tests: a certificate authority and a server
// certificate for 127.0.0.1 and localhost made at test time (plus a second authority that signed
// nothing the server shows), and the server running in-process on a free port.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tests/common/TempDirectory.h"
#include "tools/beaconlytics-server/BeaconlyticsServer.h"

namespace gk::test {

struct TestCertificates {
    std::string caFile;           // the authority that signed the server certificate (PEM)
    std::string certFile;         // the server's certificate, for 127.0.0.1 and localhost
    std::string keyFile;          // its private key
    std::string untrustedCaFile;  // an authority of its own that signed nothing here
    std::string otherHostCertFile;  // signed by caFile, same key, but only for "elsewhere.invalid"
};

// Writes fresh keys and certificates into `dir`; throws std::runtime_error when OpenSSL fails.
TestCertificates WriteTestCertificates(const std::filesystem::path& dir);

// A loopback port with nothing listening on it (just released by the system), for a refused connection.
int UnusedLoopbackPort();

// Which certificate the server presents: its own, or a trusted one for another host name.
enum class ServedCertificate { ForThisHost, ForOtherHost };

class LoopbackHttps {
public:
    // Starts the server at once; throws std::runtime_error when it cannot.
    explicit LoopbackHttps(nlohmann::ordered_json remoteConfig = nlohmann::ordered_json::object(),
                           ServedCertificate served = ServedCertificate::ForThisHost);
    ~LoopbackHttps();
    LoopbackHttps(const LoopbackHttps&) = delete;
    LoopbackHttps& operator=(const LoopbackHttps&) = delete;

    // "https://127.0.0.1:PORT", no trailing slash.
    const std::string& baseUrl() const { return baseUrl_; }
    // baseUrl() + path, e.g. Url("/v1/customEvent").
    std::string Url(std::string_view path) const { return baseUrl_ + std::string(path); }
    const std::string& caFile() const { return certificates_.caFile; }
    const std::string& untrustedCaFile() const { return certificates_.untrustedCaFile; }
    const TestCertificates& certificates() const { return certificates_; }
    std::string dbPath() const { return directory_.File("beaconlytics.db"); }
    int port() const { return server_->port(); }
    tools::BeaconlyticsServer& server() { return *server_; }

private:
    TempDirectory directory_;
    TestCertificates certificates_;
    std::unique_ptr<tools::BeaconlyticsServer> server_;
    std::string baseUrl_;
};

}  // namespace gk::test
