#pragma once
// The multi-operator station's network as a service off the key path. A connection of its
// own to a NATS server with JetStream publishes this computer's contact events into the
// contest's stream, where their ids make each one unique; hands over every event of the
// stream in the stream's order, from its first, so that a computer that joins late has the
// whole log; and claims serial numbers with create-only entries, so that no two computers
// send the same one. Nothing here waits on the network. The terminal backend speaks NATS
// through libnats, loaded when a network is named; the sim backend keeps a stream in memory.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct NetworkSettings {
    std::string servers;  // "nats://HOST:4222", several by commas; "nats+tls://..." with caFile
    std::string station;  // this computer's name, short and unique in the station
    std::string contest;  // names the stream and the serial entries: [A-Za-z0-9_-], 1..32
    std::string user, password;  // or a token; never shown or logged
    std::string token;
    std::string caFile;  // the certificate authority of a nats+tls:// server
};

struct NetworkEvent {
    uint64_t sequence = 0;  // the stream's own number, from 1
    std::string data;       // the event's bytes as published: any bytes, checked by the reader
};

class Network {
  public:
    virtual ~Network() = default;
    virtual bool connected() const = 0;
    // Queues an event for the stream under its unique id. Events go out in the order given,
    // once connected, and again after every reconnect until the stream has acknowledged
    // them; the stream keeps one event per id, so a resent event is not doubled.
    virtual void publish(const std::string& id, const std::string& data) = 0;
    // How many of the events given to publish() the stream has acknowledged, in their order.
    virtual uint64_t acknowledged() const = 0;
    // The stream's events received since the last call, in the stream's order, each once:
    // after a reconnect the stream is taken up after the last event handed over.
    virtual std::vector<NetworkEvent> takeEvents() = 0;
    // Asks for one serial number above `above` that no computer has claimed: the lowest
    // free one found by create-only entries, tried upwards. Each request gives one number
    // in takeClaims(), in the order asked, once the server has answered.
    virtual void claimSerial(int above) = 0;
    virtual std::vector<int> takeClaims() = 0;
    // Said once each time the server goes away, comes back or refuses the login
    // ("The station network nats://... does not answer"); empty when nothing new is to be said.
    virtual std::string takeNotice() = 0;
};

}  // namespace platform
