#include "platform/terminal/keyers.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Waits up to `ms` for the descriptor to have something to read.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// The WinKeyer host protocol (WK2 and WK3) at 1200 baud, 8 data bits, 2 stop bits. Status
// bytes (110xxxxx) come unsolicited whenever the keyer's state changes; bit 2 is BUSY.
class WinKeyer : public Keyer {
  public:
    explicit WinKeyer(int fd) : fd_(fd) {}
    ~WinKeyer() override {
        put({clearBuffer, admin, hostClose});
        ::close(fd_);
    }

    // Opens the host mode; the keyer answers with its firmware version.
    bool open(std::string& error) {
        put({nullCommand, nullCommand, nullCommand, admin, hostOpen});
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (failure_.empty() && Clock::now() < until) {
            if (!readable(fd_, 50)) continue;
            unsigned char b = 0;
            if (::read(fd_, &b, 1) == 1 && (b & 0xC0) != 0xC0 && (b & 0xC0) != 0x80) return true;
        }
        error = failure_.empty() ? "the WinKeyer does not answer" : failure_;
        return false;
    }

    void setSpeed(int wpm) override {
        const bool keying = busy();
        if (wpm == speed_ && !(buffered_ && !keying)) return;
        // While text waits in the keyer, the change goes into its buffer at this point.
        put({keying ? bufferedSpeed : immediateSpeed,
             static_cast<unsigned char>(std::clamp(wpm, 5, 99))});
        buffered_ = keying;
        speed_ = wpm;
    }
    void setPttLead(int ms) override {
        if (ms == lead_) return;
        lead_ = ms;
        put({pttLeadTail, static_cast<unsigned char>(std::clamp((ms + 5) / 10, 0, 250)), 0});
    }
    void send(char c) override {
        if (c == '"')
            put({mergeLetters, 'S', 'N'});
        else
            put({static_cast<unsigned char>(c)});
        handedAt_ = Clock::now();
        handed_ = true;
    }
    void abort() override {
        put({clearBuffer});
        handed_ = keying_ = false;
    }
    bool busy() override {
        drain();
        // Until the keyer says it is busy with a character handed to it, it is taken to be.
        if (handed_ && Clock::now() - handedAt_ > std::chrono::milliseconds(300)) handed_ = false;
        return keying_ || handed_;
    }
    std::string failure() const override { return failure_; }

  private:
    static constexpr unsigned char admin = 0x00, hostOpen = 0x02, hostClose = 0x03;
    static constexpr unsigned char immediateSpeed = 0x02, pttLeadTail = 0x04, clearBuffer = 0x0A;
    static constexpr unsigned char nullCommand = 0x13, mergeLetters = 0x1B, bufferedSpeed = 0x1C;

    void put(std::initializer_list<unsigned char> bytes) {
        if (!failure_.empty()) return;
        const std::basic_string<unsigned char> data(bytes);
        size_t done = 0;
        const auto until = Clock::now() + std::chrono::milliseconds(500);
        while (done < data.size()) {
            const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                failure_ = std::strerror(errno);
                return;
            } else if (Clock::now() > until) {
                failure_ = "the WinKeyer takes no more commands";
                return;
            } else {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 20);
            }
        }
    }
    void drain() {
        unsigned char bytes[64];
        for (;;) {
            const ssize_t n = ::read(fd_, bytes, sizeof bytes);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
            if (n <= 0) {
                if (failure_.empty())
                    failure_ = n == 0 ? "the WinKeyer is gone" : std::strerror(errno);
                keying_ = handed_ = false;
                return;
            }
            for (ssize_t i = 0; i < n; ++i) {
                // Speed pot and echo bytes; with bit 3, a pushbutton status (WK2 mode) or the
                // tune key, neither of which says anything of the sending.
                if ((bytes[i] & 0xE0) != 0xC0 || (bytes[i] & 0x08)) continue;
                keying_ = (bytes[i] & 0x04) != 0;
                if (keying_) handed_ = false;
            }
        }
    }

    int fd_;
    int speed_ = 0, lead_ = -1;
    bool buffered_ = false;  // the last speed was a buffered change
    bool keying_ = false;    // the last status said BUSY
    bool handed_ = false;    // a character went out since that status
    Clock::time_point handedAt_{};
    std::string failure_;
};

std::unique_ptr<Keyer> openWinKeyer(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B1200);
        ::cfsetospeed(&t, B1200);
        t.c_cflag |= CLOCAL | CREAD | CSTOPB;
        t.c_cflag &= ~(HUPCL | CRTSCTS);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;  // the interface is powered by DTR; RTS stays low
    ::ioctl(fd, TIOCMBIS, &dtr);
    ::ioctl(fd, TIOCMBIC, &rts);
    auto keyer = std::make_unique<WinKeyer>(fd);
    if (!keyer->open(error)) return nullptr;
    return keyer;
}

// cwdaemon's UDP requests: text is keyed as it arrives; "<ESC>h" and a tag before a text ask
// for the reply "h" and the tag once everything queued is keyed (a later request replaces
// an earlier one), which is how the end of the keying is known.
class Cwdaemon : public Keyer {
  public:
    explicit Cwdaemon(int fd) : fd_(fd) {}
    ~Cwdaemon() override {
        escape('4');
        ::close(fd_);
    }

    // UDP says nothing of a peer until a request is refused: the first one is sent here.
    bool open(std::string& error) {
        escape('4');
        if (readable(fd_, 100)) drain();
        if (failure_.empty()) return true;
        error = failure_;
        return false;
    }

    void setSpeed(int wpm) override {
        if (wpm == speed_) return;
        speed_ = wpm;
        escape('2', std::to_string(std::clamp(wpm, 5, 60)));
    }
    void setPttLead(int ms) override {
        if (ms == lead_) return;
        lead_ = ms;
        escape('d', std::to_string(std::clamp(ms, 0, 50)));
    }
    void send(char c) override {
        tag_ = std::to_string(++sent_);
        escape('h', tag_);
        request(std::string(1, c == '"' ? '!' : c));  // cwdaemon's SN
        waiting_ = true;
        lastSent_ = Clock::now();
    }
    void abort() override {
        escape('4');
        waiting_ = false;
    }
    bool busy() override {
        drain();
        // A reply that never comes (the daemon stopped without a word) ends the waiting.
        if (waiting_ && Clock::now() - lastSent_ > std::chrono::seconds(5)) {
            waiting_ = false;
            failure_ = "cwdaemon does not answer";
        }
        return waiting_;
    }
    std::string failure() const override { return failure_; }

  private:
    // An escape request: ESC, its letter and its value.
    void escape(char code, const std::string& value = {}) {
        request(std::string(1, '\x1b') + code + value);
    }
    void request(const std::string& text) {
        if (failure_.empty() && ::send(fd_, text.data(), text.size(), MSG_DONTWAIT) < 0 &&
            errno != EAGAIN)
            failure_ = std::strerror(errno);
    }
    void drain() {
        char reply[256];
        for (;;) {
            const ssize_t n = ::recv(fd_, reply, sizeof reply, MSG_DONTWAIT);
            if (n < 0) {
                if (errno != EAGAIN && errno != EINTR && failure_.empty())
                    failure_ = std::strerror(errno);
                return;
            }
            const std::string_view text(reply, static_cast<size_t>(n));
            if (text.substr(0, text.find_first_of("\r\n")) == "h" + tag_) waiting_ = false;
        }
    }

    int fd_;
    int speed_ = 0, lead_ = -1;
    long sent_ = 0;
    std::string tag_;       // of the last character handed over
    bool waiting_ = false;  // for the reply with that tag
    Clock::time_point lastSent_{};
    std::string failure_;
};

std::unique_ptr<Keyer> openCwdaemon(const std::string& address, std::string& error) {
    std::string host = address, port = "6789";
    if (startsWith(host, "[")) {  // [::1]:6789
        const size_t close = host.find(']');
        if (close != std::string::npos && close + 1 < host.size() && host[close + 1] == ':')
            port = host.substr(close + 2);
        host = host.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else if (const size_t colon = host.rfind(':');
               colon != std::string::npos && host.find(':') == colon) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int code = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); code != 0) {
        error = ::gai_strerror(code);
        return nullptr;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            error = std::strerror(errno);
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        if (error.empty()) error = std::strerror(errno);
        return nullptr;
    }
    auto keyer = std::make_unique<Cwdaemon>(fd);
    if (!keyer->open(error)) return nullptr;
    return keyer;
}

}  // namespace

bool namesKeyer(const std::string& device) {
    return startsWith(device, "winkeyer:") || startsWith(device, "cwdaemon:") || device == "rig";
}

std::unique_ptr<Keyer> openKeyer(const std::string& device, std::string& error) {
    if (startsWith(device, "winkeyer:")) return openWinKeyer(device.substr(9), error);
    if (startsWith(device, "cwdaemon:")) return openCwdaemon(device.substr(9), error);
    error = "names no keyer";
    return nullptr;
}

}  // namespace platform
