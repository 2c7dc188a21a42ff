#include "logger/training/simulated_callers.h"

#include <string>

#include "logger/state/contest_state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tavrix {
namespace {

SimulatedCaller& caller() { return training().caller; }

void seedFromClock() {
    platform::TimeOfDay t = platform::timeOfDay();
    training().randomSeed = static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
}

// A uniform integer 0..n-1 (0 when n is 0).
int randomBelow(int n) {
    training().randomSeed = training().randomSeed * 134775813u + 1u;
    return static_cast<int>((static_cast<uint64_t>(training().randomSeed) * static_cast<uint64_t>(n)) >> 32);
}

std::string padded(std::string_view text, size_t width) {
    std::string s(text);
    return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

std::string mistakesFile() { return stationFile(".ubn"); }

std::string callerCall() { return caller().callerCall.str(); }

using S = SequenceState;

std::string replyToCq(int r) {
    entry().sequenceState = S::CallerCalled;
    return r <= 2 ? "DE " + callerCall() : callerCall();
}

std::string replyToExchange(int r) {
    static constexpr std::string_view openings[] = {"NR 5NN ", "UR 5NN ", "TU 5NN ", "CFM 5NN "};
    entry().sequenceState = S::ExchangeReceived;
    if (r == 14 || r == 15) {
        entry().sequenceState = S::CallerCalled;
        return r == 14 ? "?" : "NR ?";
    }
    return std::string(r <= 3 ? openings[r] : "5NN ") + caller().callerNumberSent.str();
}

std::string replyAsCqStation(int r) {
    if (r == 0) {
        entry().sequenceState = S::ExchangeReceived;
        return "QRZ? " + callerCall();
    }
    entry().sequenceState = S::CqStationExchanged;
    return settings().ownCall.str() + " 5NN " + caller().callerNumberSent.str();
}

std::string closingReply(int r) {
    const std::string call = callerCall();
    const std::string replies[] = {"?", "NR ?", "TU", "CFM", "QSL", "CFM TU", "QSL TU",
                                   "TU TEST " + call, "CFM " + call + " TEST", "QSL TEST " + call,
                                   "CFM TU " + call + " TEST", "QSL TU " + call + " TEST",
                                   "TU 73 TEST " + call, "CFM 73 " + call + " TEST", "73 TEST " + call,
                                   "CFM GL " + call + " TEST"};
    entry().sequenceState = r < 2 ? S::CqStationExchanged : S::Idle;
    if (r >= 2) caller().callerCall.clear();
    return replies[r];
}

// The line's fields both kinds of mistake begin with.
// The logged contact as a mistake line begins.
std::string mistakeLine(const QsoRecord& c) {
    return c.band.str() + " " + c.mode.str() + " " + std::string(c.hour()) + ":" +
           std::string(c.minute()) + " " + c.call.str() + " " + c.sent.str() + " " +
           c.received.str() + "   ";
}

void appendMistake(const std::string& line) {
    platform::TextFile list;
    if (list.open(mistakesFile(), platform::TextFile::Mode::Append) != 0) return;
    list.writeLine(line);
    list.close();
}

}  // namespace

void createMistakesList() {
    platform::TextFile list;
    if (list.open(mistakesFile(), platform::TextFile::Mode::Append) == 0) {
        list.closeChecked();
        return;
    }
    list.openChecked(mistakesFile(), platform::TextFile::Mode::Create);
    list.writeLine("Contest: " + settings().contestTitle.str());
    list.writeLine("         " + settings().ownCall.str() + " mistakes list");
    list.writeLine();
    list.writeLine("BAND MODE UT STATION SENT RCVD  Mistakes:");
    list.writeLine();
    list.closeChecked();
}

void makeCaller() {
    seedFromClock();
    SimulatedCaller& c = caller();
    if (entry().line.callField.size() < 2) {
        if (tally().workedTable().empty()) return;
        const WorkedEntry& entry =
            tally().workedTable()[randomBelow(static_cast<int>(tally().workedTable().size()))];
        const std::string_view call = workedKey(entry);
        c.callerCall = call.substr(0, call.find(' '));
    } else {
        c.callerCall = entry().line.callField;
    }
    const int n = 1 + randomBelow(2 * entry().sentNumber);
    c.callerNumber = serialText(n);
    c.callerCallLogged = c.callerCall;
    std::string sent = c.callerNumber.str();
    const int z = randomBelow(6);
    const char zero = z <= 2 ? 'T' : z == 3 ? 'O' : '0';
    for (char& ch : sent)
        if (ch == '0') ch = zero;
    c.callerNumberSent = sent;
    c.callerPitch = 300 + randomBelow(400);
    c.callerStep = settings().callerSpeedStep - randomBelow(10);
}

std::optional<std::string> callerActs(ContactCycle&) {
    if (caller().callerCall.empty()) {
        if (randomBelow(15) == 10) return std::nullopt;
        makeCaller();
        if (caller().callerCall.empty() && tally().workedTable().empty() && entry().line.callField.size() < 2)
            return std::nullopt;
    }
    const int r = randomBelow(16);
    std::string reply;
    switch (entry().sequenceState) {
        case S::CqSent: reply = replyToCq(r); break;
        case S::ExchangeSent: reply = replyToExchange(r); break;
        case S::OwnCallSent: reply = replyAsCqStation(r); break;
        case S::ExchangeSentToCq: reply = closingReply(r); break;
        default: return std::nullopt;
    }
    return reply.substr(0, 18);
}

void recordMistakes(const QsoRecord& logged) {
    const SimulatedCaller& c = caller();
    const std::string number = padded(c.callerNumber, 4);
    if (number != logged.received)
        appendMistake(mistakeLine(logged) + c.callerCallLogged.str() + " sent " + number);
    const std::string call = padded(c.callerCallLogged, 12);
    if (call != logged.call) appendMistake(mistakeLine(logged) + "Station: " + call);
}

}  // namespace tavrix
