// msanOnuVideoAniPortTable and msanOnuVideoUniPortTable: the reads of one port, one ONU and
// every ONU, the admin state setting and the removal, written once for both tables.
#include "onuVideoPorts.h"

#include <cstdint>

#include "hxBll.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using R = VideoPortData;

namespace {

// Operational states 0, 1, 2 of the daemon are the module's 3, 2, 1.
constexpr hxNode::ValueMap kOperStates[] = {{0, 3}, {1, 2}, {2, 1}};

// A port whose admin state reads 2 does not exist.
constexpr int kAbsent = 2;

// 1 enabled; every other value shows as 2.
void showAdminState(const R& d, rapidjson::Value& v, Allocator&) { v.SetInt(d.adminState == 1 ? 1 : 2); }

// A level, not a counter: the field read as a signed number, and 0 (none) as -1.
void showPower(const R& d, rapidjson::Value& v, Allocator&) {
    v.SetInt(d.power == 0 ? -1 : static_cast<int32_t>(d.power));
}

// A body's ONU name only confirms the URL's.
bool sameOnu(R& d, const std::string& text) { return text == d.name; }

template <class C>
std::vector<Leaf<R>> memberTable() {
    const VideoPortNames& n = C::kNames;
    Leaf<R> name = hxNode::writable(n.ifName, &R::name);
    name.fromText = sameOnu;
    name.badValueCode = 43;
    Leaf<R> admin = hxNode::mapped(n.admin, &R::adminState, hxNode::kTruthValues, 21, n.admin);
    admin.render = showAdminState;
    std::vector<Leaf<R>> leaves = {
        name,
        hxNode::writable(n.portId, &R::port).labelled(n.portLabel),
        admin,
        hxNode::mapped(n.oper, &R::operState, kOperStates).labelled(n.oper),
    };
    if (n.power != nullptr) leaves.push_back(hxNode::computed<R>(n.power, showPower));
    return leaves;
}

template <class Status>
R portOf(const std::string& name, const Status& s, void (*take)(const Status&, R&)) {
    R d;
    d.name = name;
    take(s, d);
    return d;
}

}  // namespace

// ---- the template --------------------------------------------------------------------------

template <class C>
const std::vector<hxNode::KeyPart<R>>& VideoPortEntry<C>::keyParts() {
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::namePart(C::kNames.ifName, &R::name, 341),
        hxNode::numberPart(C::kNames.portLabel, &R::port, 341),
    };
    return parts;
}

template <class C>
const std::vector<Leaf<R>>& VideoPortEntry<C>::leaves() {
    static const std::vector<Leaf<R>> table = memberTable<C>();
    return table;
}

template <class C>
CLIENT* VideoPortEntry<C>::rpcOnuEquipmentRoutine() {
    static yrpc::Handle handle(ONU_PROG);
    return handle.get();
}

template <class C>
CLIENT* VideoPortEntry<C>::rpcInterfacesRoutine() {
    static yrpc::Handle handle(INTERFACE_PROG);
    return handle.get();
}

template <class C>
void VideoPortEntry<C>::place(rapidjson::Value& array, rapidjson::Value& out, Allocator& a) {
    if (!out.IsObject()) out.SetObject();
    out.AddMember(rapidjson::StringRef(C::kEntryName), array, a);
}

template <class C>
hxResult_t VideoPortEntry<C>::readList(const std::string& rawKey, std::vector<R>& list) {
    if (rawKey.empty()) return _getDataAll(list);
    const hxNode::PartKind kinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number};
    hxNode::Key key;
    if (!hxNode::splitCompositeKey(rawKey, kinds, 2, key)) return Base::fail(17, __LINE__);
    if (!key.has(0)) return _getDataAll(list);
    const unsigned port = key.has(1) ? key.numberOf(1) : 0;
    if (port == 0) return _getDataByIntf(key.part(0), list);
    R data;
    hxResult_t res = _getDataByPort(key.part(0), port, data);
    if (res.code == 0) list.push_back(data);
    return res;
}

template <class C>
hxResult_t VideoPortEntry<C>::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out, Allocator& a) {
    const std::string leaf = p[2];
    all = all || leaf.empty();
    std::vector<R> list;
    hxResult_t res = readList(p[1], list);
    if (res.code != 0) return res;
    rapidjson::Value array(rapidjson::kArrayType);
    for (const R& d : list) {
        rapidjson::Value entry(rapidjson::kObjectType);
        res = C::createJson(leaf, d, all, a, entry);
        if (res.code != 0) return res;
        array.PushBack(entry, a);
    }
    place(array, out, a);
    return Base::result();
}

template <class C>
hxResult_t VideoPortEntry<C>::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out, Allocator& a,
                                                request_rec* r) {
    std::vector<std::string> tokens;
    check_url_query_args(r, tokens, all);
    std::vector<R> list;
    hxResult_t res = readList(p[1], list);
    if (res.code != 0) return res;
    rapidjson::Value array(rapidjson::kArrayType);
    for (const R& d : list) {
        rapidjson::Value entry(rapidjson::kObjectType);
        if (tokens.empty()) {
            res = C::createJson("", d, true, a, entry);
            if (res.code != 0) return res;
        } else {
            // Checked per entry: a query over no port answers the empty list.
            if (tokens[0] != "fields") return Base::fail(13, __LINE__);
            for (const std::string& token : tokens) {
                res = C::createJson(token, d, all, a, entry);
                if (res.code != 0) return res;
            }
        }
        array.PushBack(entry, a);
    }
    place(array, out, a);
    return Base::result();
}

template <class C>
hxResult_t VideoPortEntry<C>::_getInterfaceId(const std::string& name, unsigned& id) {
    return hxRpcCall(
        Base::result(C::kNames.ifName), INTERFACE_PROG, rpcInterfacesRoutine,
        [&](CLIENT* c) { return rpc_interface_id_get_1(const_cast<char*>(name.c_str()), c); }, hxReplyCode, 265,
        [&](const rpcIfcResultId* reply) { id = reply->id; });
}

template <class C>
hxResult_t VideoPortEntry<C>::_getDataByPort(const std::string& name, unsigned port, R& data) {
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(name, id);
    if (res.code != 0) return res;
    bool absent = false;
    res = onuManagerCall(Base::result(), rpcOnuEquipmentRoutine, [&](CLIENT* c) { return C::getStatus(id, port, c); },
                         kOnuMapReadCode, false, [&](const auto* reply) {
                             absent = reply->adminState == kAbsent;
                             data = portOf(name, *reply, C::take);
                         });
    if (res.code != 0) return res;
    if (absent) return Base::fail(kOnuMapReadCode, __LINE__);
    return res;
}

template <class C>
hxResult_t VideoPortEntry<C>::_getDataByIntf(const std::string& name, std::vector<R>& list) {
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(name, id);
    if (res.code != 0) return res;
    return _getDataForIntf(name, id, list);
}

template <class C>
hxResult_t VideoPortEntry<C>::_getDataForIntf(const std::string& name, unsigned id, std::vector<R>& list) {
    // The list is the daemon's only when its code is 0; the ports that exist are kept, in its order.
    return onuManagerCall(Base::result(), rpcOnuEquipmentRoutine, [&](CLIENT* c) { return C::perOnu(id, c); },
                          kOnuMapReadCode, false, [&](const auto* reply) {
                              C::ports(*reply, [&](const auto& s) {
                                  if (s.present == 1 && s.adminState != kAbsent) list.push_back(portOf(name, s, C::take));
                              });
                          });
}

template <class C>
hxResult_t VideoPortEntry<C>::_getDataAll(std::vector<R>& list) {
    for (unsigned position = 0; position < hxNode::kMaxWalkSteps; ++position) {
        unsigned id = 0;
        std::string name;
        rpcIfcType type = RPC_IFC_TYPE_ETHERNET;
        hxResult_t res = hxBll::interfaces::get_NextInterface(position, id, name, type);
        if (res.code == 135) return Base::result();
        if (res.code != 0) return res;
        if (type != RPC_IFC_TYPE_ONU) continue;
        res = _getDataForIntf(name, id, list);
        if (res.code != 0) return res;
    }
    // A list cut short would pass for the whole.
    return Base::fail(kOnuMapReadCode, __LINE__);
}

// ---- writes --------------------------------------------------------------------------------

template <class C>
hxResult_t VideoPortEntry<C>::writeKey(const std::string& rawKey, R& data) {
    const hxNode::PartKind kinds[] = {hxNode::PartKind::Name, hxNode::PartKind::Number};
    hxNode::Key key;
    if (!rawKey.empty() && !hxNode::splitCompositeKey(rawKey, kinds, 2, key)) return Base::fail(17, __LINE__);
    if (!key.has(0)) return Base::fail(341, __LINE__, C::kNames.ifName);
    if (!key.has(1)) return Base::fail(341, __LINE__, C::kNames.portLabel);
    data.name = key.part(0);
    data.port = key.numberOf(1);
    return Base::result();
}

// The body over the record: only its admin state counts, and an ONU name or port number it
// repeats must be the URL's (43).
template <class C>
hxResult_t VideoPortEntry<C>::takeBody(request_rec* r, R& data) {
    rapidjson::Document doc;
    rapidjson::Value body;
    bool present = false;
    hxResult_t res = hxNode::readBody(C::sHxModuleName, r, present, doc, body);
    if (res.code != 0 || !present) return res;
    const unsigned port = data.port;
    res = C::parseJson(data, body);
    if (res.code != 0) return res;
    if (data.port != port) return Base::fail(43, __LINE__, C::kNames.portLabel);
    return res;
}

template <class C>
hxResult_t VideoPortEntry<C>::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    R data;
    hxResult_t res = writeKey(p[1], data);
    if (res.code != 0) return res;
    if (!post) {
        // PATCH changes a port that exists, over its current state; the record keeps the URL's
        // key, since the daemon's copy need not carry the port's number.
        const R key = data;
        res = _getDataByPort(key.name, key.port, data);
        if (res.code != 0) return res;
        data.name = key.name;
        data.port = key.port;
    }
    if (r == nullptr) return Base::fail(10, __LINE__);
    res = takeBody(r, data);
    if (res.code != 0) return res;
    return _setAdminState(data);
}

template <class C>
hxResult_t VideoPortEntry<C>::http_DELETE(uriParameters p, request_rec* r) {
    R data;
    hxResult_t res = writeKey(p[1], data);
    if (res.code != 0) return res;
    if (r == nullptr) return Base::fail(10, __LINE__);
    return _delValues(data);
}

template <class C>
hxResult_t VideoPortEntry<C>::_setAdminState(const R& d) {
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(d.name, id);
    if (res.code != 0) return res;
    hxNode::trace(C::debug(), "%s:%d admin state %d for %s, port %u\n", __func__, __LINE__, d.adminState,
                  d.name.c_str(), d.port);
    return onuManagerCall(Base::result(C::kNames.admin), rpcOnuEquipmentRoutine,
                          [&](CLIENT* c) { return C::setAdminState(id, d.port, d.adminState == 1 ? 1 : 0, c); },
                          kOnuMapWriteCode);
}

template <class C>
hxResult_t VideoPortEntry<C>::_delValues(const R& d) {
    unsigned id = 0;
    hxResult_t res = _getInterfaceId(d.name, id);
    if (res.code != 0) return res;
    hxNode::trace(C::debug(), "%s:%d delete %s, port %u\n", __func__, __LINE__, d.name.c_str(), d.port);
    return onuManagerCall(Base::result(C::kNames.admin), rpcOnuEquipmentRoutine,
                          [&](CLIENT* c) { return C::remove(id, d.port, c); }, kOnuMapWriteCode);
}

// ---- the two tables ------------------------------------------------------------------------

using Ani = msanOnuVideoAniPortTable::msanOnuVideoAniPortEntry;
using Uni = msanOnuVideoUniPortTable::msanOnuVideoUniPortEntry;

template class VideoPortEntry<Ani>;
template class VideoPortEntry<Uni>;

hxResult_t msanOnuVideoAniPortTable::msanOnuVideoAniPortTable_(uriParameters p, request_rec* r) {
    return Ani::listLevel(p, r);
}

rpcCatvAniStatus* Ani::getStatus(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_ani_get_status_1(id, port, c); }
rpcCatvAniStatusPerOnu* Ani::perOnu(u_int id, CLIENT* c) { return rpc_onuconfig_catv_ani_per_onu_get_status_all_1(id, c); }
rpcOnuEquipmentResult* Ani::setAdminState(u_int id, u_int port, int state, CLIENT* c) {
    return rpc_onuconfig_catv_ani_admin_state_1(id, port, static_cast<rpcCatvAniAdminState>(state), c);
}
rpcOnuEquipmentResult* Ani::remove(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_ani_delete_1(id, port, c); }
void Ani::take(const rpcCatvAniStatus& s, VideoPortData& d) {
    d.port = s.ani;
    d.adminState = static_cast<int>(s.adminState);
    d.operState = static_cast<long>(static_cast<uint32_t>(s.operState));
    d.power = s.totalOpticalPower;
}

hxResult_t msanOnuVideoUniPortTable::msanOnuVideoUniPortTable_(uriParameters p, request_rec* r) {
    return Uni::listLevel(p, r);
}

rpcCatvUniStatus* Uni::getStatus(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_uni_get_status_1(id, port, c); }
rpcCatvUniStatusPerOnu* Uni::perOnu(u_int id, CLIENT* c) { return rpc_onuconfig_catv_uni_per_onu_get_status_all_1(id, c); }
rpcOnuEquipmentResult* Uni::setAdminState(u_int id, u_int port, int state, CLIENT* c) {
    return rpc_onuconfig_catv_uni_admin_state_1(id, port, static_cast<rpcCatvUniAdminState>(state), c);
}
rpcOnuEquipmentResult* Uni::remove(u_int id, u_int port, CLIENT* c) { return rpc_onuconfig_catv_uni_delete_1(id, port, c); }
void Uni::take(const rpcCatvUniStatus& s, VideoPortData& d) {
    d.port = s.uni;
    d.adminState = static_cast<int>(s.adminState);
    d.operState = static_cast<long>(static_cast<uint32_t>(s.operState));
}

}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
