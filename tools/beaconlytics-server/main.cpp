// beaconlytics-server: the local Beaconlytics backend for development and tests.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "tools/beaconlytics-server/BeaconlyticsServer.h"
#include "tools/beaconlytics-server/BeaconlyticsStore.h"

namespace {

int Dump(const std::string& dbPath) {
    std::string error;
    auto store = tools::BeaconlyticsStore::Open(dbPath, tools::BeaconlyticsStore::OpenMode::ExistingReadOnly, error);
    if (!store) {
        fmt::print(stderr, "beaconlytics-server: {}\n", error);
        return 1;
    }
    fmt::print("database: {}\n{}", dbPath, store->Summary());
    return 0;
}

bool ReadRemoteConfig(const std::string& path, nlohmann::ordered_json& out) {
    std::ifstream in(path);
    if (!in) {
        fmt::print(stderr, "beaconlytics-server: cannot read --remote-config {}\n", path);
        return false;
    }
    out = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!out.is_object()) {
        fmt::print(stderr, "beaconlytics-server: --remote-config {} must hold one JSON object\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local Beaconlytics backend: HTTPS endpoints under /v1/, everything received stored in SQLite."};
    int port = 8443;
    std::string host = "127.0.0.1";
    tools::ServerOptions options;
    options.dbPath = "beaconlytics.db";
    std::string remoteConfigFile;
    std::vector<std::string> faults;
    bool dump = false;
    app.add_option("--port", port, "port to listen on; 0 picks a free one (printed)")->check(CLI::Range(0, 65535));
    app.add_option("--host", host, "address to listen on")->capture_default_str();
    app.add_option("--cert", options.certFile, "PEM certificate (chain) the server presents");
    app.add_option("--key", options.keyFile, "PEM private key of the certificate");
    app.add_option("--db", options.dbPath, "SQLite database file (created when missing)")->capture_default_str();
    app.add_option("--remote-config", remoteConfigFile, "JSON object answered as the remote values (Rc)");
    app.add_option("--fault", faults,
                   "ENDPOINT=FAULT, e.g. customEvent=500; FAULT is 500, invalid-json, hang or delay:MS");
    app.add_flag("--dump", dump, "print a summary of what the database holds, then exit");
    CLI11_PARSE(app, argc, argv);

    if (dump) return Dump(options.dbPath);
    if (options.certFile.empty() || options.keyFile.empty()) {
        fmt::print(stderr, "beaconlytics-server: --cert and --key are required to serve\n");
        return 2;
    }
    if (!remoteConfigFile.empty() && !ReadRemoteConfig(remoteConfigFile, options.remoteConfig)) return 2;
    options.host = host;

    tools::BeaconlyticsServer server(options);
    for (const std::string& text : faults) {
        const size_t equals = text.find('=');
        auto endpoint = tools::EndpointFromName(text.substr(0, equals));
        auto fault = equals == std::string::npos ? std::nullopt : tools::ParseServerFault(text.substr(equals + 1));
        if (!endpoint || !fault) {
            fmt::print(stderr, "beaconlytics-server: bad --fault {}\n", text);
            return 2;
        }
        server.SetFault(*endpoint, *fault);
    }

    // The listener threads inherit the blocked signals, so only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    if (!server.Start(port)) {
        fmt::print(stderr, "beaconlytics-server: {}\n", server.error());
        return 1;
    }
    fmt::print("beaconlytics-server listening on https://{}:{} (database {})\n", host, server.port(), options.dbPath);
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    fmt::print("beaconlytics-server stopped\n");
    return 0;
}
