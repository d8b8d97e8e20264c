// Daemon calls as end-to-end suites compare them: program, procedure and the XDR bytes of the
// arguments, with builders for those bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "sim.h"

namespace e2e {

// XDR words, big-endian.
inline std::string xdrWords(std::initializer_list<uint32_t> words) {
    std::string out;
    for (uint32_t w : words)
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((w >> shift) & 0xFF);
    return out;
}
// An XDR string: its length, its bytes, padding to a word.
inline std::string xdrText(const std::string& text) {
    std::string out = xdrWords({static_cast<uint32_t>(text.size())}) + text;
    return out + std::string((4 - text.size() % 4) % 4, '\0');
}

struct Call {
    unsigned long program = 0;
    unsigned long procedure = 0;
    std::string args;
    bool operator==(const Call& o) const {
        return program == o.program && procedure == o.procedure && args == o.args;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Call& c) {
    os << "{" << std::hex << c.program << std::dec << "/" << c.procedure << ":";
    for (unsigned char b : c.args) os << " " << static_cast<unsigned>(b);
    return os << "}";
}
using Calls = std::vector<Call>;
inline Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The calls that reached `programs`, in order.
inline Calls callsTo(const nodesim::Simulator& sim, std::initializer_list<unsigned long> programs) {
    Calls out;
    for (const auto& c : sim.calls())
        for (unsigned long p : programs)
            if (c.program == p) out.push_back({c.program, c.procedure, c.args});
    return out;
}

}  // namespace e2e
