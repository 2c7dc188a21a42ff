#pragma once
// A text of fixed capacity: assigning a longer text keeps its first characters.
#include <algorithm>
#include <cassert>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix {

template <size_t N>
class Text {
public:
    static constexpr size_t capacity = N;

    Text() = default;
    Text(std::string_view text) { assign(text); }  // NOLINT: texts convert like strings
    Text(const char* text) { assign(text); }       // NOLINT
    Text& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    Text& operator=(const char* text) { return *this = std::string_view(text); }
    void assign(std::string_view text) { value_.assign(text.substr(0, std::min(N, text.size()))); }

    const std::string& str() const { return value_; }
    operator std::string_view() const { return value_; }  // NOLINT
    size_t size() const { return value_.size(); }
    bool empty() const { return value_.empty(); }
    char operator[](size_t i) const {
        assert(i < value_.size());
        return value_[i];
    }
    bool operator==(std::string_view other) const { return value_ == other; }
    // Texts of any capacity compare by their characters.
    template <size_t M>
    bool operator==(const Text<M>& other) const {
        return value_ == other.str();
    }
    auto operator<=>(std::string_view other) const { return std::string_view(value_) <=> other; }

    // Editing in place, bounded like an assignment.
    void insert(size_t at, char c) {
        assert(at <= value_.size());
        if (value_.size() < N) value_.insert(value_.begin() + static_cast<long>(at), c);
    }
    void erase(size_t at) {
        if (at < value_.size()) value_.erase(at, 1);
    }
    void clear() { value_.clear(); }

private:
    std::string value_;
};

// The text blank padded on the left to the width; a longer text stays whole.
inline std::string rightAligned(std::string_view text, size_t width) {
    std::string aligned(width - std::min(width, text.size()), ' ');
    aligned += text;
    return aligned;
}

// Every run of blanks made one blank.
inline std::string singleBlanks(std::string text) {
    for (size_t i = text.size(); i-- > 1;)
        if (text[i] == ' ' && text[i - 1] == ' ') text.erase(i, 1);
    return text;
}

}  // namespace tavrix
