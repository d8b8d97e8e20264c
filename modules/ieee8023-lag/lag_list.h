// What the three lists of ieee8023-lag share: entries keyed by the interface daemon's number
// (ifIndex) and walked by position over its interface list, the URL level that takes that
// key, and the interface daemon's calls they all make.
#pragma once

#include <string>
#include <vector>

#include "hxBll.h"
#include "hxNode.h"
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

// A list of the module: a key reads that entry after its text is looked up; no key walks the
// interface list by position (the class's _getNext keeps its type), up to 5000 positions. A
// query walks the same way and keeps the key's entry (key 0: all of them); a key that matches
// none is 131. Writes start by checking the key's type and reading its text (beginWrite).
template <class C>
class LagList : public hxNode::Node<C> {
    using Base = hxNode::Node<C>;

public:
    // Interface-kind walks go by position; the key itself is the number the level took.
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Interface;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPatch;
    static constexpr bool kDebugChildren = false;

    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                             hxNode::Allocator& a) {
        const std::string leaf = p[2];
        all = all || leaf.empty();
        rapidjson::Value array(rapidjson::kArrayType);
        auto add = [&](unsigned ifIndex, const std::string& name) {
            typename C::st_BllData data{};
            hxResult_t res = readInto(ifIndex, name, data);
            if (res.code != 0) return res;
            rapidjson::Value entry(rapidjson::kObjectType);
            res = C::createJson(leaf, data, all, a, entry);
            if (res.code == 0) array.PushBack(entry, a);
            return res;
        };
        hxResult_t res = Base::result();
        if (!p[1].empty()) {
            const unsigned key = keyNumber(p[1]);
            std::string name;
            res = hxBll::interfaces::interface_idToString(key, name);
            if (res.code == 0) res = add(key, name);
        } else {
            res = C::walkKeys([&](const hxNode::Key& key) { return add(key.number, key.text); });
        }
        if (res.code != 0) return res;
        placeList(array, value, a);
        return Base::result();
    }

    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                        request_rec* r) {
        const unsigned key = keyNumber(p[1]);
        std::vector<std::string> tokens;
        check_url_query_args(r, tokens, all);
        rapidjson::Value array(rapidjson::kArrayType);
        unsigned matched = 0;
        hxResult_t res = C::walkKeys([&](const hxNode::Key& entryKey) {
            if (key != 0 && entryKey.number != key) return Base::result();
            ++matched;
            typename C::st_BllData data{};
            hxResult_t step = readInto(entryKey.number, entryKey.text, data);
            if (step.code != 0) return step;
            rapidjson::Value entry(rapidjson::kObjectType);
            if (tokens.empty()) {
                step = C::createJson("", data, true, a, entry);
            } else if (tokens[0] != "fields") {
                return Base::fail(13, __LINE__);
            } else {
                for (const std::string& token : tokens) {
                    step = C::createJson(token, data, all, a, entry);
                    if (step.code != 0) break;
                }
            }
            if (step.code == 0) array.PushBack(entry, a);
            return step;
        });
        if (res.code != 0) return res;
        if (key != 0 && matched == 0) return Base::fail(131, __LINE__);
        placeList(array, value, a);
        return Base::result();
    }

protected:
    // A write's start: the URL's key of type `type`, its text, then the body. `given` is false
    // for a request without a body.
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
        return C::parseJson(data, body);
    }

private:
    template <class D = C>
    static hxResult_t readInto(unsigned ifIndex, const std::string& name, typename D::st_BllData& data) {
        C::_setDefault(data);
        data.name = name;
        data.ifIndex = ifIndex;
        return C::_getData(ifIndex, data);
    }

    static void placeList(rapidjson::Value& array, rapidjson::Value& value, hxNode::Allocator& a) {
        if (!value.IsObject()) value.SetObject();
        value.AddMember(rapidjson::StringRef(C::kEntryName), array, a);
    }
};

}  // namespace ieee8023_lag
