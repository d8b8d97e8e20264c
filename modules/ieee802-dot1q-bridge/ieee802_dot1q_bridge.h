// ieee802-dot1q-bridge: the node's one bridge "Bridge" with its one component "Component".
// Every level fills the JSON value its caller owns; the module entry writes the document once
// the whole request succeeded.
//
//   bridges/bridge=Bridge/component=Component/{bridge-vlan, filtering-database, capabilities}
//   bridges/{debugEnable, debugDisable, debugGet}
#pragma once

#include <set>
#include <string>
#include <vector>

#include "hxMain.h"
#include "hxNodeGenA.h"

namespace ieee802_dot1q_bridge {

constexpr const char* sHxModuleName = "ieee802_dot1q_bridge";

namespace bridges {

constexpr const char* sHxModuleName = "bridges";

using Allocator = hxNode::Allocator;

// The module's own switch.
struct Module : hxNode::GenAModuleOwn<Module> {
    static constexpr const char* sHxModuleName = bridges::sHxModuleName;
    static constexpr const char* kDebugSetName = "bridgeDebugSet";
};

// The module's debug switch: one for every class of the module, off when the module is loaded.
inline constexpr auto debugSwitch = &Module::debugSwitch;
inline constexpr auto bridgeDebugSet = &Module::debugSet;
inline constexpr auto bridgeDebugGet = &Module::debugGet;

hxResult_t bridges_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
hxResult_t bridges_bridge(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);
hxResult_t bridges_component(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a);

// The classes of the module: the Gen A form with the module's one debug switch; a query
// without tokens shows an empty entry.
template <class C>
class Node : public hxNode::Node<C> {
public:
    static constexpr hxNode::Form kForm = hxNode::Form::GenA;
    static constexpr hxNode::QueryNoTokens kQueryNoTokens = hxNode::QueryNoTokens::EmptyEntry;
    // A DELETE needs its key in the URL and reads no body without it.
    static constexpr hxNode::KeylessDeleteBody kKeylessDeleteBody = hxNode::KeylessDeleteBody::NotRead;

    static hxNode::DebugSwitch& debug() { return debugSwitch(); }
    // The entry's node as the router took it.
    static const char* deleteEntryNode(const uriParameters& p) { return p[0].c_str(); }

    // A numbered list read with the key 0 lists every entry, as without a key.
    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, Allocator& a, request_rec* r) {
        if constexpr (C::kKey == hxNode::KeyKind::Number) {
            unsigned number = 0;
            if (hxNode::decodeNumberKey(p[1], number) && number == 0) p[1].clear();
        }
        return hxNode::Node<C>::http_GET(p, value, a, r);
    }
};

// The leaves of the one bridge or the one component: nothing to create or remove, so POST and
// DELETE succeed without a call, a DELETE naming one of the leaves too.
template <class C>
class EntryNode : public Node<C> {
public:
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    static constexpr bool kLeafDeleteIsNoOp = true;
    static hxResult_t http_POST(uriParameters, request_rec*) { return hxNode::Node<C>::result(); }
    static hxResult_t http_DELETE(uriParameters, request_rec*) { return hxNode::Node<C>::result(); }

    // A write names the node, or one of its own leaves by its whole name; any other name below
    // it (a misspelled child, a second segment) is neither child nor leaf: 14 on every write,
    // before the method is chosen, and nothing is called.
    static hxResult_t http_methods(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
        if (hxNode::isWrite(r)) {
            const std::string leaf = C::writeLeaf(p);
            if ((!leaf.empty() && !C::isEntryLeaf(leaf)) || (!p.tail.empty() && p.tail != "/"))
                return hxNode::Node<C>::fail(14, __LINE__);
        }
        return Node<C>::http_methods(p, r, value, a);
    }
};

// The bridge entry's own leaves.
class bridge : public EntryNode<bridge> {
public:
    static constexpr const char* sHxModuleName = "bridge";

    struct st_BllData {
        std::string name;
        std::string address;  // "00-1A-2B-3C-4D-5E"
        std::string bridgeType;
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
    static hxResult_t _getMacAddress(std::string& text);
};

// The component entry's own leaves.
class component : public EntryNode<component> {
public:
    static constexpr const char* sHxModuleName = "component";

    struct st_BllData {
        std::string name;
        int id = 0;
        std::string type;
        std::set<std::string> ports;  // byte order, each once
        uint32_t mask = 0;
    };

    static const std::vector<hxNode::Leaf<st_BllData>>& leaves();
    static hxResult_t _getData(st_BllData& data);
};

}  // namespace bridges

}  // namespace ieee802_dot1q_bridge
