#include "logger/broadcast/contact_broadcast.h"

#include <string>
#include <string_view>

#include "logger/state/contest_state.h"
#include "platform/platform.h"
#include "platform/radio.h"

namespace tavrix {
namespace {

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The number a field holds, 0 for a text.
long numberOf(std::string_view text) {
    const std::string t = trimmed(text);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(t);
}

// One packet: the XML declaration, then the root element with one element a field.
class Packet {
  public:
    explicit Packet(std::string root) : root_(std::move(root)) {
        text_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root_ + ">\n";
    }
    Packet& field(std::string_view name, std::string_view value) {
        text_ += "\t<" + std::string(name) + ">" + escaped(value) + "</" + std::string(name) + ">\n";
        return *this;
    }
    Packet& field(std::string_view name, long value) { return field(name, std::to_string(value)); }
    std::string text() const { return text_ + "</" + root_ + ">\n"; }

  private:
    std::string root_, text_;
};

std::string timestamp(const QsoRecord& c) {
    return c.date.str() + " " + std::string(c.hour()) + ":" + std::string(c.minute()) + ":00";
}

// The station's own call, which stands for the operator and the computer too.
std::string ownCall() { return trimmed(settings().ownCall.str()); }

void send(const Packet& packet) {
    const std::string bytes = packet.text();
    for (const std::string& to : settings().broadcastTo) platform::sendDatagram(to, bytes);
}

// contactinfo, or contactreplace with what the contact was before.
Packet contactPacket(const std::string& root, const QsoRecord& c, const std::string& id,
                     const QsoRecord* before) {
    const bool cw = c.modeIndex() == Mode::Cw;
    const long tensOfHz = numberOf(c.frequencyColumn()) * 100;
    const std::string points = trimmed(c.points.view());
    const std::string received = trimmed(c.received.view());
    const bool scored = !points.empty() && points != "-";
    Packet p(root);
    p.field("app", "tavrix")
        .field("contestname", trimmed(settings().contestTitle.str()))
        .field("contestnr", 1)
        .field("timestamp", timestamp(c))
        .field("mycall", ownCall())
        .field("band", trimmed(bandOf(c.bandIndex()).label))
        .field("rxfreq", tensOfHz)
        .field("txfreq", tensOfHz)
        .field("operator", ownCall())
        .field("mode", cw ? "CW" : "SSB")
        .field("call", trimmed(c.call.view()))
        .field("snt", cw ? "599" : "59")
        .field("sntnr", numberOf(c.sent.view()))
        .field("rcv", cw ? "599" : "59")
        .field("rcvnr", numberOf(received))
        .field("exchange1", numberOf(received) == 0 ? received : "")
        .field("ismultiplier1", c.mult.blank() ? 0 : 1)
        .field("ismultiplier2", 0)
        .field("ismultiplier3", 0)
        .field("points", scored ? numberOf(points) : 0)
        .field("radionr", 1)
        .field("IsOriginal", "True")
        .field("IsRunQSO", settings().cqMode == CqSearch::Cq ? 1 : 0)
        .field("StationName", ownCall())
        .field("ID", id)
        .field("IsClaimedQso", scored ? 1 : 0);
    if (before) p.field("oldcall", trimmed(before->call.view())).field("oldtimestamp", timestamp(*before));
    return p;
}

void tellContacts() {
    Broadcasting& told = broadcasting();
    const LogBook& book = logBook();
    if (book.revision() == told.revision) return;
    told.revision = book.revision();
    std::map<std::string, QsoRecord> now;
    for (int n = 1; n <= book.count(); ++n) {
        const QsoRecord& c = book.at(n);
        const std::string id(book.idOf(n));
        now.emplace(id, c);
        const auto was = told.sent.find(id);
        if (was == told.sent.end())
            send(contactPacket("contactinfo", c, id, nullptr));
        else if (was->second.text() != c.text() || was->second.frequency.view() != c.frequency.view())
            send(contactPacket("contactreplace", c, id, &was->second));
    }
    for (const auto& [id, c] : told.sent) {
        if (now.count(id)) continue;
        send(Packet("contactdelete")
                 .field("app", "tavrix")
                 .field("timestamp", timestamp(c))
                 .field("call", trimmed(c.call.view()))
                 .field("contestnr", 1)
                 .field("StationName", ownCall())
                 .field("ID", id));
    }
    told.sent = std::move(now);
}

void tellRadio() {
    platform::Radio* radio = platform::radio();
    const auto reading = radio ? radio->reading() : std::nullopt;
    Broadcasting& told = broadcasting();
    if (!reading || (told.radioHz == reading->frequencyHz && told.radioCw == reading->cw)) return;
    told.radioHz = reading->frequencyHz;
    told.radioCw = reading->cw;
    const long tensOfHz = reading->frequencyHz / 10;
    send(Packet("RadioInfo")
             .field("app", "tavrix")
             .field("StationName", ownCall())
             .field("RadioNr", 1)
             .field("Freq", tensOfHz)
             .field("TXFreq", tensOfHz)
             .field("Mode", reading->cw ? "CW" : "SSB")
             .field("OpCall", ownCall())
             .field("IsRunning", settings().cqMode == CqSearch::Cq ? "True" : "False")
             .field("FocusRadioNr", 1)
             .field("ActiveRadioNr", 1)
             .field("IsStereo", "False")
             .field("IsSplit", "False")
             .field("IsTransmitting", "False")
             .field("IsConnected", "True"));
}

}  // namespace

void startBroadcasting() {
    if (settings().broadcastTo.empty()) return;  // nothing to tell, nothing to keep
    Broadcasting& told = broadcasting();
    told.started = true;
    told.revision = -1;
    told.sent.clear();
    const LogBook& book = logBook();
    for (int n = 1; n <= book.count(); ++n) told.sent.emplace(book.idOf(n), book.at(n));
    told.revision = book.revision();
}

void broadcastChanges() {
    if (settings().broadcastTo.empty() || !broadcasting().started) return;
    tellContacts();
    tellRadio();
}

}  // namespace tavrix
