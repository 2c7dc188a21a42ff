#include "platform/terminal/nats_link.h"

#include <dlfcn.h>
#include <nats/nats.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/run_time_library.h"

namespace platform {
namespace {

// Every libnats function the link calls. libnats is looked up when a network is first
// named, so a program that names none never loads it and all it pulls in.
// clang-format off
#define TAVRIX_NATS_FUNCTIONS(F)                                                                  \
    F(natsOptions_Create) F(natsOptions_Destroy) F(natsOptions_SetServers)                        \
    F(natsOptions_SetUserInfo) F(natsOptions_SetToken) F(natsOptions_SetSecure)                   \
    F(natsOptions_LoadCATrustedCertificates) F(natsOptions_SetName) F(natsOptions_SetTimeout)     \
    F(natsOptions_SetAllowReconnect) F(natsOptions_SetPingInterval)                               \
    F(natsOptions_SetMaxPingsOut) F(natsOptions_SetErrorHandler) F(natsConnection_Connect)        \
    F(natsConnection_Close) F(natsConnection_Destroy) F(natsConnection_IsClosed)                  \
    F(natsConnection_GetServers) F(natsConnection_JetStream) F(jsCtx_Destroy) F(jsOptions_Init)   \
    F(jsStreamConfig_Init) F(js_GetStreamInfo) F(js_AddStream) F(js_UpdateStream)                 \
    F(jsStreamInfo_Destroy) F(jsPubOptions_Init) F(js_Publish) F(jsPubAck_Destroy)                \
    F(jsSubOptions_Init) F(js_SubscribeSync) F(natsSubscription_NextMsg)                          \
    F(natsSubscription_Destroy) F(natsMsg_GetMetaData) F(jsMsgMetaData_Destroy)                   \
    F(natsMsg_GetData) F(natsMsg_GetDataLength) F(natsMsg_Destroy) F(kvConfig_Init)               \
    F(js_KeyValue) F(js_CreateKeyValue) F(kvStore_Create) F(kvStore_Get) F(kvEntry_Destroy)       \
    F(kvStore_Destroy)
// clang-format on

struct Nats {
#define TAVRIX_NATS_POINTER(f) decltype(&::f) f = nullptr;
    TAVRIX_NATS_FUNCTIONS(TAVRIX_NATS_POINTER)
#undef TAVRIX_NATS_POINTER
};

constexpr const char* natsLibrary = "libnats.so.3.4";

// libnats, loaded on the first call for the rest of the program's life; null, with the
// reason, when it is not installed or lacks a function.
const Nats* loadNats(std::string& error) {
    static std::string failure;
    static const Nats* const loaded = []() -> const Nats* {
        const std::string needs = "The station network needs libnats (Debian package libnats3.4)";
        void* library = openLibrary(natsLibrary);
        if (!library) {
            failure = needs + ", which is not installed: no network";
            return nullptr;
        }
        static Nats found;
        const char* missing = nullptr;
#define TAVRIX_NATS_LOOK_UP(f)          \
    bindFunction(library, #f, found.f); \
    if (!found.f && !missing) missing = #f;
        TAVRIX_NATS_FUNCTIONS(TAVRIX_NATS_LOOK_UP)
#undef TAVRIX_NATS_LOOK_UP
        if (missing) {
            failure = needs + ": " + natsLibrary + " has no " + missing + ": no network";
            return nullptr;
        }
        return &found;
    }();
    if (!loaded) error = failure;
    return loaded;
}

using Clock = std::chrono::steady_clock;

constexpr int64_t connectTimeoutMs = 1500;  // for each server of the list
constexpr int64_t requestWaitMs = 1500;     // a JetStream request and a publish
constexpr auto retryInterval = std::chrono::seconds(2);
constexpr auto stopWait = std::chrono::milliseconds(1500);
constexpr int idleWaitMs = 100;  // how long the thread waits for the stream when idle
// How often an idle session compares its consumer with the stream and sees whether the
// cluster can keep the stream on more servers.
constexpr auto upkeepInterval = std::chrono::seconds(2);
// A contest lasts at most a few days: an event resent within a week is known by its id.
constexpr int64_t duplicateWindowNs = int64_t{7} * 24 * 3600 * 1000000000;

bool isNetworkName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An address as shown: a user and password written into it left out.
std::string shownUrl(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = url.rfind('@');
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

struct ServerList {
    std::vector<std::string> urls;  // as libnats takes them
    std::string shown;              // as the notices name them
    bool secure = false;
};

// The servers of the settings; false, with the reason, when one is not a NATS address or
// only some of them are TLS.
bool parseServers(const std::string& servers, ServerList& list, std::string& error) {
    size_t start = 0;
    int tls = 0;
    while (start <= servers.size()) {
        size_t comma = servers.find(',', start);
        if (comma == std::string::npos) comma = servers.size();
        const std::string given = trimmed(servers.substr(start, comma - start));
        start = comma + 1;
        if (given.empty()) continue;
        std::string url = given;
        const size_t scheme = url.find("://");
        if (scheme == std::string::npos) {
            url = "nats://" + url;
        } else if (url.compare(0, scheme, "nats+tls") == 0) {
            url = "tls" + url.substr(scheme);
            ++tls;
        } else if (url.compare(0, scheme, "tls") == 0) {
            ++tls;
        } else if (url.compare(0, scheme, "nats") != 0) {
            error = "The station network's server " + shownUrl(given) +
                    " is not nats://, tls:// or nats+tls://";
            return false;
        }
        const std::string rest = url.substr(url.find("://") + 3);
        if (rest.empty() || std::any_of(url.begin(), url.end(), [](char c) {
                return static_cast<unsigned char>(c) <= ' ' || c == 0x7F;
            })) {
            error = "The station network's server \"" + shownUrl(given) + "\" is not an address";
            return false;
        }
        list.urls.push_back(url);
        list.shown += (list.shown.empty() ? "" : ",") + shownUrl(given);
    }
    if (list.urls.empty()) {
        error = "The station network names no server";
        return false;
    }
    if (tls != 0 && tls != static_cast<int>(list.urls.size())) {
        error = "The station network's servers are either all nats+tls:// or none";
        return false;
    }
    list.secure = tls != 0;
    return true;
}

// The event's id as a header value: printable ASCII as it is, anything else in hex, so that
// no id can end the header or add one.
std::string headerSafeId(const std::string& id) {
    if (std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; })) return id;
    static const char digits[] = "0123456789abcdef";
    std::string hex = "x-";
    for (const char c : id) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

void quietErrors(natsConnection*, natsSubscription*, natsStatus, void*) {}

}  // namespace

struct NatsLink::Shared {
    Shared(const Nats& n, natsOptions* o, const NetworkSettings& settings, ServerList servers,
           std::shared_ptr<const News> told)
        : nats(n),
          options(o),
          station(settings.station),
          stream("TAVRIX_" + settings.contest),
          subject("tavrix." + settings.contest + ".events"),
          bucket("TAVRIX_" + settings.contest + "_SERIALS"),
          shown(std::move(servers.shown)),
          news(std::move(told)) {}
    ~Shared() { nats.natsOptions_Destroy(options); }
    const Nats& nats;
    natsOptions* const options;  // the servers, the login and TLS, for every connect
    const std::string station, stream, subject, bucket, shown;
    const std::shared_ptr<const News> news;  // told of every event, claim and notice

    std::mutex mutex;              // guards everything below but the atomics
    std::condition_variable wake;  // the end, an event to publish, a claim asked for
    std::condition_variable ended;
    struct Outgoing {
        std::string id, data;
    };
    std::deque<Outgoing> outgoing;  // given to publish(), not yet acknowledged
    uint64_t acknowledged = 0;
    std::vector<NetworkEvent> events;
    std::deque<int> claimsAsked;
    std::vector<int> claims;
    std::deque<std::string> notices;
    natsConnection* connection = nullptr;  // the current one, closed by the destructor
    bool done = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> connected{false};
};

namespace {

enum class Told { Nothing, Gone, Refused, Untrusted, NoStream, TooFewServers };

// How long a server may take to keep the stream before it is told that it keeps none.
constexpr auto streamPatience = std::chrono::seconds(10);

void say(NatsLink::Shared& s, const std::string& what) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.notices.push_back("The station network " + s.shown + " " + what);
    platform::tell(s.news);
}

// Says what is new about the network, once each time it changes.
void tell(NatsLink::Shared& s, Told& told, Told now) {
    if (now == told) return;
    switch (now) {
        case Told::Nothing: say(s, "is back"); break;
        case Told::Gone: say(s, "does not answer"); break;
        case Told::Refused: say(s, "refuses the login"); break;
        case Told::Untrusted:
            say(s, "fails the TLS handshake: is its certificate of the certificate authority?");
            break;
        case Told::NoStream: say(s, "keeps no stream: is JetStream on (nats-server -js)?"); break;
        case Told::TooFewServers:
            say(s, "waits for a third server to keep the stream on three");
            break;
    }
    told = now;
}

// One connection's work, from its connect until it is lost or the link stops: the stream,
// the consumer, the publishing and the claims.
class Session {
  public:
    Session(NatsLink::Shared& s, natsConnection* nc, Told& told, uint64_t& last, int& highestTaken)
        : s_(s), n_(s.nats), nc_(nc), told_(told), last_(last), highestTaken_(highestTaken) {
        n_.jsOptions_Init(&options_);
        options_.Wait = requestWaitMs;
    }
    ~Session() {
        if (sub_) n_.natsSubscription_Destroy(sub_);
        if (kv_) n_.kvStore_Destroy(kv_);
        if (js_) n_.jsCtx_Destroy(js_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void run() {
        if (n_.natsConnection_JetStream(&js_, nc_, &options_) != NATS_OK) return;
        while (!s_.stop && !n_.natsConnection_IsClosed(nc_)) {
            if (!streamReady()) {
                if (Clock::now() - since_ >= streamPatience)
                    tell(s_, told_, lacksServers_ ? Told::TooFewServers : Told::NoStream);
                pause();
                continue;
            }
            if (!s_.connected) tell(s_, told_, Told::Nothing);
            s_.connected = true;
            // The stream's events are taken by a thread of their own, so that an event to
            // publish or a claim never waits for the consumer's wait to end.
            if (!consumer_.joinable()) consumer_ = std::thread([this] { consume(); });
            bool worked = publishOne();
            worked = claimOne() || worked;
            if (worked) continue;
            if (Clock::now() >= nextUpkeep_) {
                nextUpkeep_ = Clock::now() + upkeepInterval;
                raiseReplicas();
            }
            waitForWork();
        }
        over_ = true;
        if (consumer_.joinable()) consumer_.join();
        s_.connected = false;
    }

  private:
    // The consumer's thread: the events as they come, and a consumer made again when it
    // stays behind the stream; until the session is over.
    void consume() {
        auto nextWatch = Clock::now() + upkeepInterval;
        while (!s_.stop && !over_ && !n_.natsConnection_IsClosed(nc_)) {
            if (!subscribed()) {
                pause();
                continue;
            }
            takeMessages(idleWaitMs);
            if (Clock::now() >= nextWatch) {
                nextWatch = Clock::now() + upkeepInterval;
                watchConsumer();
            }
        }
    }

    // Until an event is given to publish or a claim is asked for, or a while; after a try
    // that failed (no answer, the server busy) the whole while.
    void waitForWork() {
        std::unique_lock<std::mutex> lock(s_.mutex);
        const bool failed = !s_.outgoing.empty() || !s_.claimsAsked.empty();
        s_.wake.wait_for(lock, std::chrono::milliseconds(idleWaitMs), [this, failed] {
            return s_.stop.load() || over_.load() ||
                   (!failed && (!s_.outgoing.empty() || !s_.claimsAsked.empty()));
        });
    }

    void pause() {
        std::unique_lock<std::mutex> lock(s_.mutex);
        s_.wake.wait_for(lock, std::chrono::milliseconds(idleWaitMs),
                         [this] { return s_.stop.load(); });
    }

    // How many servers the connection knows of, those it was given and those the cluster
    // told it of.
    int knownServers() {
        char** servers = nullptr;
        int count = 0;
        if (n_.natsConnection_GetServers(nc_, &servers, &count) != NATS_OK) return 1;
        for (int i = 0; i < count; ++i) std::free(servers[i]);
        std::free(servers);
        return count;
    }

    // The contest's stream, made when it is missing: kept on three servers where the
    // cluster has that many, so that one server's loss loses nothing. A cluster that lacks
    // a server just now is waited for, with a notice after a while.
    bool streamReady() {
        if (replicas_ > 0) return true;
        wantedReplicas_ = knownServers() >= 3 ? 3 : 1;
        jsStreamInfo* info = nullptr;
        jsErrCode code = static_cast<jsErrCode>(0);
        natsStatus status = n_.js_GetStreamInfo(&info, js_, s_.stream.c_str(), &options_, &code);
        if (status == NATS_NOT_FOUND || code == JSStreamNotFoundErr) {
            const char* subjects[] = {s_.subject.c_str()};
            jsStreamConfig config;
            n_.jsStreamConfig_Init(&config);
            config.Name = s_.stream.c_str();
            config.Subjects = subjects;
            config.SubjectsLen = 1;
            config.Storage = js_FileStorage;
            config.Duplicates = duplicateWindowNs;
            config.Replicas = wantedReplicas_;
            code = static_cast<jsErrCode>(0);
            status = n_.js_AddStream(&info, js_, &config, &options_, &code);
            if (status != NATS_OK && config.Replicas == 3) {
                if (code == JSStreamReplicasNotSupportedErr) wantedReplicas_ = 1;  // no cluster
                // A cluster a server short waits for it: a stream made on one server and
                // raised to three later was seen to lose an event when its first server
                // went (nats-server 2.9), and the station logs on meanwhile.
                lacksServers_ = code == JSClusterNoPeersErr || code == JSInsufficientResourcesErr;
                if (wantedReplicas_ == 1) {
                    config.Replicas = 1;
                    status = n_.js_AddStream(&info, js_, &config, &options_, &code);
                }
            }
        }
        if (status == NATS_OK && info)
            replicas_ =
                std::max<int>(1, static_cast<int>(info->Config ? info->Config->Replicas : 1));
        if (info) n_.jsStreamInfo_Destroy(info);
        return replicas_ > 0;
    }

    // The stream and the serial bucket on as many servers as wanted, once the cluster has
    // them; true when both are.
    bool raiseReplicas() {
        if (replicas_ >= wantedReplicas_) return true;
        bool raised = true;
        const std::string bucketStream = "KV_" + s_.bucket;
        for (const std::string* name : {&bucketStream, &s_.stream}) {
            if (name == &bucketStream && !kv_) continue;  // made with the stream's later
            jsStreamInfo* info = nullptr;
            if (n_.js_GetStreamInfo(&info, js_, name->c_str(), &options_, nullptr) != NATS_OK) {
                raised = false;
                continue;
            }
            if (info->Config && info->Config->Replicas < wantedReplicas_) {
                jsStreamConfig config = *info->Config;
                config.Replicas = wantedReplicas_;
                jsStreamInfo* updated = nullptr;
                jsErrCode code = static_cast<jsErrCode>(0);
                if (n_.js_UpdateStream(&updated, js_, &config, &options_, &code) != NATS_OK)
                    raised = false;
                if (code == JSStreamReplicasNotSupportedErr) wantedReplicas_ = 1;
                if (updated) n_.jsStreamInfo_Destroy(updated);
            }
            n_.jsStreamInfo_Destroy(info);
        }
        if (raised) replicas_ = wantedReplicas_;
        return raised;
    }

    // An ordered consumer of the stream from the event after the last handed over.
    bool subscribed() {
        if (sub_) return true;
        jsSubOptions options;
        n_.jsSubOptions_Init(&options);
        options.Stream = s_.stream.c_str();
        options.Ordered = true;
        if (last_ > 0) {
            options.Config.DeliverPolicy = js_DeliverByStartSequence;
            options.Config.OptStartSeq = last_ + 1;
        }
        jsErrCode code = static_cast<jsErrCode>(0);
        if (n_.js_SubscribeSync(&sub_, js_, s_.subject.c_str(), &options_, &options, &code) !=
            NATS_OK)
            sub_ = nullptr;
        return sub_ != nullptr;
    }

    // A consumer that stays behind the stream (its server went, and the library did not
    // make it again) is made again from the last event handed over.
    void watchConsumer() {
        if (!sub_) return;
        jsStreamInfo* info = nullptr;
        if (n_.js_GetStreamInfo(&info, js_, s_.stream.c_str(), &options_, nullptr) != NATS_OK)
            return;
        const bool behind = info->State.LastSeq > last_;
        n_.jsStreamInfo_Destroy(info);
        if (!behind || last_ != lastWatched_) {
            lastWatched_ = behind ? last_ : ~uint64_t{0};
            return;
        }
        n_.natsSubscription_Destroy(sub_);
        sub_ = nullptr;
        lastWatched_ = ~uint64_t{0};
    }

    // The consumer's events after the last handed over, waiting up to the time for the
    // first; how many were new. A consumer that fails is made again from there.
    int takeMessages(int waitMs) {
        std::vector<NetworkEvent> taken;
        for (int wait = waitMs; taken.size() < 512; wait = 0) {
            natsMsg* message = nullptr;
            const natsStatus status = n_.natsSubscription_NextMsg(&message, sub_, wait);
            if (status == NATS_TIMEOUT) break;
            if (status != NATS_OK) {
                n_.natsSubscription_Destroy(sub_);
                sub_ = nullptr;
                break;
            }
            jsMsgMetaData* meta = nullptr;
            if (n_.natsMsg_GetMetaData(&meta, message) == NATS_OK) {
                const uint64_t sequence = meta->Sequence.Stream;
                if (sequence > last_) {
                    const char* data = n_.natsMsg_GetData(message);
                    const int length = n_.natsMsg_GetDataLength(message);
                    taken.push_back(
                        {sequence,
                         std::string(data ? data : "", data ? static_cast<size_t>(length) : 0)});
                    last_ = sequence;
                }
                n_.jsMsgMetaData_Destroy(meta);
            }
            n_.natsMsg_Destroy(message);
        }
        if (taken.empty()) return 0;
        std::lock_guard<std::mutex> lock(s_.mutex);
        s_.events.insert(s_.events.end(), std::make_move_iterator(taken.begin()),
                         std::make_move_iterator(taken.end()));
        platform::tell(s_.news);
        return static_cast<int>(taken.size());
    }

    // The first event not yet acknowledged goes to the stream; true once acknowledged.
    bool publishOne() {
        NatsLink::Shared::Outgoing event;
        {
            std::lock_guard<std::mutex> lock(s_.mutex);
            if (s_.outgoing.empty()) return false;
            event = s_.outgoing.front();
        }
        const std::string id = headerSafeId(event.id);
        jsPubOptions options;
        n_.jsPubOptions_Init(&options);
        options.MaxWait = requestWaitMs;
        if (!id.empty()) options.MsgId = id.c_str();
        options.ExpectStream = s_.stream.c_str();
        jsPubAck* ack = nullptr;
        jsErrCode code = static_cast<jsErrCode>(0);
        const natsStatus status =
            n_.js_Publish(&ack, js_, s_.subject.c_str(), event.data.data(),
                          static_cast<int>(event.data.size()), &options, &code);
        if (ack) n_.jsPubAck_Destroy(ack);
        std::lock_guard<std::mutex> lock(s_.mutex);
        if (status == NATS_OK) {
            s_.outgoing.pop_front();
            ++s_.acknowledged;
            return true;
        }
        if (status == NATS_MAX_PAYLOAD) {
            // No server of the network takes it: it would hold up every event after it.
            s_.outgoing.pop_front();
            s_.notices.push_back("The station network " + s_.shown + " refuses an event of " +
                                 std::to_string(event.data.size()) + " bytes as too large");
            platform::tell(s_.news);
            return true;
        }
        return false;
    }

    // The serial bucket, made when it is missing, kept like the stream.
    bool bucketReady() {
        if (kv_) return true;
        if (n_.js_KeyValue(&kv_, js_, s_.bucket.c_str()) == NATS_OK) return true;
        kv_ = nullptr;
        kvConfig config;
        n_.kvConfig_Init(&config);
        config.Bucket = s_.bucket.c_str();
        config.History = 1;
        config.StorageType = js_FileStorage;
        config.Replicas = replicas_;
        if (n_.js_CreateKeyValue(&kv_, js_, &config) != NATS_OK) kv_ = nullptr;
        return kv_ != nullptr;
    }

    // One try for the first claim asked for: the number above both the one asked for and
    // the highest seen taken. True when the try decided something (won or taken).
    bool claimOne() {
        int above = 0;
        {
            std::lock_guard<std::mutex> lock(s_.mutex);
            if (s_.claimsAsked.empty()) return false;
            above = s_.claimsAsked.front();
        }
        if (!bucketReady()) return false;
        const int number = std::max(above, highestTaken_) + 1;
        const std::string key = std::to_string(number);
        uint64_t revision = 0;
        if (n_.kvStore_Create(&revision, kv_, key.c_str(), s_.station.data(),
                              static_cast<int>(s_.station.size())) == NATS_OK) {
            highestTaken_ = number;
            std::lock_guard<std::mutex> lock(s_.mutex);
            s_.claimsAsked.pop_front();
            s_.claims.push_back(number);
            platform::tell(s_.news);
            return true;
        }
        // Taken by another computer, or no answer: only an entry that is there says which.
        kvEntry* entry = nullptr;
        if (n_.kvStore_Get(&entry, kv_, key.c_str()) != NATS_OK) return false;
        n_.kvEntry_Destroy(entry);
        highestTaken_ = number;
        return true;
    }

    NatsLink::Shared& s_;
    const Nats& n_;
    natsConnection* const nc_;
    Told& told_;
    uint64_t& last_;
    int& highestTaken_;
    jsOptions options_;
    jsCtx* js_ = nullptr;
    kvStore* kv_ = nullptr;
    natsSubscription* sub_ = nullptr;  // the consumer's thread's
    std::thread consumer_;
    std::atomic<bool> over_{false};  // the session ends: the consumer's thread too
    int replicas_ = 0;  // the stream's, once it is there
    int wantedReplicas_ = 1;
    bool lacksServers_ = false;  // the stream is wanted on three, and the cluster has fewer
    const Clock::time_point since_ = Clock::now();  // the session's start
    Clock::time_point nextUpkeep_ = since_ + upkeepInterval;
    uint64_t lastWatched_ = ~uint64_t{0};  // the last event handed over when seen behind
};

void run(const std::shared_ptr<NatsLink::Shared>& shared) {
    NatsLink::Shared& s = *shared;
    const Nats& n = s.nats;
    Told told = Told::Nothing;
    uint64_t last = 0;     // the stream's last event handed over
    int highestTaken = 0;  // the highest serial number seen claimed
    while (!s.stop) {
        const auto connectedAt = Clock::now();
        natsConnection* nc = nullptr;
        const natsStatus status = n.natsConnection_Connect(&nc, s.options);
        if (status == NATS_OK) {
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                s.connection = nc;
            }
            if (s.stop) n.natsConnection_Close(nc);
            Session(s, nc, told, last, highestTaken).run();
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                s.connection = nullptr;
            }
            n.natsConnection_Close(nc);
            n.natsConnection_Destroy(nc);
            // Another server of the list may take over at once; a server that drops every
            // connection at once is not asked again and again.
            if (Clock::now() - connectedAt >= retryInterval) continue;
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait_for(lock, retryInterval, [&s] { return s.stop.load(); });
            continue;
        }
        if (s.stop) break;
        if (status == NATS_CONNECTION_AUTH_FAILED || status == NATS_NOT_PERMITTED)
            tell(s, told, Told::Refused);
        else if (status == NATS_SSL_ERROR)
            tell(s, told, Told::Untrusted);
        else
            tell(s, told, Told::Gone);
        std::unique_lock<std::mutex> lock(s.mutex);
        s.wake.wait_for(lock, retryInterval, [&s] { return s.stop.load(); });
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    s.done = true;
    s.ended.notify_all();
}

}  // namespace

std::unique_ptr<NatsLink> NatsLink::open(const NetworkSettings& settings, std::string& error,
                                         std::shared_ptr<const News> news) {
    if (!isNetworkName(settings.contest)) {
        error = "The station network's contest name \"" + settings.contest +
                "\" is not 1 to 32 letters, digits, _ or -";
        return nullptr;
    }
    if (!isNetworkName(settings.station)) {
        error = "The station network's station name \"" + settings.station +
                "\" is not 1 to 32 letters, digits, _ or -";
        return nullptr;
    }
    ServerList servers;
    if (!parseServers(settings.servers, servers, error)) return nullptr;
    const Nats* nats = loadNats(error);
    if (!nats) return nullptr;

    natsOptions* options = nullptr;
    if (nats->natsOptions_Create(&options) != NATS_OK) {
        error = "The station network cannot be set up: no memory";
        return nullptr;
    }
    std::vector<const char*> urls;
    for (const std::string& url : servers.urls) urls.push_back(url.c_str());
    const std::string name = "tavrix " + settings.station;
    bool ok = nats->natsOptions_SetServers(options, urls.data(), static_cast<int>(urls.size())) ==
                  NATS_OK &&
              nats->natsOptions_SetName(options, name.c_str()) == NATS_OK &&
              nats->natsOptions_SetTimeout(options, connectTimeoutMs) == NATS_OK &&
              nats->natsOptions_SetAllowReconnect(options, false) == NATS_OK &&
              nats->natsOptions_SetPingInterval(options, 5000) == NATS_OK &&
              nats->natsOptions_SetMaxPingsOut(options, 2) == NATS_OK &&
              nats->natsOptions_SetErrorHandler(options, quietErrors, nullptr) == NATS_OK;
    if (ok && !settings.user.empty())
        ok = nats->natsOptions_SetUserInfo(options, settings.user.c_str(),
                                           settings.password.c_str()) == NATS_OK;
    if (ok && !settings.token.empty())
        ok = nats->natsOptions_SetToken(options, settings.token.c_str()) == NATS_OK;
    if (!ok) {
        nats->natsOptions_Destroy(options);
        error = "The station network " + servers.shown + " cannot be set up";
        return nullptr;
    }
    if (servers.secure) {
        if (nats->natsOptions_SetSecure(options, true) != NATS_OK) {
            nats->natsOptions_Destroy(options);
            error = "The station network " + servers.shown + " needs TLS, which libnats lacks here";
            return nullptr;
        }
        if (!settings.caFile.empty() && nats->natsOptions_LoadCATrustedCertificates(
                                            options, settings.caFile.c_str()) != NATS_OK) {
            nats->natsOptions_Destroy(options);
            error = "The station network's certificate authority " + settings.caFile +
                    " cannot be read";
            return nullptr;
        }
    }
    auto shared = std::make_shared<Shared>(*nats, options, settings, std::move(servers), std::move(news));
    std::thread([shared] { run(shared); }).detach();
    return std::unique_ptr<NatsLink>(new NatsLink(shared));
}

NatsLink::~NatsLink() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    // A request under way ends with the connection instead of waiting for its answer.
    if (shared_->connection) shared_->nats.natsConnection_Close(shared_->connection);
    shared_->wake.notify_all();
    shared_->ended.wait_for(lock, stopWait, [this] { return shared_->done; });
}

bool NatsLink::connected() const { return shared_->connected; }

void NatsLink::publish(const std::string& id, const std::string& data) {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->outgoing.push_back({id, data});
    }
    shared_->wake.notify_all();
}

uint64_t NatsLink::acknowledged() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->acknowledged;
}

std::vector<NetworkEvent> NatsLink::takeEvents() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::exchange(shared_->events, {});
}

void NatsLink::claimSerial(int above) {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->claimsAsked.push_back(above);
    }
    shared_->wake.notify_all();
}

std::vector<int> NatsLink::takeClaims() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::exchange(shared_->claims, {});
}

std::string NatsLink::takeNotice() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->notices.empty()) return {};
    std::string notice = std::move(shared_->notices.front());
    shared_->notices.pop_front();
    return notice;
}

}  // namespace platform
