// msanOnuUpgradeHwTypeTable: the members of one upgrade image entry, the walk and the set step.
#include "msanOnuUpgradeHwTypeTable.h"

#include <cstring>

#include "hxRpcCall.h"
#include "upgradeTexts.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Key;
using hxNode::Leaf;
using Entry = msanOnuUpgradeHwTypeTable::msanOnuUpgradeHwTypeEntry;
using R = Entry::st_BllData;

namespace {

// Serves the upgrade images the ONU manager keeps under a composite key of vendor id, hardware
// type and method. Entries are read over RPC one at a time and written with one set call. _getNext
// walks the list: an empty previous key starts at the first entry, and any other key asks for the
// entry after it. Each entry a step finds is cached per thread, so _getData can return it once
// without a second read. checkKey screens the URL key for every HTTP handler, GETs turn an empty
// selection into the not-found code, and writes end in _setValues, which reads the entry first for
// a PATCH.
constexpr const char* kVendorName = "msanOnuUpgradeHwTypeVendorId";
constexpr const char* kMethodName = "msanOnuUpgradeHwTypeMethod";
constexpr size_t kVendorMax = 4;

// Body values and daemon method values are the same numbers 1 to 3.
constexpr hxNode::ValueMap kMethodValues[] = {{1, 1}, {2, 2}, {3, 3}};
// How splitCompositeKey reads the comma-separated key: the vendor id as text, then hardware type
// and method as numbers.
constexpr hxNode::PartKind kKinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number, hxNode::PartKind::Number};

// Set mask: the key members always; the body's revision, image name, image path and server
// name (leaf bits 0x08 to 0x40) one bit lower.
constexpr unsigned kSetKey = 0x43;
// Body mask bits of leaves 3 to 6: firmware revision, image name, image path and server name.
constexpr uint32_t kGivenTexts = 0x78;

// Copies one daemon record into the body record, with the fixed text fields taken through
// textOfField; both the single read and the walk use it.
void takeHwType(R& d, const rpcOnuUpgradeHwTypeTable& t) {
    d.vendorId = yrpc::textOfField(t.vendorId);
    d.hwType = t.hwType;
    d.method = static_cast<unsigned>(t.method);
    d.firmwareRevision = yrpc::textOfField(t.firmwareRevision);
    d.imageName = yrpc::textOfField(t.imageName);
    d.imagePath = yrpc::textOfField(t.imagePath);
    d.serverName = yrpc::textOfField(t.serverName);
}

// The entry the walk read last: its render needs no second read.
struct Walked {
    bool valid = false;
    R data;
};
// Per thread, so an entry cached by a walk on one thread is never served to another thread's
// _getData.
thread_local Walked walked;
// Entries the current walk has read.
thread_local unsigned walkedCount = 0;

// All three parts must match; the vendor id is compared as text, the hardware type and method as
// numbers.
bool sameKey(const R& d, const Key& key) {
    return d.vendorId == key.part(0) && d.hwType == key.numberOf(1) && d.method == key.numberOf(2);
}

}  // namespace

hxResult_t msanOnuUpgradeHwTypeTable::msanOnuUpgradeHwTypeTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

// Built once, on the first call. Leaf order fixes the body mask: leaf i is bit i, so the four
// texts at positions 3 to 6 are exactly the bits kGivenTexts selects.
const std::vector<Leaf<R>>& Entry::leaves() {
    static const std::vector<Leaf<R>> table = [] {
        Leaf<R> method = hxNode::mapped(kMethodName, &R::method, kMethodValues, kOnuUpgradeInvalidCode);
        method.writable = true;
        return std::vector<Leaf<R>>{
            upgradeText<&R::vendorId, kVendorMax>(kVendorName),
            hxNode::writable("msanOnuUpgradeHwTypeHwType", &R::hwType),
            method,
            upgradeText<&R::firmwareRevision, 14>("msanOnuUpgradeHwTypeFwRevision"),
            upgradeText<&R::imageName, 112>("msanOnuUpgradeHwTypeImageName"),
            upgradeText<&R::imagePath, 112>("msanOnuUpgradeHwTypeImagePath"),
            upgradeText<&R::serverName, 16>("msanOnuUpgradeHwTypeServerName"),
        };
    }();
    return table;
}

// The three key parts in URL order, each bound to the record member it fills.
const std::vector<hxNode::KeyPart<R>>& Entry::keyParts() {
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::namePart(kVendorName, &R::vendorId, 14),
        hxNode::numberPart("msanOnuUpgradeHwTypeHwType", &R::hwType, 14),
        hxNode::numberPart(kMethodName, &R::method, 14),
    };
    return parts;
}

CLIENT* Entry::rpcOnuUpgradeHwTypeRoutine() { return programClient<ONU_PROG>(); }

// Reads one entry by its full key; on success the reply's record is copied into data, and any
// failure is traced and returned unchanged.
hxResult_t Entry::_getHwType(const char* vendorId, unsigned hwType, unsigned method, st_BllData& data) {
    hxResult_t res = onuManagerCall(
        result(), rpcOnuUpgradeHwTypeRoutine,
        [&](CLIENT* c) {
            return rpc_onuupgradehwtype_get_1(const_cast<char*>(vendorId), hwType, static_cast<rpcOnuUpgradeMethod>(method), c);
        },
        kOnuMapReadCode, true, [&](const rpcOnuUpgradeHwTypeTableGet* reply) { takeHwType(data, reply->table); });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

hxResult_t Entry::_getData(const Key& key, st_BllData& data) {
    // The cached entry is used only once: clearing the flag makes a later read of the same key go
    // to the daemon again.
    if (walked.valid && sameKey(walked.data, key)) {
        walked.valid = false;
        data = walked.data;
        return result();
    }
    return _getHwType(key.part(0).c_str(), key.numberOf(1), key.numberOf(2), data);
}

hxResult_t Entry::_getNext(const Key& previous, Key& next) {
    // Cleared first, so a failed step never leaves an entry from an earlier step cached.
    walked.valid = false;
    R data;
    auto keep = [&](const rpcOnuUpgradeHwTypeTableGet* reply) { takeHwType(data, reply->table); };
    hxResult_t res;
    // A previous key with no parts starts a new walk, so the step count starts again from zero.
    if (previous.given == 0) walkedCount = 0;
    if (previous.given == 0) {
        res = onuManagerCall(result(), rpcOnuUpgradeHwTypeRoutine,
                             [](CLIENT* c) { return rpc_onuupgradehwtype_first_get_1(c); }, kOnuMapReadCode, true, keep);
        // No entry at all is an empty table.
        if (res.backendCode == kOnuEmptyList) return fail(kEndCode, __LINE__);
    } else {
        res = onuManagerCall(
            result(), rpcOnuUpgradeHwTypeRoutine,
            [&](CLIENT* c) {
                return rpc_onuupgradehwtype_next_get_1(const_cast<char*>(previous.part(0).c_str()), previous.numberOf(1),
                                                       static_cast<rpcOnuUpgradeMethod>(previous.numberOf(2)), c);
            },
            kOnuMapReadCode, true, keep);
        // A refusal ends the list; no reply fails the read.
        if (res.code != 0 && res.backendCode != 0) return fail(kEndCode, __LINE__);
    }
    // Any failure not already turned into the end of the list, such as a first read that fails for
    // a reason other than an empty list, is passed up.
    if (res.code != 0) {
        hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
        return res;
    }
    // The walk takes kMaxWalkSteps entries; one more fails the whole read, since a list cut
    // short would pass for the whole.
    if (++walkedCount == hxNode::kMaxWalkSteps) {
        // Probes past the entry just read, using its three parts as the previous key. The nested
        // call counts to kMaxWalkSteps + 1, which does not match the limit, so it never probes
        // again.
        Key last;
        last.set(0, data.vendorId);
        last.set(1, std::to_string(data.hwType), data.hwType);
        last.set(2, std::to_string(data.method), data.method);
        Key more;
        hxResult_t probe = _getNext(last, more);
        // Put back to the limit, so any later step of this walk counts past it and never probes a
        // second time.
        walkedCount = hxNode::kMaxWalkSteps;
        // A successful probe means more entries exist, so the read fails. kEndCode means this
        // entry really is the last, and the step goes on. Any other failure is passed up.
        if (probe.code == 0) return fail(kOnuMapReadCode, __LINE__);
        if (probe.code != kEndCode) return probe;
    }
    // The found entry's parts become next; the number parts carry both their text and their value.
    next.set(0, data.vendorId);
    next.set(1, std::to_string(data.hwType), data.hwType);
    next.set(2, std::to_string(data.method), data.method);
    // Cached so that _getData can render this entry without reading it again when the next request
    // names the same key.
    walked.data = data;
    walked.valid = true;
    return res;
}

hxResult_t Entry::_delete(const Key& key) {
    hxResult_t res = onuManagerCall(
        result(), rpcOnuUpgradeHwTypeRoutine,
        [&](CLIENT* c) {
            return rpc_onuupgradehwtype_delete_hwtype_1(const_cast<char*>(key.part(0).c_str()), key.numberOf(1),
                                                        static_cast<rpcOnuUpgradeMethod>(key.numberOf(2)), c);
        },
        kOnuMapReadCode, true);
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

// An empty key passes, since it asks for the whole table. A key that does not split into name,
// number, number is 17. With whole set, all three bits must be given: "ABCD,5" gives 0x3 and is
// 14. The vendor id length is checked only in that case.
hxResult_t Entry::checkKey(const std::string& raw, bool whole) {
    Key key;
    if (!raw.empty() && !hxNode::splitCompositeKey(raw, kKinds, 3, key)) return fail(17, __LINE__);
    if (whole && key.given != 0x7) return fail(14, __LINE__);
    if (whole && key.part(0).size() > kVendorMax) return fail(kOnuUpgradeInvalidCode, __LINE__, kVendorName);
    // The method is checked whenever it is given, so a GET of "ABCD,5,4" is refused before
    // anything is read.
    if (key.has(2) && (key.numberOf(2) < 1 || key.numberOf(2) > 3)) return fail(kOnuUpgradeInvalidCode, __LINE__, kMethodName);
    return result();
}

namespace {

// Key parts given that select nothing.
bool nothingSelected(const uriParameters& p, const rapidjson::Value& value) {
    // Only a request with key parts can select nothing; an entry array that is present but empty
    // then means no entry matched.
    if (p[1].empty() || !value.IsObject()) return false;
    auto list = value.FindMember(Entry::kEntryName);
    return list != value.MemberEnd() && list->value.IsArray() && list->value.Empty();
}

}  // namespace

// The key is checked without requiring all three parts; the base read then keeps only the entries
// that match the parts given.
hxResult_t Entry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a) {
    hxResult_t res = checkKey(p[1], false);
    if (res.code == 0) res = Mib::http_GET_uriParameters(p, all, value, a);
    if (res.code == 0 && nothingSelected(p, value)) return fail(kNotFoundCode, __LINE__);
    return res;
}

hxResult_t Entry::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a, request_rec* r) {
    hxResult_t res = checkKey(p[1], false);
    if (res.code == 0) res = Mib::http_GET_uriQuery(p, all, value, a, r);
    if (res.code == 0 && nothingSelected(p, value)) return fail(kNotFoundCode, __LINE__);
    return res;
}

// Writes need the whole key, and it is checked before the body is read.
hxResult_t Entry::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    hxResult_t res = checkKey(p[1], true);
    if (res.code != 0) return res;
    return Mib::http_POST_PATCH(post, p, r);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    hxResult_t res = checkKey(p[1], true);
    if (res.code != 0) return res;
    return Mib::http_DELETE(p, r);
}

// Only marks the record, so _setValues skips its existence read for a POST.
hxResult_t Entry::_createNew(st_BllData& data) {
    data.create = true;
    return result();
}

// Builds one zeroed daemon record from the body record and sends it in a single set call.
hxResult_t Entry::_setValues(st_BllData& data) {
    // A PATCH reads the entry by its key first, so a missing entry fails with that read's code
    // before any set is sent.
    if (!data.create) {
        st_BllData current;
        hxResult_t res = _getHwType(data.vendorId.c_str(), data.hwType, data.method, current);
        if (res.code != 0) return res;
    }
    rpcOnuUpgradeHwTypeTable t;
    std::memset(&t, 0, sizeof t);
    // Example: a body giving firmware revision and image name has mask 0x18. That shifts to 0x0C,
    // so the set mask is 0x43 | 0x0C = 0x4F.
    t.mask = kSetKey | ((data.mask & kGivenTexts) >> 1);
    copyText(t.vendorId, data.vendorId);
    t.hwType = data.hwType;
    t.method = static_cast<rpcOnuUpgradeMethod>(data.method);
    copyText(t.firmwareRevision, data.firmwareRevision);
    copyText(t.imageName, data.imageName);
    copyText(t.imagePath, data.imagePath);
    copyText(t.serverName, data.serverName);
    // This is the only call in the file that reports its failures with kOnuMapWriteCode.
    hxResult_t res = onuManagerCall(result(), rpcOnuUpgradeHwTypeRoutine,
                                    [&](CLIENT* c) { return rpc_onuupgradehwtype_set_1(t, c); }, kOnuMapWriteCode, true);
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
