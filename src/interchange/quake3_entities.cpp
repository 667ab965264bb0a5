/*
 * Turns a map's entity text into key/value maps and picks numbers out of their values.
 * ReadQuake3Entities drives a cursor over the text: More moves it to the next token, then Peek,
 * Skip and Quoted look at that token or take it. Those three do not check for the end of the text
 * themselves, so a More that returned true has to come before them.
 */
#include "interchange/quake3_entities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace interchange {

namespace {

class Tokens {
public:
    explicit Tokens(const std::string& text) : text_(text) {}

    // Skips white space and comments; false at the end of the text.
    bool More() {
        // Loops because white space may follow a comment and another comment may follow that. At
        // the end of the text compare sees an empty rest, which differs from "//", so the loop
        // returns false there.
        for (;;) {
            while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
                ++at_;
            }
            if (text_.compare(at_, 2, "//") != 0) return at_ < text_.size();
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        }
    }
    char Peek() const { return text_[at_]; }
    void Skip() { ++at_; }
    size_t at() const { return at_; }
    // A quoted string at the current place.
    bool Quoted(std::string& out) {
        if (text_[at_] != '"') return false;
        // There are no escapes: the next quote closes the string, so a value may hold "//", braces
        // or line breaks, but no quote.
        const size_t close = text_.find('"', at_ + 1);
        if (close == std::string::npos) return false;
        out = text_.substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        return true;
    }

private:
    // Only a reference, so the text must outlive the cursor.
    const std::string& text_;
    size_t at_ = 0;
};

}  // namespace

bool ReadQuake3Entities(const std::string& text, std::vector<Quake3Entity>& entities,
                        std::string& error) {
    // After a failure the list keeps the entities completed before it.
    entities.clear();
    Tokens tokens(text);
    const auto fail = [&](const char* what) {
        error = std::string("the entity text ") + what + " at byte " + std::to_string(tokens.at());
        return false;
    };
    while (tokens.More()) {
        if (tokens.Peek() != '{') return fail("has no '{'");
        tokens.Skip();
        Quake3Entity entity;
        for (;;) {
            if (!tokens.More()) return fail("ends inside an entity");
            if (tokens.Peek() == '}') {
                tokens.Skip();
                break;
            }
            std::string key, value;
            if (!tokens.Quoted(key)) return fail("has no quoted key");
            if (!tokens.More() || !tokens.Quoted(value)) return fail("has no quoted value");
            entity[key] = value;
        }
        entities.push_back(std::move(entity));
    }
    return true;
}

bool EntityNumbers(const Quake3Entity& entity, const std::string& key, int count, float* out) {
    const auto found = entity.find(key);
    if (found == entity.end()) return false;
    const char* at = found->second.c_str();
    float values[4];
    if (count < 1 || count > 4) return false;
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        values[i] = std::strtof(at, &end);
        // strtof leaves `end` at its start when it finds no number, so "0 64" fails at i = 2 when
        // three are asked for.
        if (end == at || !std::isfinite(values[i])) return false;
        at = end;
    }
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    if (*at != '\0') return false;
    // Copied only after every check has passed, so a caller can put a default in `out` and ignore
    // the result.
    std::copy(values, values + count, out);
    return true;
}

}  // namespace interchange
