// What the storm-control classes share: the traffic classes, the interface walk of the lists,
// the read of a list shown per traffic class, and the storm control daemon's calls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hxBll.h"
#include "hxNode.h"
#include "hxRpcCall.h"
#include "stormcontrol.h"

namespace storm_control {

// Texts of the traffic classes in URL keys, bodies and replies, by rpcStormType value.
inline constexpr hxNode::EnumText kTrafficClasses[] = {{0, "broadcast"}, {1, "multicast"}, {2, "unknown-unicast"}};
// The order in which a list shows the three classes of one interface.
inline constexpr int kListOrder[] = {1, 0, 2};

bool trafficClassOf(const std::string& text, int& value);

// The "traffic-class" leaf of a record.
template <class R>
hxNode::Leaf<R> trafficClassLeaf(int R::*member, bool writable) {
    hxNode::Leaf<R> leaf = hxNode::enumeration("traffic-class", member, kTrafficClasses, 21);
    leaf.writable = writable;
    return leaf;
}

// The storm control daemon: the state of one interface (a refusal is 160 with its status),
// and a change (a refusal is 110 with its status).
hxResult_t readStormState(hxResult_t result, CLIENT* (*client)(), unsigned ifIndex, rpcStormInfoRes& info);
template <class Stub>
hxResult_t writeStorm(hxResult_t result, CLIENT* (*client)(), Stub stub) {
    return hxRpcCall(std::move(result), STORMCONTROL_PROG, client, stub, hxReplyIsStatus, 110, hxNoCopy);
}

// One element of a list: the URL's leaf or all, or the query's tokens ("fields" first; none
// gives an empty element).
template <class C>
hxResult_t renderElement(const typename C::st_BllData& data, const hxNode::Selection& s, rapidjson::Value& entry,
                         hxNode::Allocator& a) {
    if (s.refusedQuery()) return hxResult(C::sHxModuleName, 13);
    if (s.tokens == nullptr) return C::createJson(s.leaf, data, s.all, a, entry);
    for (const std::string& token : *s.tokens) {
        hxResult_t res = C::createJson(token, data, s.all, a, entry);
        if (res.code != 0) return res;
    }
    return hxResult(C::sHxModuleName);
}

// The lists shown per traffic class (thresholds, drop counters): each interface is read once
// (C::_getData) and shown as one element per class, in kListOrder, or as the URL's class alone
// (6301 for a text no class has, after the read). Without an interface key every interface of
// the walk; with one, that interface (the look-up's failure is the answer). Slot 1 holds the
// decoded interface, slot 2 the class. The first failure answers no list.
template <class C>
hxResult_t readClasses(const uriParameters& p, const hxNode::Selection& s, rapidjson::Value& out,
                       hxNode::Allocator& a) {
    rapidjson::Value array(rapidjson::kArrayType);
    typename C::st_BllData data{};
    auto element = [&](int trafficClass) -> hxResult_t {
        C::_setClass(data, trafficClass);
        rapidjson::Value entry(rapidjson::kObjectType);
        hxResult_t res = renderElement<C>(data, s, entry, a);
        if (res.code == 0) array.PushBack(entry, a);
        return res;
    };
    auto interface = [&](unsigned ifIndex, const std::string& name, const std::string& trafficClass) -> hxResult_t {
        data = typename C::st_BllData{};
        data.interfaceName = name;
        data.ifIndex = ifIndex;
        hxResult_t res = C::_getData(ifIndex, data);
        if (res.code != 0) return res;
        if (!trafficClass.empty()) {
            int value = 0;
            if (!trafficClassOf(trafficClass, value)) return hxResult(C::sHxModuleName, 6301);
            return element(value);
        }
        for (int c : kListOrder) {
            res = element(c);
            if (res.code != 0) return res;
        }
        return res;
    };
    hxResult_t res = hxResult(C::sHxModuleName);
    if (p[1].empty()) {
        res = C::walkKeys([&](const hxNode::Key& key) { return interface(key.number, key.text, ""); });
    } else {
        unsigned ifIndex = 0;
        res = hxBll::interfaces::interface_stringToId(p[1], ifIndex);
        if (res.code == 0) res = interface(ifIndex, p[1], p[2]);
    }
    if (res.code != 0) return res;
    out.AddMember(rapidjson::StringRef(C::kEntryName), array, a);
    return hxResult(C::sHxModuleName);
}

// Such a list: keyed by interface, its GET reduced to the leaf in slot 3 or to a query's
// tokens, its walk over the interfaces the lists serve. Its name in slot 0 reaches it.
template <class C>
class ClassList : public hxNode::Node<C> {
public:
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
    // After the interface and the traffic class, the leaf.
    static std::string writeLeaf(const uriParameters& p) { return p[3]; }

    static hxResult_t http_methods(uriParameters p, request_rec* r) {
        if (p[0] != C::kEntryName) return hxResult(C::sHxModuleName, 14);
        return hxNode::Node<C>::http_methods(p, r);
    }
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a) {
        return readClasses<C>(p, hxNode::leafSelection(p[3], all), out, a);
    }
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& out, hxNode::Allocator& a,
                                        request_rec* r) {
        std::vector<std::string> tokens;
        return readClasses<C>(p, hxNode::querySelection(r, all, tokens), out, a);
    }
    // Interfaces of type 2, 3, 4 and 6 are passed over (137).
    static hxResult_t _getNext(unsigned position, unsigned& ifIndex, std::string& name) {
        return hxBll::interfaces::get_NextInterfaceNotOfTypes(
            position, ifIndex, name,
            {RPC_IFC_TYPE_RESERVED, RPC_IFC_TYPE_GPON_OLT, RPC_IFC_TYPE_ONU, RPC_IFC_TYPE_ETHERNET_OTHER});
    }
};

// The interface key of a storm-control level (slot 1), decoded in place. False (17) for a key
// that does not decode; for one followed by a further escape, an interface with more numbers
// than the level takes, which cut short would name another interface; and on a write for one
// the expression took only in part.
bool takeInterfaceKey(const std::string& levelText, uriParameters& p, request_rec* r);

}  // namespace storm_control
