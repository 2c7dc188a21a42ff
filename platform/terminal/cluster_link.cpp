#include "platform/terminal/cluster_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace platform {

struct ClusterLink::Shared {
    Shared(ClusterSettings s, int wakeFd, std::shared_ptr<const News> n)
        : settings(std::move(s)), wake(wakeFd), news(std::move(n)) {}
    ~Shared() { ::close(wake); }
    const ClusterSettings settings;
    const int wake;  // an eventfd: a line to send, or the end
    const std::shared_ptr<const News> news;  // told of every line and notice
    std::mutex mutex;  // guards lines, notices, outgoing and done
    std::condition_variable ended;
    std::deque<std::string> lines;
    std::deque<std::string> notices;
    std::string outgoing;  // lines from send(), with their line ends
    bool done = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> connected{false};
    std::atomic<long> dropped{0};
    std::atomic<long> cut{0};
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto connectTimeout = std::chrono::seconds(10);
constexpr auto firstRetry = std::chrono::seconds(1);
constexpr auto longestRetry = std::chrono::seconds(60);
// The commands go after the first line that follows the login, or after this pause.
constexpr auto commandPause = std::chrono::milliseconds(800);
constexpr size_t outgoingLimit = 65536;  // a node that reads nothing costs no more

// Telnet's bytes (RFC 854).
constexpr uint8_t iac = 255, dont = 254, doOption = 253, wont = 252, will = 251, sb = 250,
                  se = 240;

void wakeUp(int fd) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void drainWake(int fd) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(fd, &count, sizeof count);
}

int msUntil(Clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

}  // namespace

bool isClusterLoginPrompt(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    std::string lower;
    for (size_t i = end > 32 ? end - 32 : 0; i < end; ++i)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    for (const char* prompt : {"login:", "callsign:", "call:"}) {
        const std::string p = prompt;
        if (lower.size() >= p.size() && lower.compare(lower.size() - p.size(), p.size(), p) == 0)
            return true;
    }
    return false;
}

namespace {

// The node's bytes as lines: telnet commands taken out (and refused when they ask for an
// option), control bytes but TAB dropped, CR LF, LF or a lone CR ending a line.
class NodeText {
  public:
    // Takes the bytes; complete lines go to `line`, telnet answers to `reply`.
    template <typename OnLine>
    void feed(const uint8_t* data, size_t length, std::string& reply, long& cut, OnLine&& line) {
        for (size_t i = 0; i < length; ++i) {
            const uint8_t b = data[i];
            switch (state_) {
                case State::Data:
                    if (b == iac) {
                        state_ = State::Command;
                    } else if (b == '\r' || b == '\n') {
                        const bool secondHalf = b == '\n' && afterCr_;
                        afterCr_ = b == '\r';
                        if (!secondHalf) endLine(cut, line);
                        continue;
                    } else if (b == '\t' || (b >= 0x20 && b != 0x7F)) {
                        append(static_cast<char>(b));
                    }
                    break;
                case State::Command:
                    if (b == iac) {
                        append(static_cast<char>(b));
                        state_ = State::Data;
                    } else if (b >= will && b <= dont) {
                        command_ = b;
                        state_ = State::Option;
                    } else {
                        state_ = b == sb ? State::Sub : State::Data;
                    }
                    break;
                case State::Option:
                    // Every option asked for is refused, once each, so that no two
                    // programs answer each other for ever.
                    if ((command_ == doOption || command_ == will) &&
                        refused_.insert({command_, b}).second) {
                        reply += static_cast<char>(iac);
                        reply += static_cast<char>(command_ == doOption ? wont : dont);
                        reply += static_cast<char>(b);
                    }
                    state_ = State::Data;
                    break;
                case State::Sub:
                    if (b == iac) state_ = State::SubCommand;
                    break;
                case State::SubCommand:
                    state_ = b == se ? State::Data : State::Sub;
                    break;
            }
            afterCr_ = false;
        }
    }

    // The text of the line not yet ended.
    const std::string& partial() const { return line_; }
    // The line not yet ended is handed on as a line (a prompt that was answered).
    template <typename OnLine>
    void endPartial(long& cut, OnLine&& line) {
        endLine(cut, line);
    }

  private:
    enum class State { Data, Command, Option, Sub, SubCommand };

    void append(char c) {
        if (line_.size() < ClusterLink::lineLimit)
            line_ += c;
        else
            overLimit_ = true;
    }
    template <typename OnLine>
    void endLine(long& cut, OnLine&& line) {
        if (overLimit_) ++cut;
        overLimit_ = false;
        line(std::move(line_));
        line_.clear();
    }

    State state_ = State::Data;
    uint8_t command_ = 0;
    bool afterCr_ = false;
    bool overLimit_ = false;
    std::string line_;
    std::set<std::pair<uint8_t, uint8_t>> refused_;
};

// A connected socket to the host, or -1: every address tried in turn, each within the
// connect time limit; -1 at once when the link is stopped meanwhile.
int connectTo(ClusterLink::Shared& s, const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    int connectedFd = -1;
    for (addrinfo* a = found; a && connectedFd < 0 && !s.stop; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            connectedFd = fd;
            break;
        }
        if (errno == EINPROGRESS) {
            const auto until = Clock::now() + connectTimeout;
            while (!s.stop && Clock::now() < until) {
                pollfd fds[2] = {{fd, POLLOUT, 0}, {s.wake, POLLIN, 0}};
                if (::poll(fds, 2, msUntil(until)) < 0 && errno != EINTR) break;
                if (fds[1].revents) drainWake(s.wake);  // a send while connecting is dropped below
                if (!fds[0].revents) continue;
                int error = 0;
                socklen_t length = sizeof error;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                    connectedFd = fd;
                break;
            }
        }
        if (connectedFd != fd) ::close(fd);
    }
    ::freeaddrinfo(found);
    return connectedFd;
}

// A node that vanishes without closing (a cable pulled, a router gone) is found by TCP's
// keepalive within about two minutes of silence: the connection then ends with an error.
void keepAlive(int fd) {
    const int on = 1, idle = 60, interval = 15, count = 4;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

void say(ClusterLink::Shared& s, const char* what) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.notices.push_back("The cluster node " + s.settings.address + " " + what);
    tell(s.news);
}

// One connection, from the connect to its end; true when it brought at least one line.
bool talk(ClusterLink::Shared& s, int fd) {
    NodeText text;
    std::string out;  // bytes for the node not yet written
    enum class Login { Prompt, FirstLine, Done } login =
        s.settings.login.empty() ? Login::FirstLine : Login::Prompt;
    auto commandsAt = Clock::now() + commandPause;
    bool anyLine = false;
    auto sendCommands = [&] {
        for (const std::string& command : s.settings.commands) out += command + "\r\n";
        login = Login::Done;
    };
    auto keep = [&](std::string line) {
        anyLine = true;
        std::lock_guard<std::mutex> lock(s.mutex);
        s.lines.push_back(std::move(line));
        while (s.lines.size() > ClusterLink::queueLimit) {
            s.lines.pop_front();
            ++s.dropped;
        }
        tell(s.news);
    };
    long cut = 0;
    while (!s.stop) {
        // The program's lines wait until the callsign and the commands have gone.
        if (login == Login::Done) {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (out.size() < outgoingLimit) out += s.outgoing;
            s.outgoing.clear();
        }
        if (!out.empty()) {
            const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            if (n > 0)
                out.erase(0, static_cast<size_t>(n));
            else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return anyLine;
        }
        pollfd fds[2] = {{fd, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0},
                         {s.wake, POLLIN, 0}};
        const int timeout = login == Login::FirstLine ? msUntil(commandsAt) : -1;
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return anyLine;
        if (fds[1].revents) drainWake(s.wake);
        if (login == Login::FirstLine && Clock::now() >= commandsAt) sendCommands();
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        uint8_t buffer[16384];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) return anyLine;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return anyLine;
        }
        bool lineEnded = false;
        text.feed(buffer, static_cast<size_t>(n), out, cut, [&](std::string line) {
            if (login == Login::FirstLine) {
                lineEnded = true;
            } else if (login == Login::Prompt && isClusterLoginPrompt(line)) {
                out += s.settings.login + "\r\n";
                login = Login::FirstLine;
                commandsAt = Clock::now() + commandPause;
            }
            keep(std::move(line));
        });
        if (login == Login::FirstLine && lineEnded) sendCommands();
        // A prompt usually has no line end: the text so far is looked at too.
        if (login == Login::Prompt && isClusterLoginPrompt(text.partial())) {
            text.endPartial(cut, keep);
            out += s.settings.login + "\r\n";
            login = Login::FirstLine;
            commandsAt = Clock::now() + commandPause;
        }
        s.cut += cut;
        cut = 0;
    }
    return anyLine;
}

void run(const std::shared_ptr<ClusterLink::Shared>& shared) {
    ClusterLink::Shared& s = *shared;
    std::string host, port;
    splitClusterAddress(s.settings.address, host, port);
    auto retry = std::chrono::milliseconds(firstRetry);
    bool toldGone = false;
    while (!s.stop) {
        const int fd = connectTo(s, host, port);
        if (fd >= 0) {
            keepAlive(fd);
            s.connected = true;
            if (toldGone) say(s, "is back");
            toldGone = false;
            if (talk(s, fd)) retry = firstRetry;
            ::close(fd);
            s.connected = false;
            std::lock_guard<std::mutex> lock(s.mutex);
            s.outgoing.clear();  // what was sent to a node that went is lost with it
        }
        if (s.stop) break;
        if (!toldGone) say(s, "does not answer");
        toldGone = true;
        const auto until = Clock::now() + retry;
        while (!s.stop && Clock::now() < until) {
            pollfd wake{s.wake, POLLIN, 0};
            if (::poll(&wake, 1, msUntil(until)) > 0) drainWake(s.wake);
            std::lock_guard<std::mutex> lock(s.mutex);
            s.outgoing.clear();  // dropped while not connected
        }
        retry = std::min<std::chrono::milliseconds>(retry * 2, longestRetry);
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    s.done = true;
    s.ended.notify_all();
}

}  // namespace

bool splitClusterAddress(const std::string& address, std::string& host, std::string& port) {
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return false;  // an IPv6 address needs its brackets
    }
    if (host.empty() || host.find_first_of(" \t[]") != std::string::npos) return false;
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long number = std::stol(port);
    return number >= 1 && number <= 65535;
}

std::unique_ptr<ClusterLink> ClusterLink::open(const ClusterSettings& settings, std::string& error,
                                               std::shared_ptr<const News> news) {
    std::string host, port;
    if (!splitClusterAddress(settings.address, host, port)) {
        error = "The cluster address \"" + settings.address + "\" is not HOST:PORT";
        return nullptr;
    }
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        error = "The cluster node " + settings.address + " cannot be reached: no event descriptor";
        return nullptr;
    }
    auto shared = std::make_shared<Shared>(settings, wake, std::move(news));
    std::thread([shared] { run(shared); }).detach();
    return std::unique_ptr<ClusterLink>(new ClusterLink(shared));
}

ClusterLink::~ClusterLink() {
    shared_->stop = true;
    wakeUp(shared_->wake);
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->ended.wait_for(lock, std::chrono::milliseconds(500), [this] { return shared_->done; });
}

std::vector<std::string> ClusterLink::takeLines() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::vector<std::string> taken(std::make_move_iterator(shared_->lines.begin()),
                                   std::make_move_iterator(shared_->lines.end()));
    shared_->lines.clear();
    return taken;
}

void ClusterLink::send(const std::string& line) {
    if (!shared_->connected) return;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->outgoing.size() >= outgoingLimit) return;
        shared_->outgoing += line + "\r\n";
    }
    wakeUp(shared_->wake);
}

bool ClusterLink::connected() const { return shared_->connected; }

std::string ClusterLink::takeNotice() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->notices.empty()) return {};
    std::string notice = std::move(shared_->notices.front());
    shared_->notices.pop_front();
    return notice;
}

long ClusterLink::droppedLines() const { return shared_->dropped; }
long ClusterLink::cutLines() const { return shared_->cut; }

}  // namespace platform
