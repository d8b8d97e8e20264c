// Keys of list entries: one text, one number, one interface, or a composite of up to three
// typed parts separated by "," in the URL ("1,2,5", "ge1%2F1,3", "0x12AB,,2").
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hxResult.h"

namespace hxNode {

enum class KeyKind { None, Number, Name, Interface, Composite };

// The type of one part of a composite key.
enum class PartKind { Number, Name, Interface };

constexpr size_t kMaxKeyParts = 3;

// The URL key of one request, decoded.
struct Key {
    std::string text;     // the key (Name, Interface); for numbers their digits
    unsigned number = 0;  // the number, or an interface's index
    // Composite keys: each part's text (decoded) and number (a number part's value, an
    // interface part's index); bit i of `given` is set when part i is present.
    std::array<std::string, kMaxKeyParts> parts{};
    std::array<unsigned, kMaxKeyParts> numbers{};
    unsigned given = 0;

    bool present() const { return !text.empty() || given != 0; }
    bool has(size_t i) const { return (given & (1u << i)) != 0; }
    const std::string& part(size_t i) const { return parts[i]; }
    unsigned numberOf(size_t i) const { return numbers[i]; }
    void set(size_t i, const std::string& t, unsigned n = 0) {
        parts[i] = t;
        numbers[i] = n;
        given |= 1u << i;
    }
};

// One part of a composite key: its type, the leaf that carries it in bodies (and names it in a
// missing or mismatching part's error), the record members it fills, and the code a write
// answers when neither the URL nor the body gives it.
template <class R>
struct KeyPart {
    PartKind kind;
    const char* name;
    std::string R::*text = nullptr;  // Name and Interface parts
    unsigned R::*number = nullptr;   // Number parts, and the index of an Interface part
    int missingCode = 41;
};

template <class R>
KeyPart<R> namePart(const char* name, std::string R::*text, int missingCode = 41) {
    return KeyPart<R>{PartKind::Name, name, text, nullptr, missingCode};
}
template <class R>
KeyPart<R> numberPart(const char* name, unsigned R::*number, int missingCode = 41) {
    return KeyPart<R>{PartKind::Number, name, nullptr, number, missingCode};
}
template <class R>
KeyPart<R> interfacePart(const char* name, std::string R::*text, unsigned R::*index, int missingCode = 136) {
    return KeyPart<R>{PartKind::Interface, name, text, index, missingCode};
}

// Splits a raw composite key at its commas and decodes each part by its type: a number part
// must be decimal and fit 32 bits, a text part must unescape; an empty part is absent. More
// parts than `count`, or a part that does not decode, is false. Interface parts keep their
// text here; the caller turns them into indexes.
bool splitCompositeKey(const std::string& raw, const PartKind* kinds, size_t count, Key& key);

// Whether a walked key has every part that the filter gives (numbers and interfaces compared
// by number, names by text).
bool keyMatches(const Key& key, const Key& filter, const PartKind* kinds, size_t count);

}  // namespace hxNode
