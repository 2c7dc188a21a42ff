#include "platform/terminal/terminal_backend.h"

#include "platform/files.h"

#include "platform/keys.h"
#include "platform/terminal/terminfo.h"

#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace platform {
namespace {

// What the signal handlers need to give the terminal back; set once at start.
struct termios savedTermios;
char resetString[160];
size_t resetLength = 0;
volatile sig_atomic_t terminalTaken = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
struct termios rawTermios;
Sound* activeSound = nullptr;  // silenced when the program is suspended

const char setupSequence[] =
    "\x1b[?1049h"      // alternate screen
    "\x1b[?7l"         // no autowrap
    "\x1b[?25l"        // hidden cursor
    "\x1b[?1036s"      // keep the Alt setting, to give it back
    "\x1b[?1036h"      // Alt sends an ESC prefix
    "\x1b[>4;1m"       // modifyOtherKeys level 1
    "\x1b[2J";

const char kittyPush[] = "\x1b[>1u";
const char kittyPop[] = "\x1b[<u";
const char baseReset[] =
    "\x1b[>4m"         // modifyOtherKeys back to the terminal's default
    "\x1b[?1036r"      // the Alt setting as it was
    "\x1b[0m\x1b[2J"   // cleared first: tmux otherwise keeps lines drawn after a resize
    "\x1b[?25h\x1b[?7h\x1b[?1049l";

void writeAll(const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void giveTerminalBack() {
    idleKeyingLines();
    if (!terminalTaken) return;
    writeAll(resetString, resetLength);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios);
    terminalTaken = 0;
}

void takeTerminal() {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &rawTermios);
    writeAll(setupSequence, sizeof setupSequence - 1);
    terminalTaken = 1;
}

// Termination and crashes: the terminal first, then the signal's own effect.
void onFatalSignal(int sig) {
    giveTerminalBack();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Ctrl+Z from job control, kill -TSTP: the lines idle, the tone off, the terminal given
// back, then the process stops; on SIGCONT the terminal is taken again and redrawn.
void onSuspend(int) {
    int saved = errno;
    if (activeSound) activeSound->toneOff();
    giveTerminalBack();
    ::signal(SIGTSTP, SIG_DFL);
    // The handler runs with SIGTSTP blocked: unblocked, the signal stops the process here.
    sigset_t suspend;
    ::sigemptyset(&suspend);
    ::sigaddset(&suspend, SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &suspend, nullptr);
    ::raise(SIGTSTP);
    // continued
    struct sigaction action {};
    action.sa_handler = onSuspend;
    ::sigaction(SIGTSTP, &action, nullptr);
    takeTerminal();
    resumed = 1;
    errno = saved;
}

void onResize(int) { resized = 1; }

void installSignalHandlers() {
    struct sigaction fatal {};
    fatal.sa_handler = onFatalSignal;
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(sig, &fatal, nullptr);
    struct sigaction suspend {};
    suspend.sa_handler = onSuspend;
    ::sigaction(SIGTSTP, &suspend, nullptr);
    struct sigaction resize {};
    resize.sa_handler = onResize;  // no SA_RESTART: a waiting poll wakes up
    ::sigaction(SIGWINCH, &resize, nullptr);
}

long monotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// The window's columns and rows; none (0) when the terminal does not say.
winsize windowSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return size;
}

}  // namespace

bool passesUnseen(const DecodedKey& key) {
    return key.status == DecodedKey::Status::Complete && key.count == 1 &&
           key.codes[0] == keycode::esc;
}

TerminalBackend::TerminalBackend(const TerminalSettings& settings)
    : rigSettings_(settings.rig), soundSettings_(settings.sound), keying_(settings.ports) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        throw std::runtime_error("needs a terminal (standard input and output)");
    std::setlocale(LC_CTYPE, "");
    decoder_.utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    if (::tcgetattr(STDIN_FILENO, &savedTermios) != 0)
        throw std::runtime_error("cannot read the terminal settings");
    decoder_.eraseCharacter = savedTermios.c_cc[VERASE] == 0x08 ? 0x08 : 0x7F;
    rawTermios = savedTermios;
    ::cfmakeraw(&rawTermios);
    rawTermios.c_cc[VMIN] = 1;
    rawTermios.c_cc[VTIME] = 0;
    renderer_.setColourCount(terminalColourCount());
    resetLength = 0;
    std::memcpy(resetString, baseReset, sizeof baseReset - 1);
    resetLength = sizeof baseReset - 1;
    installSignalHandlers();
    takeTerminal();
    probeKeyboardProtocol();
    measureWindow();
    std::string notice;
    sound_.start(soundSettings_, notice);
    activeSound = &sound_;
    if (!notice.empty()) notify(notice);
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::restore() {
    if (restored_) return;
    restored_ = true;
    activeSound = nullptr;
    takeSoundNotice();
    sound_.stop();
    giveTerminalBack();
    network_.reset();  // its thread ends after the terminal is given back
    for (const std::string& notice : notices_)
        std::fprintf(stderr, "%s\n", visibleText(notice).c_str());
}

void TerminalBackend::notify(const std::string& notice) {
    notice_ = notice;
    notices_.push_back(notice);
}

// What the sound thread found when it opened the device, shown as the other notices are.
// It waits while another notice is shown, which it would hide.
void TerminalBackend::takeSoundNotice() {
    std::string notice = sound_.takeNotice();
    if (!notice.empty()) soundNotice_ = notice;
    if (soundNotice_.empty() || (!notice_.empty() && !restored_)) return;
    notify(soundNotice_);
    soundNotice_.clear();
}

// The notice in reverse colours over row 25; the row is drawn anew once it goes.
void TerminalBackend::showNotice() {
    if (notice_.empty() || tooSmall_) return;
    std::string line = notice_.substr(0, 79);
    line.resize(79, ' ');
    writeOut("\x1b[25;1H\x1b[0;30;47m" + line + "\x1b[0m");
    renderer_.invalidateRow(TextScreen::rows);
}

// Asks for the kitty keyboard protocol's flags, then for the device attributes, which every
// terminal answers; only a terminal that answered the first gets the protocol switched on.
void TerminalBackend::probeKeyboardProtocol() {
    writeOut("\x1b[?u\x1b[c");
    bool kitty = false;
    long deadline = monotonicMs() + 300;
    std::string kept;
    for (;;) {
        long left = deadline - monotonicMs();
        if (left <= 0) break;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[256];
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) continue;
        input_.append(buffer, static_cast<size_t>(n));
        bool answered = false;
        while (!input_.empty()) {
            DecodedKey k = decodeKey(input_, 0, decoder_);
            if (k.status == DecodedKey::Status::Partial) break;
            if (k.status == DecodedKey::Status::Reply) {
                kitty = kitty || k.reply == 'u';
                answered = answered || k.reply == 'c';
            } else {
                kept.append(input_, 0, k.length);  // typed early: decoded later as keys
            }
            input_.erase(0, k.length);
        }
        if (answered) break;
    }
    input_ = kept + input_;
    lastByteMs_ = monotonicMs();
    if (!kitty) return;
    writeOut(kittyPush);
    std::string reset = std::string(kittyPop) + baseReset;
    std::memcpy(resetString, reset.data(), reset.size());
    resetLength = reset.size();
}

void TerminalBackend::writeOut(const std::string& bytes) { writeAll(bytes.data(), bytes.size()); }

int TerminalBackend::escapeWaitMs() const {
    if (input_.empty()) return -1;
    return static_cast<int>(std::max(0L, escTimeoutMs - (monotonicMs() - lastByteMs_)));
}

void TerminalBackend::pump(int timeoutMs) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {news_->fd(), POLLIN, 0}};
    const pollfd& fd = fds[0];
    int ready = ::poll(fds, news_->fd() >= 0 ? 2 : 1, timeoutMs);
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        news_->take();
        newsArrived_ = true;
    }
    if (ready > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) {
        char buffer[256];
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            input_.append(buffer, static_cast<size_t>(n));
            lastByteMs_ = monotonicMs();
        } else if (n == 0) {
            throw std::runtime_error("the terminal has gone");
        }
    }
    decodeInput();
}

void TerminalBackend::decodeInput() {
    if (resized) measureWindow();
    while (!input_.empty()) {
        int silence = static_cast<int>(monotonicMs() - lastByteMs_);
        DecodedKey k = decodeKey(input_, silence, decoder_);
        if (k.status == DecodedKey::Status::Partial) return;
        input_.erase(0, k.length);
        if (k.status != DecodedKey::Status::Complete) continue;
        if (tooSmall_ && !passesUnseen(k)) {
            refuseUnseenKey();
            continue;
        }
        for (int i = 0; i < k.count; ++i) keys_.push_back(k.codes[i]);
    }
}

// A key refused while the screen cannot be shown is dropped with a short beep, and never
// handed on later: the operator cannot see what it would do.
void TerminalBackend::refuseUnseenKey() {
    sound_.toneOn(770);
    clock_.delay(50);
    sound_.toneOff();
}

// Whether the window shows the screen, and the side panel beside it. A terminal that does
// not tell its size is taken to fit the screen alone.
void TerminalBackend::measureWindow() {
    const winsize size = windowSize();
    tooSmall_ = size.ws_col != 0 && (size.ws_col < TextScreen::columns || size.ws_row < TextScreen::rows);
    wide_ = !tooSmall_ && size.ws_col >= sidePanelWindowWidth;
}

void TerminalBackend::render(bool showCursor, bool force) {
    takeSoundNotice();
    if (resized || resumed) {
        resized = 0;
        resumed = 0;
        measureWindow();
        renderer_.invalidate();
        writeOut("\x1b[0m\x1b[2J");
        renderedVersion_ = ~uint64_t{0};
    }
    if (tooSmall_) {
        if (renderedVersion_ == 0) return;
        renderedVersion_ = 0;
        writeOut("\x1b[0m\x1b[2J\x1b[1;1HThis program needs a terminal of at least 80 x 25 "
                 "characters.\r\nPlease make this window larger.\x1b[?25l");
        return;
    }
    long now = monotonicMs();
    // Both only ever rise: their sum changes with either.
    uint64_t version = screen().version() + side_.version();
    if (!force && (version == renderedVersion_ || now - lastFrameMs_ < 15)) return;
    renderedVersion_ = version;
    lastFrameMs_ = now;
    std::string frame = renderer_.frame(screen(), showCursor, wide_ ? &side_ : nullptr);
    if (!frame.empty()) writeOut(frame);
    showNotice();
}

std::string TerminalBackend::userSettingsFolder() { return platform::userSettingsFolder(); }

bool TerminalBackend::keyAvailable() {
    if (keys_.empty()) pump(0);
    render(false, false);
    return !keys_.empty();
}

int TerminalBackend::readKey() {
    if (keys_.empty()) {
        render(true, true);
        while (keys_.empty()) {
            pump(escapeWaitMs());
            if (resized || resumed) render(true, true);
        }
    }
    int code = keys_.front();
    keys_.pop_front();
    notice_.clear();
    return code;
}

bool TerminalBackend::waitForKey(int ms) {
    if (!keys_.empty()) return true;
    render(true, true);
    long deadline = monotonicMs() + ms;
    newsArrived_ = false;
    while (keys_.empty() && !newsArrived_) {
        long left = deadline - monotonicMs();
        if (left <= 0) break;
        int wait = escapeWaitMs();
        pump(wait < 0 ? static_cast<int>(left) : std::min<int>(wait, static_cast<int>(left)));
        if (resized || resumed) render(true, true);
    }
    return !keys_.empty();
}

void TerminalBackend::delay(int ms) { delayUs(ms * 1000L); }

void TerminalBackend::delayUs(long us) {
    render(false, us >= 15000);
    clock_.delayUs(us);
}

TimeOfDay TerminalBackend::timeOfDay() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::gmtime_r(&ts.tv_sec, &tm);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ts.tv_nsec / 10000000L)};
}

Date TerminalBackend::date() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void TerminalBackend::toneOn(int hz) { sound_.toneOn(hz); }
void TerminalBackend::toneOff() { sound_.toneOff(); }

uint8_t TerminalBackend::portRead(uint16_t address) {
    std::string notice;
    uint8_t value = keying_.read(address, notice);
    if (!notice.empty()) notify(notice);
    return value;
}

void TerminalBackend::portWrite(uint16_t address, uint8_t value) {
    std::string notice;
    keying_.write(address, value, notice);
    if (!notice.empty()) notify(notice);
}

Keyer* TerminalBackend::keyer(uint16_t address) {
    std::string notice;
    Keyer* keyer = keying_.keyer(address, radio_.get(), notice);
    if (!notice.empty()) notify(notice);
    return keyer;
}

Radio* TerminalBackend::openRadio(std::string& error) {
    if (!radio_ && !rigSettings_.empty()) radio_ = RigLink::open(rigSettings_, error, news_);
    return radio_.get();
}

Cluster* TerminalBackend::openCluster(const ClusterSettings& settings, std::string& error) {
    if (!cluster_) cluster_ = ClusterLink::open(settings, error, news_);
    return cluster_.get();
}

Network* TerminalBackend::openNetwork(const NetworkSettings& settings, std::string& error) {
    if (!network_) network_ = NatsLink::open(settings, error, news_);
    return network_.get();
}

void TerminalBackend::setKeyingActive(bool active) {
    if (active)
        realtime_.enter();
    else
        realtime_.leave();
    clock_.setPunctual(active && realtime_.granted());
}

uint16_t TerminalBackend::biosWord(int offset) {
    switch (offset) {
        case 0: return 0x3F8;
        case 2: return 0x2F8;
        case 8: return 0x378;
        case 10: return 0x278;
        default: return 0;
    }
}

// The memory available to the program, read once at the first question. The logger's
// tables are bounded and never need more than a megabyte, so the figure is capped there,
// which keeps it to what its screens show; a reading per contact would cost more than the
// contact itself.
long TerminalBackend::largestFreeBlock() {
    constexpr long enough = 1000000;
    if (freeMemory_ >= 0) return freeMemory_;
    freeMemory_ = enough;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            freeMemory_ = std::min(kilobytes * 1024L, enough);
            break;
        }
        meminfo.ignore(64, '\n');
    }
    return freeMemory_;
}

}  // namespace platform
