// What the three lists of ieee8023-lag share: entries keyed by the interface daemon's number
// (ifIndex) and walked by position over its interface list, the URL level that takes that
// key, and the interface daemon's calls they all make.
#pragma once

#include <string>
#include <vector>

#include "hxBll.h"
#include "hxNodeLookUp.h"
#include "hxRpcCall.h"
#include "interface.h"

namespace ieee8023_lag {

using ClientCreator = CLIENT* (*)();

// "<list>[=<key>][/<leaf>]" below dot3adAgg and dot3adAggPort: list name, key, leaf. The key is
// taken whole in decimal and goes on in its plain form ("007" is "7"); false (17) for a key
// with other characters before the next "/" or "?" or beyond 32 bits.
bool takeListLevel(const std::string& text, uriParameters& p);

// The interface type of `ifIndex` must be `wanted`: a refusal is 131 with the daemon's status
// and detail "type", another type 131 without detail.
hxResult_t checkInterfaceType(hxResult_t result, ClientCreator client, unsigned ifIndex, rpcIfcType wanted);

// The member texts of one aggregator (at most 36, each read up to its field's end); a refusal is
// 131 with the daemon's status and detail "lag".
hxResult_t memberNames(hxResult_t result, ClientCreator client, unsigned aggregator, std::vector<std::string>& names);

// The number of a key the level took (empty: 0).
unsigned keyNumber(const std::string& key);

// A list of the module: the interface-keyed look-up of the core (a key reads that entry after
// its text is looked up; no key or a query walks the interface list, the class's _getNext
// keeping its type; a query key that matches none is 131). Writes start by checking the key's
// type and reading its text (beginWrite).
template <class C>
class LagList : public hxNode::InterfaceLookUpList<C> {
    using Base = hxNode::Node<C>;

public:
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr bool kDebugChildren = false;

protected:
    // A write's start: the URL's key of type `type`, its text, then the body, whose key member
    // (kKeyName) must be the URL's (kKeyMismatchCode). `given` is false for a request without
    // a body.
    template <class D = C>
    static hxResult_t beginWrite(const uriParameters& p, request_rec* r, rpcIfcType type,
                                 typename D::st_BllData& data, bool& given, rapidjson::Document& doc,
                                 rapidjson::Value& body) {
        C::_setDefault(data);
        const unsigned key = keyNumber(p[1]);
        hxResult_t res = checkInterfaceType(Base::result(), C::rpcInterfacesClient, key, type);
        if (res.code != 0) return res;
        res = hxBll::interfaces::interface_idToString(key, data.name);
        if (res.code != 0) return res;
        data.ifIndex = key;
        res = hxNode::readBody(C::sHxModuleName, r, given, doc, body);
        if (res.code != 0 || !given) return res;
        const auto url = data;
        res = C::parseJson(data, body);
        if (res.code != 0) return res;
        return Base::refuseOtherBodyKey(url, data);
    }
};

}  // namespace ieee8023_lag
