#pragma once
// The contacts and the radio told to the programs beside the logger (score reporters,
// band decoders, dashboards, general loggers) in the UDP packets they read: contactinfo,
// contactreplace and contactdelete for each contact logged, edited or deleted, RadioInfo
// when the radio's frequency or mode changes. Sending never waits.
namespace tavrix {

// From now on: the contacts in the log book now are taken as told.
void startBroadcasting();
// Tells what changed in the log book and on the radio since the last time; nothing when no
// destination is set.
void broadcastChanges();

}  // namespace tavrix
