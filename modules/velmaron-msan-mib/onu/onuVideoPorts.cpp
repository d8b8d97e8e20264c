// msanOnuVideoAniPortTable and msanOnuVideoUniPortTable: their members, the reads of one port and
// of one ONU's ports, the admin state setting and the removal, written once for both tables.
#include "onuVideoPorts.h"

#include "hxBll.h"
#include "msanOnuVideoAniPortTable.h"
#include "msanOnuVideoUniPortTable.h"

#include <cstdint>

#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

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
    return Base::template programClient<ONU_PROG>();
}

template <class C>
CLIENT* VideoPortEntry<C>::rpcInterfacesRoutine() {
    return Base::template programClient<INTERFACE_PROG>();
}

template <class C>
hxResult_t VideoPortEntry<C>::_getInterfaceId(const std::string& name, unsigned& id) {
    return hxBll::interfaces::idOfName(Base::result(C::kNames.ifName), rpcInterfacesRoutine, name, id, 265);
}

template <class C>
hxResult_t VideoPortEntry<C>::_getEntry(unsigned id, unsigned port, R& data) {
    bool absent = false;
    hxResult_t res = onuManagerCall(Base::result(), rpcOnuEquipmentRoutine,
                                    [&](CLIENT* c) { return C::getStatus(id, port, c); }, kOnuMapReadCode, false,
                                    [&](const auto* reply) {
                                        absent = reply->adminState == kAbsent;
                                        C::take(*reply, data);
                                    });
    if (res.code != 0) return res;
    if (absent) return Base::fail(kOnuMapReadCode, __LINE__);
    return res;
}

template <class C>
hxResult_t VideoPortEntry<C>::_getEntries(unsigned id, const R& onu, std::vector<R>& list) {
    // The list is the daemon's only when its code is 0; the ports that exist are kept, in its order.
    return onuManagerCall(Base::result(), rpcOnuEquipmentRoutine, [&](CLIENT* c) { return C::perOnu(id, c); },
                          kOnuMapReadCode, false, [&](const auto* reply) {
                              C::ports(*reply, [&](const auto& s) {
                                  if (s.present != 1 || s.adminState == kAbsent) return;
                                  R d = onu;
                                  C::take(s, d);
                                  list.push_back(d);
                              });
                          });
}

// ---- writes --------------------------------------------------------------------------------

template <class C>
hxResult_t VideoPortEntry<C>::_setEntry(unsigned id, const R& d) {
    hxNode::trace(C::debug(), "%s:%d admin state %d for %s, port %u\n", __func__, __LINE__, d.adminState,
                  d.name.c_str(), d.port);
    return onuManagerCall(Base::result(C::kNames.admin), rpcOnuEquipmentRoutine,
                          [&](CLIENT* c) { return C::setAdminState(id, d.port, d.adminState == 1 ? 1 : 0, c); },
                          kOnuMapWriteCode);
}

template <class C>
hxResult_t VideoPortEntry<C>::_deleteEntry(unsigned id, const R& d) {
    hxNode::trace(C::debug(), "%s:%d delete %s, port %u\n", __func__, __LINE__, d.name.c_str(), d.port);
    return onuManagerCall(Base::result(C::kNames.admin), rpcOnuEquipmentRoutine,
                          [&](CLIENT* c) { return C::remove(id, d.port, c); }, kOnuMapWriteCode);
}

// ---- the two tables ------------------------------------------------------------------------

using Ani = msanOnuVideoAniPortTable::msanOnuVideoAniPortEntry;
using Uni = msanOnuVideoUniPortTable::msanOnuVideoUniPortEntry;

template class VideoPortEntry<Ani>;
template class VideoPortEntry<Uni>;

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
