// A transport for the SDK's tests: records every request and answers one only when the test says,
// on the calling (main) thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/HttpClient.h"
#include "engine/Json.h"

namespace gk::test {

class FakeHttpClient : public engine::HttpClient {
public:
    struct Sent {
        engine::HttpRequest request;
        Callback callback;
        bool answered = false;
    };

    bool refuseAll = false;  // Post returns false, as a transport at its own cap does

    bool Post(engine::HttpRequest request, Callback callback) override {
        if (refuseAll) return false;
        sent.push_back({std::move(request), std::move(callback)});
        return true;
    }
    void Poll() override {}
    size_t InFlightCount() const override {
        size_t count = 0;
        for (const Sent& s : sent) count += s.answered ? 0 : 1;
        return count;
    }
    void CancelAll() override {
        for (Sent& s : sent) s.answered = true;
    }

    // Answers request `index` with a completed transfer.
    void Respond(size_t index, long status, std::string body) {
        engine::HttpResponse response;
        response.completed = true;
        response.status = status;
        response.body = std::move(body);
        if (status >= 400) response.error = "HTTP " + std::to_string(status);
        Deliver(index, response);
    }
    void RespondOk(size_t index, std::string body = "{}") { Respond(index, 200, std::move(body)); }
    // Ends request `index` without a completed transfer (refused, timed out, bad certificate).
    void Fail(size_t index, std::string error) {
        engine::HttpResponse response;
        response.error = std::move(error);
        Deliver(index, response);
    }

    // The path of request `index` ("/v1/newSession").
    std::string Path(size_t index) const {
        const std::string& url = sent.at(index).request.url;
        const size_t hostStart = url.find("://");
        const size_t pathStart = url.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
        return pathStart == std::string::npos ? std::string() : url.substr(pathStart);
    }
    engine::JsonValue Body(size_t index) const {
        engine::JsonValue body;
        std::string error;
        EXPECT_TRUE(engine::ParseJson(sent.at(index).request.body, body, error)) << error;
        return body;
    }
    // The request's "event_data", itself parsed.
    engine::JsonValue EventData(size_t index) const {
        const engine::JsonValue body = Body(index);
        engine::JsonValue data;
        std::string error;
        EXPECT_TRUE(body.contains("event_data") && body["event_data"].is_string());
        EXPECT_TRUE(engine::ParseJson(body.value("event_data", std::string()), data, error)) << error;
        return data;
    }
    // Indices of the requests sent to `path`.
    std::vector<size_t> SentTo(std::string_view path) const {
        std::vector<size_t> found;
        for (size_t i = 0; i < sent.size(); ++i)
            if (Path(i) == path) found.push_back(i);
        return found;
    }

    std::vector<Sent> sent;

private:
    void Deliver(size_t index, const engine::HttpResponse& response) {
        Sent& s = sent.at(index);
        ASSERT_FALSE(s.answered) << "request " << index << " was answered already";
        s.answered = true;
        Callback callback = std::move(s.callback);  // the callback may post again and grow `sent`
        callback(response);
    }
};

}  // namespace gk::test
