// The voice keyer in SSB: the stored messages spoken from the voice folder's files where CW
// would key them, the marks spelled from one file per character, the PTT around them; the
// sending styles, the queue of keys typed meanwhile, Esc and AUTO-CQ as in CW.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "logger/voice/voice_keyer.h"
#include "platform/sim/sim_radio.h"
#include "platform/sound_file.h"
#include "tests/support/tavrix_run.h"
#include "tests/support/wav_file.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;
using tavrix::settings;

constexpr long later = 30000;
constexpr long pttLeadMs = 25;  // the default PTT delay
constexpr long keyLookMs = 10;  // a queued message follows within a key look

// The voice folder with a file for every message and character, each of its own length,
// so that a clip played tells which file it came from.
struct VoiceFolder {
    std::vector<std::string> names = {"F1",   "F2",    "F3",        "F4",   "F5", "F6", "F7", "F8",
                                      "F9",   "F10",   "plus",      "minus", "backslash", "tilde", "slash"};
    VoiceFolder() {
        for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
        for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
        std::filesystem::create_directory("voice");
        for (size_t i = 0; i < names.size(); ++i)
            writeWav16("voice/" + names[i] + ".wav", toneSamples(400 + 10.0 * static_cast<double>(i), length(i)));
    }
    static size_t length(size_t index) { return 2400 + 48 * index; }  // 50 ms and a millisecond each

    // The files of the clips played, in order, blank-separated; a clip that was stopped is
    // marked "!", an unknown one "?".
    std::string spoken(const platform::SimBackend& sim) const {
        std::string text;
        for (const auto& clip : sim.playedClips()) {
            std::string name = "?";
            for (size_t i = 0; i < names.size(); ++i)
                if (length(i) == clip.samples) name = names[i];
            text += (text.empty() ? "" : " ") + name + (clip.stopped ? "!" : "");
        }
        return text;
    }
};

struct PttSpan {
    long onUs, offUs;
};
// The port's PTT from each raise (2) to its release (0).
std::vector<PttSpan> pttSpans(const platform::SimBackend& sim) {
    std::vector<PttSpan> spans;
    for (const auto& w : sim.portWrites()) {
        if (w.value == 2 && (spans.empty() || spans.back().offUs >= 0)) spans.push_back({w.timeUs, -1});
        if (w.value == 0 && !spans.empty() && spans.back().offUs < 0) spans.back().offUs = w.timeUs;
    }
    return spans;
}

// A run in SSB on a fresh folder with every voice file.
struct VoiceRun : TavrixRun {
    VoiceFolder voice;
    VoiceRun() {
        scriptToOperating(sim);
        sim.keys("Alt+M");
    }
    std::string spoken() const { return voice.spoken(sim); }
};

// The clips follow each other without a gap, the first PTT's lead after its raise, and
// the PTT is released a tail after the last sample.
void expectKeyedAroundClips(const platform::SimBackend& sim) {
    const auto& clips = sim.playedClips();
    ASSERT_FALSE(clips.empty());
    const auto spans = pttSpans(sim);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(clips.front().startUs - spans[0].onUs, pttLeadMs * 1000);
    for (size_t i = 1; i < clips.size(); ++i) EXPECT_EQ(clips[i].startUs, clips[i - 1].endUs) << i;
    EXPECT_GE(spans[0].offUs - clips.back().endUs, tavrix::voicePttTailMs * 1000);
    EXPECT_LE(spans[0].offUs - clips.back().endUs, (tavrix::voicePttTailMs + keyLookMs) * 1000);
}

TEST(Voice, EachMessageSpeaksItsFileAndSpellsItsMarks) {
    struct Case {
        const char* keys;  // after "ES1ABC" typed in the callsign field
        const char* spoken;
    };
    const Case cases[] = {
        {"F1", "F1 D L 1 A B C D L 1 A B C"},  // CQ TEST $ $ TEST: the file once, $ where it stands
        {"F2", "F2 T T 1"},                    // 5NN #: the serial's zeros cut to T as in CW
        {"F3", "F3"},
        {"F4", "F4 D L 1 A B C"},
        {"F5", "E S 1 A B C"},                 // @ alone: no file of its own
        {"Ins", "E S 1 A B C F2 T T 1"},       // message 5, then message 2
        {"PgUp", "E S 1 A B C F2 T T 1"},
        {"F8", "F8"},
        {"+", "plus D L 1 A B C"},
        {"-", "minus T T 1"},
        {"\\", "backslash"},
        {"~", "tilde"},
    };
    for (const Case& c : cases) {
        VoiceRun t;
        t.sim.type("ES1ABC").keys(c.keys);
        t.run();
        EXPECT_EQ(t.spoken(), c.spoken) << c.keys;
        expectKeyedAroundClips(t.sim);
        EXPECT_TRUE(t.sim.notices().empty()) << c.keys << ": " << t.sim.notices().front();
    }
}

TEST(Voice, EscStopsTheClipAtOnceAndReleasesThePtt) {
    VoiceRun t;
    t.sim.keys("F1").after(300).keys("Esc");
    t.run();
    const long escUs = (100 + 300) * 1000L;
    EXPECT_EQ(t.spoken(), "F1 D L 1 A! B! C! D! L! 1! A! B! C!");
    const auto& clips = t.sim.playedClips();
    EXPECT_LE(clips[3].endUs - escUs, keyLookMs * 1000);
    const auto spans = pttSpans(t.sim);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].offUs, clips[3].endUs);  // no tail after a stop
    EXPECT_TRUE(entry().pending.empty());
}

TEST(Voice, AMissingOrDamagedFileIsNamedAndSkipped) {
    VoiceRun t;
    std::filesystem::remove("voice/B.wav");
    TavrixRun::writeFile("voice/F1.wav", "RIFF....WAVEfmt not sound at all");
    t.sim.keys("F1");
    t.run();
    EXPECT_EQ(t.spoken(), "D L 1 A C D L 1 A C");
    expectKeyedAroundClips(t.sim);
    ASSERT_EQ(t.sim.notices().size(), 1u);
    EXPECT_EQ(t.sim.notices()[0].rfind("voice/F1.wav: ", 0), 0u) << t.sim.notices()[0];
    EXPECT_NE(t.sim.notices()[0].find("(and 2 more skipped)"), std::string::npos) << t.sim.notices()[0];
}

// A VEGA run contact, then the next one: the sent number steps and is spelled anew.
TEST(Voice, AVegaRunContactAndTheNext) {
    VoiceRun t;
    t.sim.keys("Shift+Tab Alt+C")
        .type("\r")  // CQ mode: Enter calls CQ
        .after(later)
        .type("ES1ABC\r")  // the call and the exchange
        .after(later)
        .type("5\r")  // TU: logged
        .after(later)
        .type("OH2BH\r");
    t.run();
    EXPECT_EQ(t.spoken(),
              "F1 D L 1 A B C D L 1 A B C "
              "E S 1 A B C F2 T T 1 "
              "plus D L 1 A B C "
              "O H 2 B H F2 T T 2");
    EXPECT_EQ(pttSpans(t.sim).size(), 4u);
    ASSERT_EQ(logBook().count(), 1);
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" PH "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("59  001    ES1ABC        59  005"), std::string::npos) << lines[0];
    EXPECT_EQ(entry().sentNumber, 2);
}

TEST(Voice, AVegaSearchContact) {
    VoiceRun t;
    t.sim.keys("Shift+Tab").type("ES1ABC\r").after(later).type("5\r");
    t.run();
    EXPECT_EQ(t.spoken(), "F4 D L 1 A B C F2 T T 1");
    EXPECT_EQ(logBook().count(), 1);
}

TEST(Voice, EnterNeverSpeaksInLyra) {
    VoiceRun t;
    t.sim.type("ES1ABC\r5\r").after(later).type("OH2BH 7+");
    t.run();
    EXPECT_EQ(t.spoken(), "plus D L 1 A B C");
    EXPECT_EQ(logBook().count(), 2);
}

// Keys typed while a message is spoken queue their messages; the PTT stays raised from the
// first to the last, and each follows the one before within a key look.
TEST(Voice, QueuedMessagesFollowWithThePttHeld) {
    VoiceRun t;
    t.sim.type("ES1ABC").keys("F1").after(100).keys("F5 F3");
    t.run();
    EXPECT_EQ(t.spoken(), "F1 D L 1 A B C D L 1 A B C E S 1 A B C F3");
    ASSERT_EQ(pttSpans(t.sim).size(), 1u);
    const auto& clips = t.sim.playedClips();
    EXPECT_LE(clips[13].startUs - clips[12].endUs, keyLookMs * 1000);
    EXPECT_LE(clips[19].startUs - clips[18].endUs, keyLookMs * 1000);
}

// AUTO-CQ: the CQ again after each pause, the PTT released in the pause; a letter stops it
// and starts the callsign.
TEST(Voice, AutoCqRepeatsWithItsPauseUntilALetter) {
    VoiceRun t;
    t.sim.keys("F10").after(4000).type("E");  // in the second pause
    t.run();
    const std::string once = "F10 D L 1 A B C";
    EXPECT_EQ(t.spoken(), once + " " + once);
    const auto spans = pttSpans(t.sim);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_GE(spans[1].onUs - spans[0].offUs, 2000 * 1000L - tavrix::voicePttTailMs * 1000);  // the pause
    EXPECT_EQ(entry().line.callField, "E");
    EXPECT_FALSE(entry().autoCqRunning);
}

// Alt+X while a message is spoken: the sound stops and the PTT is released before the quit
// question is asked.
TEST(Voice, QuitInTheMiddleStopsTheSoundAndReleasesThePtt) {
    VoiceRun t;
    t.sim.keys("F1").after(300).keys("Alt+X").snapshot("question");
    t.run();
    const long quitUs = (100 + 300) * 1000L;
    EXPECT_TRUE(t.sim.playedClips().back().stopped);
    const auto spans = pttSpans(t.sim);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_GE(spans[0].offUs, quitUs);
    EXPECT_LE(spans[0].offUs - quitUs, keyLookMs * 1000);
    EXPECT_EQ(rowOf(t.sim.snapshotOf("question"), 22, 9, 39), "   Do you really want to quit?  (Y/N)");
}

// A program that fails in the middle of a message (here at the opening of its second
// file) stops the sound and leaves the PTT released as it unwinds.
TEST(Voice, AFailureInTheMiddleLeavesThePttReleased) {
    long secondFile = 0;
    {
        VoiceRun t;
        t.sim.crashAtFileOperation(0);  // counts the operations from the start
        t.sim.keys("F1");
        t.run();
        for (long n = 1; n <= t.sim.fileOperations() && secondFile == 0; ++n)
            if (t.sim.fileOperationName(n).find("voice/D.wav") != std::string::npos) secondFile = n;
        ASSERT_NE(secondFile, 0);
    }
    VoiceRun t;
    t.sim.crashAtFileOperation(secondFile);
    t.sim.keys("F1");
    EXPECT_THROW(t.run(), platform::SimulatedCrash);
    ASSERT_EQ(t.spoken(), "F1!");
    const auto spans = pttSpans(t.sim);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].offUs, t.sim.playedClips()[0].endUs);
}

// "voice = FOLDER" in tavrix.conf: the files are found there, its name without regard to case.
TEST(Voice, TheVoiceFolderOfTheSettings) {
    VoiceRun t;
    std::filesystem::rename("voice", "Sounds");
    TavrixRun::writeFile("tavrix.conf", "voice = sounds\n");
    t.sim.keys("F3");
    t.run();
    EXPECT_EQ(t.spoken(), "F3");
    EXPECT_TRUE(t.sim.notices().empty()) << t.sim.notices().front();
}

// "ptt = rig": the radio's PTT instead of the port's RTS.
TEST(Voice, ThePttThroughTheRadio) {
    VoiceRun t;
    platform::SimRadio radio{t.sim};
    t.sim.setRadio(&radio);
    TavrixRun::writeFile("tavrix.conf", "rig = model=1\nptt = rig\n");
    t.sim.keys("F3").after(1000).keys("F3").after(50).keys("Esc");
    t.run();
    EXPECT_EQ(t.spoken(), "F3 F3!");
    EXPECT_TRUE(pttSpans(t.sim).empty());
    const auto& changes = radio.pttChanges();
    ASSERT_EQ(changes.size(), 4u);
    const auto& clips = t.sim.playedClips();
    EXPECT_TRUE(changes[0].on);
    EXPECT_EQ(clips[0].startUs / 1000 - changes[0].timeMs, pttLeadMs);
    EXPECT_FALSE(changes[1].on);
    EXPECT_GE(changes[1].timeMs - clips[0].endUs / 1000, tavrix::voicePttTailMs - 1);
    EXPECT_FALSE(changes[3].on);
    EXPECT_EQ(changes[3].timeMs, clips[1].endUs / 1000);  // the stop releases it at once
}

}  // namespace

namespace {

// A square wave of 480 Hz: loud from its first sample to its last.
int16_t square(size_t i) { return (i / 50) % 2 ? 8000 : -8000; }

// What the sound card's input hears: its own hiss, the square wave, hiss (48 kHz).
std::vector<int16_t> spokenInput(double silenceBefore, double toneSeconds, double silenceAfter) {
    std::vector<int16_t> input(static_cast<size_t>(48000 * silenceBefore), 3);
    for (size_t i = 0; i < static_cast<size_t>(48000 * toneSeconds); ++i) input.push_back(square(i));
    input.resize(input.size() + static_cast<size_t>(48000 * silenceAfter), -3);
    return input;
}

// Ctrl+R in the message editor records the line's voice file until Esc, without the silence
// at its ends (20 ms kept each side); the next F-key in SSB speaks the recording.
TEST(VoiceRecording, TheEditorRecordsTheLinesFileUntilEsc) {
    struct Case {
        const char* toLine;  // keys in the editor from line F1
        const char* file;
        const char* speaks;  // the key that speaks it afterwards
    };
    const Case cases[] = {{"", "F1", "F1"}, {"Down Down", "F3", "F3"}, {"PgDn Up Up Up", "plus", "+"}};
    for (const Case& c : cases) {
        TavrixRun t;
        std::filesystem::create_directory("voice");
        t.sim.setRecordingInput(spokenInput(0.3, 0.5, 0.4));
        scriptToOperating(t.sim);
        t.sim.keys("Alt+T").keys(c.toLine).key(tavrix::keycode::ctrlR).after(2000).keys("Esc");
        t.sim.after(100).keys("Esc Alt+M").keys(c.speaks);
        t.run();
        const size_t expected = 24000 + 2 * 960;
        std::vector<int16_t> samples;
        std::string error;
        ASSERT_TRUE(platform::loadSoundFile(std::string("voice/") + c.file + ".wav", samples, error)) << error;
        EXPECT_EQ(samples.size(), expected) << c.file;
        EXPECT_EQ(samples[959], 3) << "the margin before holds the hiss";
        EXPECT_EQ(samples[960], square(0)) << "the sound begins after the margin";
        EXPECT_EQ(samples[expected - 961], square(23999)) << "and ends before the margin after";
        ASSERT_GE(t.sim.notices().size(), 2u);
        EXPECT_NE(std::find(t.sim.notices().begin(), t.sim.notices().end(),
                            std::string("voice/") + c.file + ".wav: 0.5 s recorded"),
                  t.sim.notices().end())
            << t.sim.notices().back();
        const auto& events = t.sim.recordingEvents();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1] / 1000, 100 + 2000);  // stopped at the Esc
        ASSERT_FALSE(t.sim.playedClips().empty()) << c.file;
        EXPECT_EQ(t.sim.playedClips()[0].samples, expected) << c.file;
    }
}

TEST(VoiceRecording, NothingHeardOrNoInputLeavesTheOldFile) {
    struct Case {
        bool input;
        const char* notice;
    };
    const Case cases[] = {
        {true, "Nothing was heard: voice/F1.wav is left as it was"},
        {false, "No sound input to record from: voice/F1.wav is not recorded"},
    };
    for (const Case& c : cases) {
        TavrixRun t;
        std::filesystem::create_directory("voice");
        writeWav16("voice/F1.wav", toneSamples(500, 4800));
        const std::string before = TavrixRun::readFile("voice/F1.wav");
        if (c.input) t.sim.setRecordingInput(spokenInput(1, 0, 0));
        scriptToOperating(t.sim);
        t.sim.keys("Alt+T").key(tavrix::keycode::ctrlR).after(1500).keys("Esc");
        t.run();
        EXPECT_EQ(TavrixRun::readFile("voice/F1.wav"), before);
        ASSERT_FALSE(t.sim.notices().empty());
        EXPECT_EQ(t.sim.notices().back(), c.notice);
        EXPECT_FALSE(std::filesystem::exists("voice/F1.wav.new"));
    }
}

// A recording for a voice folder that is not there makes it; a name there as a folder is
// refused and kept.
TEST(VoiceRecording, TheFolderIsMadeAndANameThatIsNoFileIsKept) {
    {
        TavrixRun t;
        t.sim.setRecordingInput(spokenInput(0.1, 0.2, 0.1));
        scriptToOperating(t.sim);
        t.sim.keys("Alt+T").key(tavrix::keycode::ctrlR).after(1000).keys("Esc");
        t.run();
        EXPECT_TRUE(std::filesystem::is_regular_file("voice/F1.wav"));
        EXPECT_EQ(t.sim.notices().back(), "voice/F1.wav: 0.2 s recorded");
    }
    {
        TavrixRun t;
        std::filesystem::create_directories("voice/F1.wav");
        t.sim.setRecordingInput(spokenInput(0.1, 0.2, 0.1));
        scriptToOperating(t.sim);
        t.sim.keys("Alt+T").key(tavrix::keycode::ctrlR).after(1000).keys("Esc");
        t.run();
        EXPECT_TRUE(std::filesystem::is_directory("voice/F1.wav"));
        EXPECT_EQ(t.sim.notices().back(), "voice/F1.wav: not a regular file");
    }
}

}  // namespace
