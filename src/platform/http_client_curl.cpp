/*
 * Runs https GET requests on one worker thread through curl's multi interface. Get puts a Transfer
 * into the incoming list and wakes the worker, which starts it, drives it and has Finish fill in
 * the reply. The owner polls a CurlRequest that shares the Transfer, and destroying it early only
 * sets a flag for the worker to act on. The thread starts with the first request that gets past
 * the address check and is joined when the client is destroyed. Transfers still open at that point
 * end with an error, so that owners do not poll for ever.
 */
#include "platform/http_client_curl.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/http_library_curl.h"

namespace vf::platform {

namespace {

// One transfer, shared by the request its owner holds and the worker that runs it. The worker
// writes `reply` and then sets `done`; the owner reads `reply` only after seeing `done`.
struct Transfer {
    std::string url;
    std::size_t cap = 0;
    std::string received;   // worker only
    bool tooLarge = false;  // worker only
    // Curl writes here through a raw pointer while the transfer runs. It starts empty because
    // Finish takes an empty text to mean that curl gave no detail.
    char errorText[CURL_ERROR_SIZE] = {};
    HttpReply reply;
    std::atomic<bool> done{false};
    // Set by the owner, read by the worker, which then drops the transfer, as nobody is left to
    // read a reply.
    std::atomic<bool> cancelled{false};
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.cancelled.load(std::memory_order_relaxed)) return 0;
    // The cap itself still fits: with a cap of 1000 and 900 received, 100 more bytes are taken and
    // 200 end the transfer.
    if (t.received.size() + n > t.cap) {
        t.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t.received.append(data, n);
    return n;
}

// Adds the extra certificates to the store the connection verifies against, beside the system's.
CURLcode AddExtraCa(CURL*, void* sslContext, void* file) {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    // The store still belongs to the SSL context and is not freed here. A file that fails to load
    // fails the connection, instead of going on without the extra certificates.
    if (!store || X509_STORE_load_file(store, static_cast<const char*>(file)) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

std::string Escape(const CurlLibrary& curl, const std::string& text) {
    char* escaped = curl.easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return {};
    // Copied so that curl's buffer can be released at once, with curl's own free.
    std::string out = escaped;
    curl.free(escaped);
    return out;
}

}  // namespace

// State shared by the client and its thread. The client owns it and requests hold it weakly, so a
// request may outlive the client.
struct CurlHttpClient::Worker {
    CurlHttpSettings settings;
    const CurlLibrary* curl = nullptr;  // set with multi, before the thread starts
    CURLM* multi = nullptr;
    std::string startError;  // why the first request could not start the worker
    std::mutex mutex;
    std::vector<std::shared_ptr<Transfer>> incoming;  // guarded by mutex
    bool stop = false;                                // guarded by mutex
    // The number of running transfers after the worker's latest pass; atomic because
    // activeTransfers reads it from another thread.
    std::atomic<std::size_t> held{0};
    std::thread thread;

    ~Worker() {
        if (multi) curl->multi_cleanup(multi);
    }
    void Wake() const {
        // The wakeup is the one multi call made while the worker may be using the handle; curl
        // allows it from any thread.
        if (multi) curl->multi_wakeup(multi);
    }
    void Run();
    CURL* Start(Transfer& t) const;
    // Makes the multi handle and starts the thread, once; false (with startError) when it cannot.
    bool Begin();
    void Finish(Transfer& t, CURL* easy, CURLcode result) const;
};

namespace {

class CurlRequest final : public IHttpRequest {
public:
    CurlRequest(std::shared_ptr<Transfer> transfer, std::weak_ptr<CurlHttpClient::Worker> worker)
        : transfer_(std::move(transfer)), worker_(std::move(worker)) {}
    ~CurlRequest() override {
        if (transfer_->done.load(std::memory_order_acquire)) return;
        // The flag goes up before the wake, so the worker finds it on its next pass. If the client
        // is gone, the lock fails and there is nobody to wake.
        transfer_->cancelled.store(true);
        if (auto worker = worker_.lock()) worker->Wake();
    }
    bool done() const override { return transfer_->done.load(std::memory_order_acquire); }
    const HttpReply& reply() const override { return transfer_->reply; }

private:
    std::shared_ptr<Transfer> transfer_;
    std::weak_ptr<CurlHttpClient::Worker> worker_;
};

}  // namespace

// The handle keeps raw pointers to t for the body and the error text, so t must outlive it. Run
// ensures this by holding both in one map entry.
CURL* CurlHttpClient::Worker::Start(Transfer& t) const {
    CURL* easy = curl->easy_init();
    if (!easy) return nullptr;
    curl->easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is not followed; its 3xx status becomes an error in Finish.
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    // Keeps curl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Requests are rare and far apart: no connection is kept open between them.
    curl->easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // Stops early when the server announces a size over the cap; OnBody catches replies that
    // announce none.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl->easy_setopt(easy, CURLOPT_USERAGENT, "vinefall");
    if (!settings.extraCaFile.empty()) {
        // Each connection builds its own store, so the extra certificates reach every one.
        curl->easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl->easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddExtraCa);
        // Curl keeps this pointer, so settings must not change while transfers run.
        curl->easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<char*>(settings.extraCaFile.c_str()));
    }
    return easy;
}

void CurlHttpClient::Worker::Finish(Transfer& t, CURL* easy, CURLcode result) const {
    HttpReply& reply = t.reply;
    if (easy) curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
    // Tested first because an abort by OnBody reaches curl as a plain write error, whose text
    // would hide the real cause.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "the reply is larger than " + std::to_string(t.cap) + " bytes";
    } else if (result != CURLE_OK) {
        const std::string detail = t.errorText[0] ? t.errorText : curl->easy_strerror(result);
        // A timeout reads the same whichever step it hit (connect, TLS handshake, reply).
        reply.error = result == CURLE_OPERATION_TIMEDOUT ? "timed out (" + detail + ")" : detail;
    } else if (reply.status < 200 || reply.status > 299) {
        reply.error = "the server answered with status " + std::to_string(reply.status);
    } else {
        reply.body = std::move(t.received);
    }
    t.received.clear();
    // Must come last: the release store publishes the reply, and the owner may read it from then
    // on.
    t.done.store(true, std::memory_order_release);
}

void CurlHttpClient::Worker::Run() {
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> running;
    // Detaches the handle before freeing it and returns the next entry, so loops can erase as they
    // go.
    auto drop = [&](auto it) {
        curl->multi_remove_handle(multi, it->first);
        curl->easy_cleanup(it->first);
        return running.erase(it);
    };
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> fresh;
        {
            // The lock covers only the swap, so Get does not wait for network work.
            std::lock_guard lock(mutex);
            if (stop) break;
            fresh.swap(incoming);
        }
        for (std::shared_ptr<Transfer>& t : fresh) {
            // Needs no Finish, as the owner has already let go.
            if (t->cancelled) continue;
            CURL* easy = Start(*t);
            if (!easy || curl->multi_add_handle(multi, easy) != CURLM_OK) {
                if (easy) curl->easy_cleanup(easy);
                std::snprintf(t->errorText, sizeof t->errorText, "%s", "the request could not start");
                Finish(*t, nullptr, CURLE_FAILED_INIT);
                continue;
            }
            running.emplace(easy, std::move(t));
        }
        for (auto it = running.begin(); it != running.end();) {
            it = it->second->cancelled ? drop(it) : std::next(it);
        }
        int stillRunning = 0;
        curl->multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out now because the message does not survive the handle's removal in drop.
            const CURLcode result = msg->data.result;
            const auto it = running.find(easy);
            if (it == running.end()) continue;
            if (!it->second->cancelled) Finish(*it->second, easy, result);
            drop(it);
        }
        held.store(running.size());
        // Sleeps until there is traffic, a wakeup or one second has passed. A wakeup sent just
        // before this call is not lost: it makes the poll return at once.
        curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto it = running.begin(); it != running.end();) {
        std::snprintf(it->second->errorText, sizeof it->second->errorText, "%s", "the client was shut down");
        Finish(*it->second, nullptr, CURLE_ABORTED_BY_CALLBACK);
        it = drop(it);
    }
    held.store(0);
}

// A set multi means that the thread is running. A failure is remembered in startError and not
// retried, so later requests fail with the same reason.
bool CurlHttpClient::Worker::Begin() {
    if (multi) return true;
    if (!startError.empty()) return false;  // tried before
    curl = CurlLibrary::Get(&startError);
    if (!curl) return false;
    multi = curl->multi_init();
    if (!multi) {
        startError = "no transfer handle could be made";
        return false;
    }
    // Started last, so the thread sees curl and multi already set.
    thread = std::thread([this] { Run(); });
    return true;
}

// The library is opened and the worker started by the first request, not here: most runs make none.
CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : worker_(std::make_shared<Worker>()) {
    worker_->settings = std::move(settings);
}

CurlHttpClient::~CurlHttpClient() {
    {
        // The worker tests stop under this same mutex before taking the list, so each waiting
        // transfer is finished either here or by Run, not by both.
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
        for (const std::shared_ptr<Transfer>& t : worker_->incoming) {
            std::snprintf(t->errorText, sizeof t->errorText, "%s", "the client was shut down");
            worker_->Finish(*t, nullptr, CURLE_ABORTED_BY_CALLBACK);
        }
        worker_->incoming.clear();
    }
    // Woken after the lock is released, since the worker needs the mutex to see stop. Without the
    // wake, the join could wait out the poll's full second.
    worker_->Wake();
    if (worker_->thread.joinable()) worker_->thread.join();
}

std::size_t CurlHttpClient::activeTransfers() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->held.load() + worker_->incoming.size();
}

std::unique_ptr<IHttpRequest> CurlHttpClient::Get(std::string_view url,
                                                  const std::vector<HttpQueryParam>& query) {
    if (!IsHttpsAddress(url)) return FailedHttpRequest("only https addresses are fetched");
    if (!worker_->Begin())
        return FailedHttpRequest("the HTTP client could not start: " + worker_->startError);
    auto t = std::make_shared<Transfer>();
    t->url.assign(url);
    char separator = t->url.find('?') == std::string::npos ? '?' : '&';
    for (const HttpQueryParam& p : query) {
        t->url += separator;
        t->url += Escape(*worker_->curl, p.name) + "=" + Escape(*worker_->curl, p.value);
        separator = '&';
    }
    t->cap = worker_->settings.maxReplyBytes;
    {
        std::lock_guard lock(worker_->mutex);
        // Pushes a second reference, because the request returned below takes over this one.
        worker_->incoming.push_back(t);
    }
    worker_->Wake();
    return std::make_unique<CurlRequest>(std::move(t), worker_);
}

}  // namespace vf::platform
