#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_client.h"

namespace vf::platform {

// An HTTP client whose replies the test gives. Every request is recorded with its address and
// unescaped query; Answer() finishes one, and a request its owner dropped reads as aborted.
class FakeHttpClient final : public IHttpClient {
public:
    struct Call {
        std::string url;
        std::vector<HttpQueryParam> query;
        HttpReply reply;
        bool done = false;
        bool aborted = false;  // the owner dropped the request before it was done
    };

    std::unique_ptr<IHttpRequest> Get(std::string_view url,
                                      const std::vector<HttpQueryParam>& query) override {
        auto call = std::make_shared<Call>();
        call->url.assign(url);
        call->query = query;
        m_Calls.push_back(call);
        return std::make_unique<Request>(std::move(call));
    }

    const std::vector<std::shared_ptr<Call>>& calls() const { return m_Calls; }

    // Finishes request `index` with `reply` (a reply whose error is empty is a success).
    void Answer(size_t index, HttpReply reply) {
        Call& call = *m_Calls.at(index);
        call.reply = std::move(reply);
        call.done = true;
    }
    void AnswerBody(size_t index, std::string body) {
        HttpReply reply;
        reply.status = 200;
        reply.body = std::move(body);
        Answer(index, std::move(reply));
    }
    void AnswerError(size_t index, std::string error) {
        HttpReply reply;
        reply.error = std::move(error);
        Answer(index, std::move(reply));
    }

private:
    class Request final : public IHttpRequest {
    public:
        explicit Request(std::shared_ptr<Call> call) : m_Call(std::move(call)) {}
        ~Request() override {
            if (!m_Call->done) m_Call->aborted = true;
        }
        bool done() const override { return m_Call->done; }
        const HttpReply& reply() const override { return m_Call->reply; }

    private:
        std::shared_ptr<Call> m_Call;
    };

    std::vector<std::shared_ptr<Call>> m_Calls;
};

}  // namespace vf::platform
