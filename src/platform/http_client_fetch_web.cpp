/*
 * Runs https GET requests in the browser and turns each outcome into a status with a body or an
 * error text. Get builds the address and starts the fetch; a callback passes it to Finish, which
 * fills the shared Transfer that the FetchRequest reads. The Transfer is held twice, by the
 * request and by a heap-allocated TransferRef in the fetch's user data, which Finish deletes.
 * Either Finish or the request's destructor closes the fetch, not both.
 */
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/http_client_fetch.h"

namespace vf::platform {

namespace {

struct Transfer {
    HttpReply reply;
    std::size_t cap = 0;
    bool done = false;
    bool closing = false;  // the owner is closing the fetch; its callback must not close it again
};

// The callbacks' share of the transfer, in the fetch's user data.
using TransferRef = std::shared_ptr<Transfer>;

// Every letter but A-Z a-z 0-9 - . _ ~ as %XX, as URL query values are written.
std::string Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Unsigned, so that a byte above 0x7F still gives kHex indexes of 0..15: the bytes C3 A9
        // become %C3%A9, and a space (0x20) becomes %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    auto* ref = static_cast<TransferRef*>(fetch->userData);
    Transfer& t = **ref;
    t.reply.status = fetch->status;
    if (!succeeded) {
        t.reply.error = t.reply.status > 0
                            ? "the server answered with status " + std::to_string(t.reply.status)
                            : "no reply came";
    } else if (fetch->numBytes > t.cap) {
        // A reply of exactly `cap` bytes passes: with the default of 65536, 65537 is the first
        // size refused.
        t.reply.error = "the reply is larger than " + std::to_string(t.cap) + " bytes";
    } else if (t.reply.status < 200 || t.reply.status > 299) {
        t.reply.error = "the server answered with status " + std::to_string(t.reply.status);
    } else {
        // Copied out, since closing the fetch below frees its data.
        t.reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    t.done = true;
    // Read before `ref` is deleted, since `t` is reached through it.
    const bool closing = t.closing;
    delete ref;
    if (!closing) emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) {
    Finish(fetch, true);
}

void OnError(emscripten_fetch_t* fetch) {
    Finish(fetch, false);
}

class FetchRequest final : public IHttpRequest {
public:
    FetchRequest(std::shared_ptr<Transfer> transfer, emscripten_fetch_t* fetch)
        : transfer_(std::move(transfer)), fetch_(fetch) {}
    ~FetchRequest() override {
        // Finish has already closed the fetch, so fetch_ no longer points to a live one.
        if (transfer_->done) return;
        // Set first, because the close runs Finish from inside the call.
        transfer_->closing = true;
        emscripten_fetch_close(fetch_);  // calls the error callback, then frees the fetch
    }
    bool done() const override { return transfer_->done; }
    const HttpReply& reply() const override { return transfer_->reply; }

private:
    std::shared_ptr<Transfer> transfer_;
    emscripten_fetch_t* fetch_;
};

}  // namespace

std::unique_ptr<IHttpRequest> FetchHttpClient::Get(std::string_view url,
                                                   const std::vector<HttpQueryParam>& query) {
    if (!IsHttpsAddress(url)) return FailedHttpRequest("only https addresses are fetched");
    std::string address(url);
    // An address that already has a query is continued: after "?a=1" comes "&b=2", while a bare
    // address gets "?b=2".
    char separator = address.find('?') == std::string::npos ? '?' : '&';
    for (const HttpQueryParam& p : query) {
        address += separator;
        address += Escape(p.name) + "=" + Escape(p.value);
        separator = '&';
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->cap = maxReplyBytes_;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    attr.userData = new TransferRef(transfer);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, address.c_str());
    if (fetch == nullptr) {
        // No fetch took over this share, so it is freed here instead of in Finish.
        delete static_cast<TransferRef*>(attr.userData);
        return FailedHttpRequest("the request could not start");
    }
    return std::make_unique<FetchRequest>(std::move(transfer), fetch);
}

}  // namespace vf::platform
