#pragma once
// A DX cluster node as a service off the key path: a connection of its own logs in,
// sends the station's commands, and hands over the node's lines as they come; the program
// takes them when it looks and sends commands and spots. The terminal backend speaks
// plain TCP (telnet); the sim backend plays a script.
#include <string>
#include <vector>

namespace platform {

struct ClusterSettings {
    std::string address;                // HOST:PORT
    std::string login;                  // the callsign given at the login prompt
    std::vector<std::string> commands;  // sent after each login, in order
};

class Cluster {
  public:
    virtual ~Cluster() = default;
    // The node's lines received since the last call, oldest first: without their line
    // ends, telnet options and bells; a line over 4096 characters is cut there.
    virtual std::vector<std::string> takeLines() = 0;
    // A line for the node (a command, a spot); CR LF is added. Dropped while not connected.
    virtual void send(const std::string& line) = 0;
    virtual bool connected() const = 0;
    // Said once each time the node goes away or comes back: "The cluster node ... does not
    // answer"; empty when nothing new is to be said.
    virtual std::string takeNotice() = 0;
};

}  // namespace platform
