// The L2CP protocol table: only its variation points, its daemon calls and its writes.
#include "msanL2cpProtocolTable.h"

#include <algorithm>

#include "hxRpcCall.h"
#include "l2cpTables.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Proto = msanL2cpProtocolTable::msanL2cpProtocolEntry;

namespace {

constexpr const char* kMacLeaf = "msanL2cpProtocolMacDestAddr";

// The stored bytes are rendered as text; createJson has already refused a MAC that is not six
// bytes long.
void renderMac(const Proto::st_BllData& data, rapidjson::Value& v, hxNode::Allocator& a) {
    std::string text;
    yang::mac_arrayToString(data.macDestAddr, text);
    v = hxNode::jsonText(text, a);
}

// Six bytes and nothing after them; the empty text is ff:ff:ff:ff:ff:ff.
bool readMac(Proto::st_BllData& data, const std::string& text) {
    unsigned char mac[6];
    if (text.empty()) std::fill(mac, mac + 6, 0xFF);
    else if (yang::mac_stringToArray(text, mac) != 0) return false;
    std::copy(mac, mac + 6, data.macDestAddr);
    // A length of 6 marks the MAC as usable, so createJson can render it and _modify accepts it.
    data.macLength = 6;
    return true;
}

}  // namespace

hxResult_t msanL2cpProtocolTable::msanL2cpProtocolTable_(uriParameters p, request_rec* r) {
    return Proto::listLevel(p, r);
}

CLIENT* Proto::rpcL2cpRoutine() { return programClient<L2CP_PROG>(); }

hxNode::RemoveAndAdd& Proto::replacement() {
    static hxNode::RemoveAndAdd steps;
    return steps;
}

const std::vector<hxNode::Leaf<Proto::st_BllData>>& Proto::leaves() {
    using R = st_BllData;
    static const std::vector<hxNode::Leaf<R>> table = [] {
        // The leaf is bound to macLength; renderMac and readMac carry the address text, and text
        // that does not parse is refused with 21.
        hxNode::Leaf<R> mac = hxNode::writable(kMacLeaf, &R::macLength);
        mac.render = renderMac;
        mac.fromText = readMac;
        mac.badValueCode = 21;
        return std::vector<hxNode::Leaf<R>>{
            hxNode::writable("msanL2cpProtocolName", &R::name),
            mac,
            hxNode::writable("msanL2cpProtocolEthertype", &R::etherType),
            hxNode::writable("msanL2cpProtocolSubtype", &R::subType),
        };
    }();
    return table;
}

hxResult_t Proto::createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                             rapidjson::Value& out) {
    // Only a request for the whole entry or for the MAC leaf fails with 20; the other leaves of
    // such a protocol can still be read.
    if (data.macLength != 6 && (all || leaf == kMacLeaf)) return fail(20, __LINE__, kMacLeaf);
    return Mib::createJson(leaf, data, all, a, out);
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Proto::_getProtocolAll(std::vector<st_BllData>& protocols) {
    protocols.clear();
    hxResult_t res = hxRpcCall(
        result(), L2CP_PROG, rpcL2cpRoutine, [](CLIENT* c) { return rpc_l2cp_proto_get_all_1(c); },
        [](const rpc_l2cp_proto_all* reply) { return static_cast<int>(reply->status); }, 160,
        [&](const rpc_l2cp_proto_all* reply) {
            // The reply is capped at kMaxWalkSteps protocols.
            const u_int count = std::min<u_int>(reply->protos.protos_len, hxNode::kMaxWalkSteps);
            for (u_int i = 0; i < count; ++i) {
                const rpc_l2cp_proto& proto = reply->protos.protos_val[i];
                st_BllData data;
                data.name = proto.name != nullptr ? proto.name : "";
                // macLength keeps the daemon's length even beyond six, but at most six bytes are
                // copied, so a length other than six marks the MAC as unusable.
                data.macLength = proto.mac.rpc_l2cp_mac_t_len;
                std::copy_n(proto.mac.rpc_l2cp_mac_t_val, std::min(data.macLength, 6u), data.macDestAddr);
                data.etherType = proto.ethertype;
                data.subType = proto.subtype;
                // The snapshot keeps the daemon's values apart from the fields a PATCH body
                // overwrites. _modify uses it to rebuild the old protocol and to carry the protect
                // flag and number over.
                Stored& s = data.stored;
                s.read = true;
                s.protect = proto.protect != 0;
                s.number = proto.value;
                s.macLength = data.macLength;
                std::copy_n(data.macDestAddr, 6, s.mac);
                s.etherType = data.etherType;
                s.subType = data.subType;
                protocols.push_back(data);
            }
        });
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t Proto::_getProtocol(const std::string& name, st_BllData& data) {
    std::vector<st_BllData> protocols;
    hxResult_t res = _getProtocolAll(protocols);
    if (res.code != 0) return res;
    auto found = std::find_if(protocols.begin(), protocols.end(), [&](const st_BllData& p) { return p.name == name; });
    // Names are compared exactly over the full list, and an unknown name fails with kNotFoundCode.
    if (found == protocols.end()) return fail(kNotFoundCode, __LINE__);
    data = *found;
    return res;
}

// ---- writing ------------------------------------------------------------------------------

// As unsigned numbers: a negative value is out of bounds too.
hxResult_t Proto::checkRanges(const st_BllData& data) {
    // For example, an etherType of -1 becomes 0xFFFFFFFF after the cast and fails with 245, just
    // as 0x10000 does.
    if (static_cast<unsigned>(data.etherType) > 0xFFFF) return fail(245, __LINE__);
    if (static_cast<unsigned>(data.subType) > 0xFF) return fail(246, __LINE__);
    return result();
}

hxResult_t Proto::add(const st_BllData& data, bool protect, unsigned number) {
    // The address is copied into a local, non-const buffer for the RPC argument, which outlives
    // the call.
    unsigned char mac[6];
    std::copy_n(data.macDestAddr, 6, mac);
    rpc_l2cp_proto proto{};
    proto.protect = protect;
    proto.name = const_cast<char*>(data.name.c_str());
    // The sent length is capped at six to match the buffer.
    proto.mac.rpc_l2cp_mac_t_len = std::min(data.macLength, 6u);
    proto.mac.rpc_l2cp_mac_t_val = mac;
    proto.ethertype = static_cast<rpc_l2cp_ethertype_hf_t>(data.etherType);
    proto.subtype = static_cast<rpc_l2cp_subtype_t>(data.subType);
    proto.value = number;
    return l2cp::write(result(), rpcL2cpRoutine, [&](CLIENT* c) { return rpc_l2cp_proto_add_1(proto, c); },
                       {{L2CP_PROTO_EXISTS, 240}, {L2CP_PROTO_NAME_TOO_LONG, 241}}, 42);
}

hxResult_t Proto::_createNew(st_BllData& data) {
    hxResult_t res = checkRanges(data);
    if (res.code != 0) return res;
    // A new protocol always goes to the daemon with the protect flag clear and number 0.
    return add(data, false, 0);
}

hxResult_t Proto::_delete(const std::string& name) {
    return l2cp::write(result(), rpcL2cpRoutine,
                       [&](CLIENT* c) { return rpc_l2cp_proto_del_1(const_cast<char*>(name.c_str()), c); },
                       {{L2CP_PROTO_NOT_FOUND, 242}, {L2CP_PROTO_IN_USE, 243}}, 44);
}

// The body's members over the stored protocol, checked whole before the delete; the new
// protocol keeps the stored protect flag and number, and a refused add puts the old one back.
hxResult_t Proto::_modify(st_BllData& data) {
    hxResult_t res = checkRanges(data);
    if (res.code != 0) return res;
    // A stored MAC of other than six bytes has no text to keep: the body must give one.
    if (data.macLength != 6) return fail(20, __LINE__, kMacLeaf);
    // The old protocol is rebuilt from the snapshot, not from data, because the body's members
    // have already been merged into data.
    const Stored& s = data.stored;
    st_BllData old;
    old.name = data.name;
    std::copy_n(s.mac, 6, old.macDestAddr);
    old.macLength = s.macLength;
    old.etherType = s.etherType;
    old.subType = s.subType;
    return replacement().run([&] { return _delete(data.name); }, [&] { return add(data, s.protect, s.number); },
                             [&] { return add(old, s.protect, s.number); });
}

hxResult_t Proto::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    // Both writes need a protocol name in the URL; its length is checked and the lock is taken
    // before the generic handler runs.
    if (p[1].empty()) return fail(14, __LINE__);
    hxResult_t res = l2cp::checkName(result(), p[1], kKeyName);
    if (res.code != 0) return res;
    auto held = replacement().serialise();
    return Mib::http_POST_PATCH(post, p, r);
}

hxResult_t Proto::http_DELETE(uriParameters p, request_rec* r) {
    // DELETE has the same preconditions as the writes: a name in the URL, a length check, and the
    // lock held for the whole generic delete.
    if (p[1].empty()) return fail(14, __LINE__);
    hxResult_t res = l2cp::checkName(result(), p[1], kKeyName);
    if (res.code != 0) return res;
    auto held = replacement().serialise();
    return Mib::http_DELETE(p, r);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
