// msanOnuBlackListTable: the blacklist as one read, its members and its order.
#include "msanOnuBlackListTable.h"

#include <algorithm>
#include <cstring>

#include "hxVxUtil.h"
#include "hxYang.h"
#include "oltManager.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Entry = msanOnuBlackListTable::msanOnuBlackListEntry;
using R = Entry::st_BllData;

namespace {

// Causes 0 to 6 of the daemon are the module's 1 to 7.
constexpr hxNode::ValueMap kCauses[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};

// The places of the daemon's reply.
constexpr size_t kPlaces = sizeof(rpcBlackListGetAll::entries) / sizeof(rpcBlackListEntry);

// The name is the key form "0/" and the port, so an entry of port 3 shows "0/3".
void showName(const R& d, rapidjson::Value& v, Allocator& a) { v = hxNode::jsonText(d.name, a); }

// Four vendor characters and eight hexadecimal digits.
void showSerialNumber(const R& d, rapidjson::Value& v, Allocator& a) {
    // The sixteen nibble values of the field become the twelve characters of the serial number's
    // text.
    std::string text;
    yang::onuSerialNumber_16byteTo12byteAsciiHex(d.serialNumber, text);
    v = hxNode::jsonText(text, a);
}

// The ONU's registration password: what is not printable shows as "*", a password of nothing
// printable as the empty text.
void showPassword(const R& d, rapidjson::Value& v, Allocator& a) {
    // The field holds hexadecimal text, two digits a character, so it is turned into characters
    // before what is not printable is masked.
    const std::string text = CVxUtil::stringConvertHexToAscii(yrpc::textOfField(d.password));
    v = hxNode::jsonText(CVxUtil::stringConvertSpecialCharacters(text, "*"), a);
}

// Copies one record of the daemon's reply. Port 5 gives the name "0/5", the same text a key
// "0%2F5" gives once decoded.
R entryOf(const rpcBlackListEntry& e) {
    R d;
    d.port = e.port;
    d.name = "0/" + std::to_string(e.port);
    // These fail the build if the reply's fields change size, so the memcpy calls below never copy
    // more or less than a whole field.
    static_assert(sizeof d.serialNumber == sizeof e.serialNumber, "the serial number's field");
    static_assert(sizeof d.password == sizeof e.password, "the password's field");
    std::memcpy(d.serialNumber, e.serialNumber, sizeof d.serialNumber);
    std::memcpy(d.password, e.password, sizeof d.password);
    // Only the causes 0 to 6 are in kCauses; any other value has no number to show.
    d.cause = static_cast<long>(static_cast<uint32_t>(e.cause));
    return d;
}

}  // namespace

// The table level only hands the request to the entry's list level, which reads the whole
// blacklist.
hxResult_t msanOnuBlackListTable::msanOnuBlackListTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

// The members show in this order, and the cause shows through kCauses: a daemon cause of 2 shows
// as 3.
const std::vector<Leaf<R>>& Entry::leaves() {
    static const std::vector<Leaf<R>> table = {
        hxNode::computed<R>("msanOnuBlackListIfName", showName),
        hxNode::computed<R>("msanOnuBlackListSerialNumber", showSerialNumber),
        hxNode::computed<R>("msanOnuBlackListPassword", showPassword),
        hxNode::mapped("msanOnuBlackListCause", &R::cause, kCauses),
    };
    return table;
}

CLIENT* Entry::rpcOltManagerRoutine() { return programClient<OLT_PROG>(); }

// A key "0/3" holds one "/" and is read; "0/3/1" holds two and fails with 131 before the daemon is
// asked.
hxResult_t Entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out, Allocator& a) {
    if (std::count(p[1].begin(), p[1].end(), '/') > 1) return fail(131, __LINE__);
    return Mib::http_GET_uriParameters(p, all, out, a);
}

hxResult_t Entry::createJson(std::string member, st_BllData data, bool all, Allocator& a, rapidjson::Value& out) {
    // On failure the detail is cleared, so a failing entry reports its code alone.
    hxResult_t res = Mib::createJson(member, data, all, a, out);
    if (res.code != 0) res.detail.clear();
    return res;
}

// Entries are gathered in a local vector first, so a failed call leaves `entries` as it was; on
// success they are appended, not replaced.
hxResult_t Entry::_getDataAll(std::vector<st_BllData>& entries) {
    std::vector<st_BllData> read;
    // A non-zero status of the daemon is kOnuMapReadCode. The copy stops at the first place with
    // port 0 or after kPlaces places, whichever comes first.
    hxResult_t res = oltManagerCall(result(), rpcOltManagerRoutine, [](CLIENT* c) { return rpc_blacklist_dump_1(c); },
                                    kOnuMapReadCode, [&](const rpcBlackListGetAll* reply) {
                                        for (size_t i = 0; i < kPlaces && reply->entries[i].port != 0; ++i)
                                            read.push_back(entryOf(reply->entries[i]));
                                    });
    if (res.code != 0) return res;
    // By port; entries of one port keep the daemon's order.
    std::stable_sort(read.begin(), read.end(), [](const R& x, const R& y) { return x.port < y.port; });
    entries.insert(entries.end(), read.begin(), read.end());
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
