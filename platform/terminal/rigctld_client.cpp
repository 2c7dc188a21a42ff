#include "platform/terminal/rigctld_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// As long as Hamlib's own client is given: a radio that takes longer is taken as gone.
constexpr int answerTimeoutMs = 300;

// Connects with the timeout; -1 when the host does not take the connection in time.
int connectTo(const std::string& address) {
    const size_t colon = address.rfind(':');
    const std::string host = colon == std::string::npos ? address : address.substr(0, colon);
    const std::string port = colon == std::string::npos ? "4532" : address.substr(colon + 1);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.empty() ? "localhost" : host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (errno == EINPROGRESS && ::poll(&p, 1, answerTimeoutMs) == 1 &&
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            break;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    if (fd >= 0) {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd;
}

}  // namespace

bool RigctldClient::open() {
    close();
    fd_ = connectTo(address_);
    if (fd_ < 0) return false;
    // "1" when each command must name its VFO.
    std::string answer;
    if (!request("\\chk_vfo\n") || !line(answer)) {
        close();
        return false;
    }
    vfo_ = answer.find('1') != std::string::npos ? " currVFO" : "";
    return true;
}

void RigctldClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

bool RigctldClient::request(const std::string& text) {
    if (fd_ < 0) return false;
    // What is left of an earlier answer (one cut short by its timeout, a line more than
    // expected) is dropped, so that each answer is read against its own request.
    pending_.clear();
    char buffer[512];
    while (::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        pollfd p{fd_, POLLOUT, 0};
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN && ::poll(&p, 1, answerTimeoutMs) == 1) continue;
        return false;
    }
    return true;
}

bool RigctldClient::line(std::string& text) {
    size_t end;
    while ((end = pending_.find('\n')) == std::string::npos) {
        if (fd_ < 0 || pending_.size() > 4096) return false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, answerTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 1) return false;
        char buffer[512];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<size_t>(n));
    }
    text = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return true;
}

bool RigctldClient::read(double& frequencyHz, bool& cw) {
    // Both questions go out in one packet; the answers are the frequency, then the mode and
    // the passband. An error is "RPRT -n" in place of an answer.
    std::string frequency, mode, passband;
    if (!request("f" + vfo_ + "\nm" + vfo_ + "\n") || !line(frequency)) return false;
    if (frequency.rfind("RPRT", 0) == 0) {
        line(mode);  // the mode's answer, whatever it is, is not left for the next request
        return false;
    }
    if (!line(mode)) return false;
    if (mode.rfind("RPRT", 0) == 0) return false;
    if (!line(passband)) return false;
    char* end = nullptr;
    frequencyHz = std::strtod(frequency.c_str(), &end);
    if (end == frequency.c_str()) return false;
    cw = mode == "CW" || mode == "CWR";
    return true;
}

bool RigctldClient::done(const std::string& command) {
    std::string answer;
    return request(command) && line(answer) && answer == "RPRT 0";
}

bool RigctldClient::tune(long frequencyHz) {
    return done("F" + vfo_ + " " + std::to_string(frequencyHz) + "\n");
}

bool RigctldClient::setPtt(bool on) { return done("T" + vfo_ + (on ? " 1\n" : " 0\n")); }

bool RigctldClient::sendMorse(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (c != '\n' && c != '\r') clean += c;
    return done("b" + vfo_ + " " + clean + "\n");
}

bool RigctldClient::stopMorse() { return done("\\stop_morse" + vfo_ + "\n"); }

bool RigctldClient::setKeySpeed(int wordsPerMinute) {
    return done("L" + vfo_ + " KEYSPD " + std::to_string(wordsPerMinute) + "\n");
}

}  // namespace platform
