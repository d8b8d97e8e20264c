// The component's filtering database: the container with the MAC table's counters, and the
// routing to its two lists, the VLAN registration entries (vlan_registration_entry.h) and the
// filtering entries (filtering_entry.h).
//
//   filtering-database[/<member>]
//   filtering-database/vlan-registration-entry[=<database-id>,<vid>][/port-map[=<port>]]
//   filtering-database/filtering-entry[=<database-id>,<vid>,<mac>][/<member>]
#pragma once

#include <string>
#include <vector>

#include "ieee802_dot1q_bridge.h"

namespace ieee802_dot1q_bridge {
namespace bridges {
namespace filtering_database_ {

constexpr const char* sHxModuleName = "filtering_database_";

// On a GET the first failure ends the level; other methods answer with their last call.
hxResult_t filteringDatabase_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);

// The members of the filtering classes are chosen by substring: a member name selects every
// member whose name it contains ("/address" selects "address").
template <class R>
hxResult_t createJsonBySubstring(const char* moduleName, const std::vector<hxNode::Leaf<R>>& leaves,
                                 const std::string& member, const R& data, bool all, Allocator& a,
                                 rapidjson::Value& out) {
    for (const auto& l : leaves)
        if ((all || member.find(l.name) != std::string::npos) && !hxNode::renderLeaf(l, data, out, a))
            return hxResult(moduleName, 20, l.labelText());
    return hxResult(moduleName);
}

// One entry of a list that its class reads itself: the URL's member, all members, or the
// query's tokens ("fields" first, else 13; no token: an empty entry).
template <class C, class R>
hxResult_t renderSelected(const R& data, const hxNode::Selection& s, rapidjson::Value& entry, Allocator& a) {
    if (s.refusedQuery()) {
        hxNode::traceFailure(C::debug(), __func__, __LINE__);
        return hxResult(C::sHxModuleName, C::kQueryRefusedCode);
    }
    if (s.tokens == nullptr) return C::createJson(s.leaf, data, s.all, a, entry);
    hxResult_t res = hxResult(C::sHxModuleName);
    for (const std::string& token : *s.tokens) {
        res = C::createJson(token, data, s.all, a, entry);
        if (res.code != 0) return res;
    }
    return res;
}

// The container's two counters of the MAC table.
class filtering_database : public EntryNode<filtering_database> {
public:
    static constexpr const char* sHxModuleName = "filtering-database";

    struct st_BllData {
        unsigned size = 0;            // the table's size
        unsigned dynamicEntries = 0;  // the learned entries
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a);
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                        request_rec* r);
    static hxResult_t createJson(std::string member, st_BllData data, bool all, Allocator& a, rapidjson::Value& out);
    static hxResult_t _getData(st_BllData& data);
};

}  // namespace filtering_database_
}  // namespace bridges
}  // namespace ieee802_dot1q_bridge
