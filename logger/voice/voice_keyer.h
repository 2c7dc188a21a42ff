#pragma once
// The voice keyer: in SSB the stored messages are spoken from the sound files of the voice
// folder, and the callsigns and the sent number are spelled from one file per character,
// exactly where CW would key them; and its PTT, on the keying port's RTS or the radio's;
// the recording of a message's file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// What the marks of a message stand for while it is spoken: "@", "#" and "$".
struct SpokenMarks {
    std::string workedCall, sentNumber, ownCall;
};

// How long the PTT is held after the last sample, before it is released.
constexpr int voicePttTailMs = 100;

// The file of a character that is spelled: "0".."9", "A".."Z", "slash"; empty for any other.
std::string characterFile(char c);

// The files (names in the voice folder, without ".wav") that speak a stored message whose
// text is `text` and whose own file is `messageFile`: the message's file once, where the
// first word of the text that is not a mark stands (those words are what it says), and
// the characters of each mark spelled where the mark stands. "+" and "-" set the CW speed
// and say nothing.
std::vector<std::string> spokenFiles(std::string_view messageFile, std::string_view text,
                                     const SpokenMarks& marks);

// Speaks the files one after another: the PTT on and its lead before the first sample
// (a file that is missing or is not sound is named in a notice and skipped), then waits
// until the last sample has sounded. A key typed meanwhile goes to `duringKey`; once it
// sets entry().stopSending the sound stops at once. Nothing is keyed when no file plays.
void speakFiles(const std::vector<std::string>& files, const std::function<void()>& duringKey);

// Releases the voice keyer's PTT if it holds it: after the tail when `tail`, else at once.
void voicePttOff(bool tail);

// A recording without the silence at its ends: from a little before the first sample that
// is louder than a whisper to a little after the last; empty when none is.
std::vector<int16_t> trimmedSilence(const std::vector<int16_t>& samples);

// Records the file (a name in the voice folder, without ".wav") from the sound card's input
// until Esc or the longest clip, trims the silence at both ends and writes it; a notice
// says how long it is, or why nothing was written (the old file then stays).
void recordVoiceFile(const std::string& file);

}  // namespace tavrix
