// What the group entries of the multicast tables share (named groups, ACL groups, profile
// static groups): a group address given as a dotted text and kept as a number, and a VLAN of
// 0 to 65535. Records hold the address as `groupIpText` and `groupIpAddr`; those with a VLAN
// hold it as `vlan` (the key's) and `vlanIndex` (as a body gives it and as shown).
#pragma once

#include <cstdint>
#include <string>

#include "hxNodeMib.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {
namespace mcast_group {

constexpr const char* kVlanLeaf = "dot1qVlanIndex";
constexpr unsigned kVlanMax = 65535;

// The address: read as the text a body gives, shown from the number.
template <class R>
hxNode::Leaf<R> addressLeaf(const char* name) {
    hxNode::Leaf<R> address = hxNode::writable(name, &R::groupIpText);
    address.render = &hxNode::detail::renderIpv4<&R::groupIpAddr, R>;
    return address;
}

// The VLAN: a body number outside 0 to 65535 is 32.
template <class R>
hxNode::Leaf<R> vlanLeaf() {
    return hxNode::writable(kVlanLeaf, &R::vlanIndex).within(0, kVlanMax, 32);
}

// A body's VLAN (mask bit `bit`) taken as the key's.
template <class R>
void takeVlan(R& data, uint32_t bit) {
    if ((data.mask & bit) != 0) data.vlan = static_cast<unsigned>(data.vlanIndex);
}

// A body's address (mask bit `bit`) as the number; false for a text that is no dotted IPv4
// literal.
template <class R>
bool takeAddress(R& data, uint32_t bit) {
    return (data.mask & bit) == 0 || yang::ipv4_stringToUnsigned(data.groupIpText, data.groupIpAddr) == 0;
}

// A URL key's address part a dotted IPv4 literal (its number kept in the key's part).
inline bool addressFits(hxNode::Key& key, size_t addressPart) {
    return !key.has(addressPart) ||
           yang::ipv4_stringToUnsigned(key.part(addressPart), key.numbers[addressPart]) == 0;
}

// A URL key's VLAN part within 0 to 65535 and its address part a dotted IPv4 literal.
inline bool keyFits(hxNode::Key& key, size_t vlanPart, size_t addressPart) {
    return (!key.has(vlanPart) || key.numberOf(vlanPart) <= kVlanMax) && addressFits(key, addressPart);
}

// A URL key split into parts of `kinds`, which `fits` accepts; the empty key is none. False: 17.
template <size_t N, class Fits>
bool readKey(const std::string& raw, const hxNode::PartKind (&kinds)[N], hxNode::Key& key, Fits fits) {
    return raw.empty() || (hxNode::splitCompositeKey(raw, kinds, N, key) && fits(key));
}

}  // namespace mcast_group
}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
