// What the ONU upgrade tables (servers, hardware types) share: text members bounded by the
// ONU manager's fields, refused rather than cut, and copied into those fields.
#pragma once

#include <cstring>
#include <string>

#include "hxNodeLeaf.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// What the upgrade tables answer for a value they do not take.
constexpr int kOnuUpgradeInvalidCode = 273;

template <class R, std::string R::*M, size_t Max>
bool readUpgradeText(R& d, const std::string& text) {
    if (text.size() > Max) return false;
    d.*M = text;
    return true;
}

// A text member read from bodies, at most `Max` characters (else 273).
template <auto M, size_t Max, class R = typename hxNode::detail::MemberOf<decltype(M)>::Record>
hxNode::Leaf<R> upgradeText(const char* name) {
    hxNode::Leaf<R> l = hxNode::writable(name, M);
    l.fromText = readUpgradeText<R, M, Max>;
    l.badValueCode = kOnuUpgradeInvalidCode;
    return l;
}

// The text into a daemon field, which keeps its NUL; the leaves' bounds make it fit.
template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
