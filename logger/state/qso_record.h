#pragma once
// One logged contact as the in-memory log keeps it: named fields of fixed width, blank
// padded, 50 characters in all. This is the one place that knows the record's layout.
#include <algorithm>
#include <array>
#include <cassert>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

#include "logger/state/bounded_text.h"
#include "logger/state/tables.h"

namespace tavrix {

// A text of exactly N characters, blank padded: assigning cuts or pads, and every
// character read lies inside it.
template <size_t N>
class FixedText {
  public:
    static constexpr size_t width = N;

    FixedText() { chars_.fill(' '); }
    // Converts like a text: assigning any text cuts or pads it.
    FixedText(std::string_view text) { assign(text); }    // NOLINT
    FixedText(const char* text) { assign(text); }         // NOLINT
    FixedText(const std::string& text) { assign(text); }  // NOLINT
    template <size_t M>
    FixedText(const Text<M>& text) { assign(text.str()); }  // NOLINT
    void assign(std::string_view text) {
        chars_.fill(' ');
        text.copy(chars_.data(), std::min(N, text.size()));
    }
    std::string_view view() const { return {chars_.data(), N}; }
    operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    char operator[](size_t i) const { return i < N ? chars_[i] : ' '; }
    // The text before its first blank.
    std::string_view word() const { return view().substr(0, view().find(' ')); }
    bool blank() const { return view().find_first_not_of(' ') == std::string_view::npos; }
    void set(size_t i, char c) {
        assert(i < N);
        chars_[i] = c;
    }
    bool operator==(std::string_view other) const { return view() == other; }
    // Two texts of one width, ordered as std::string orders them (unsigned bytes). A
    // template, so that a text compared with a string literal still means the one above.
    template <size_t M>
        requires(M == N)
    bool operator==(const FixedText<M>& other) const {
        return view() == other.view();
    }
    template <size_t M>
        requires(M == N)
    std::strong_ordering operator<=>(const FixedText<M>& other) const {
        return view() <=> other.view();
    }

  private:
    std::array<char, N> chars_;
};

struct QsoRecord {
    static constexpr size_t textWidth = 45;  // the stored record without its frequency

    FixedText<10> date;  // "2007-05-19"
    FixedText<3> band;   // the band label; an edited label that is none stays as typed
    FixedText<2> mode;   // "CW" or "PH"; an edited text ("CH") stays as typed
    FixedText<4> time;   // hour and minute, two digits each
    FixedText<12> call;
    FixedText<4> sent;
    FixedText<4> received;
    FixedText<2> points;  // " 1", " 2", "10", "20", " -" when not scored; blank until scored
    FixedText<4> mult;    // the area label of a new multiplier, else blank
    FixedText<5> frequency;  // the radio's kHz, right aligned; blank: the band's edge

    std::string_view hour() const { return time.view().substr(0, 2); }
    std::string_view minute() const { return time.view().substr(2, 2); }
    // The band whose label the record holds; band 1 when it holds none.
    int bandIndex() const {
        for (int b = 1; b <= bandCount; ++b)
            if (band == bandOf(b).label) return b;
        return 1;
    }
    // The QSO line's frequency column: the radio's frequency when it lies on the record's
    // band (an edited band gives its edge), else the band's edge.
    std::string_view frequencyColumn() const {
        long khz = 0;
        for (char c : frequency.view())
            if (c >= '0' && c <= '9') khz = khz * 10 + (c - '0');
        if (bandOfKhz(khz) == bandIndex()) return frequency.view();
        return bandOf(bandIndex()).frequencyText;
    }
    // CW when the mode text begins with "C", else SSB.
    Mode modeIndex() const { return mode[0] == 'C' ? Mode::Cw : Mode::Ssb; }
    // The record as one text: date, band, mode, time, call, sent, received, points, mult.
    std::string text() const {
        std::string t = date.str() + band.str() + mode.str() + time.str() + call.str() +
                        sent.str() + received.str() + points.str() + mult.str();
        assert(t.size() == textWidth);
        return t;
    }
    // The same record without its score, as the editor stores and the undo slot holds it.
    QsoRecord unscored() const {
        QsoRecord r = *this;
        r.points = FixedText<2>();
        r.mult = FixedText<4>();
        return r;
    }
};
static_assert(sizeof(QsoRecord) == 50, "a record is 50 characters");

}  // namespace tavrix
