// The node classes of the two MIB-derived modules (VELMARON-MSAN-MIB,
// VELMARON-MSAN-BASICCONF-MIB) are node classes like any other; this header gives the defaults
// they share and the leaf forms of the MIBs.
//
//     class msanCpuDetailEntry : public hxNode::Mib<msanCpuDetailEntry> { ... };
//
// A table's URL function is listLevel (its results carry the table's name, its trace three
// slots); a container's router target is http_methods (its trace two slots); a query under a
// key reads what the URL without the query reads; there are no debug verbs unless the class
// restates kDebugChildren. core/README.md, "MIB classes", shows a class.
#pragma once

#include <climits>
#include <string>

#include "hxNode.h"
#include "hxNodeLookUp.h"

namespace hxNode {

// A MIB table's level: entry name, key (letters, digits, "_", " ", "-"), leaf.
extern const Expression kMibListLevel;

template <class C>
class Mib : public Node<C> {
public:
    static constexpr const Expression& kExpression = kMibListLevel;
    static constexpr Trace kTrace = Trace::Mib;
    static constexpr bool kDebugChildren = false;
    static constexpr bool kQueryReadsKeyEntry = true;
    static constexpr bool kTableNamesLevelResults = true;
    // Containers read once: true lets a leaf in the URL win over a query, so that
    // "<container>/<leaf>?fields=..." shows that leaf alone; a query without a URL leaf keeps
    // its tokens (its first token checked once the daemons are read).
    static constexpr bool kUrlLeafOverQuery = false;
    // Bodies whose members are all integers, whatever fields they fill: true makes a member of
    // another type 23 with its name, and a whole number outside a ranged leaf's range that
    // leaf's range code with its name however far outside; each leaf's own reader does the rest.
    static constexpr bool kIntegerMembers = false;

    template <class D = C>
    static hxResult_t parseJson(typename D::st_BllData& data, rapidjson::Value& body) {
        if constexpr (C::kIntegerMembers) {
            hxResult_t res = Node<C>::result();
            for (const auto& leaf : C::leaves()) {
                if (!leaf.readFromBodies()) continue;
                int probe = 0;
                if (hxJson::checkRead_Number(leaf.name, body, probe, res, leaf.label) != 1) continue;
                if (res.code != 32) return res;
                if (leaf.low != LONG_MIN || leaf.high != LONG_MAX) {
                    res.detail = leaf.label[0] != '\0' ? leaf.label : leaf.name;
                    leaf.refuseValue(res);
                    return res;
                }
            }
        }
        return Node<C>::parseJson(data, body);
    }

    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, Allocator& a, request_rec* r) {
        if constexpr (C::kKey == KeyKind::None && C::kUrlLeafOverQuery) {
            // The router's rest runs on into the query: the leaf ends before it.
            p[1] = p[1].substr(0, p[1].find('?'));
            if (r != nullptr && !p[1].empty()) return C::http_GET_uriParameters(p, false, value, a);
        }
        return Node<C>::http_GET(p, value, a, r);
    }
};

// A MIB list whose GET reads what the class's look-up finds for the URL's key,
// C::lookUp(key, query, records): the records gathered first, then rendered into the list, each
// with the URL's leaf or all its leaves, or with the query's tokens (LookUpList).
template <class C>
class MibLookUpList : public LookUpList<C, Mib<C>> {
public:
    template <class Show>
    static hxResult_t select(const std::string& key, bool query, Show&& show) {
        std::vector<typename C::st_BllData> records;
        hxResult_t res = C::lookUp(key, query, records);
        for (size_t i = 0; res.code == 0 && i < records.size(); ++i) res = show(records[i]);
        return res;
    }
};

// One row of a MIB module's router: a node name and the class function it leads to (a table's
// URL function or a container's http_methods).
struct NodeRoute {
    const char* name;
    hxResult_t (*target)(uriParameters, request_rec*);
};

// A MIB router: slot 1 of `in` split by `level`; the row whose name equals the node name whole
// gets the split parameters; no row is 14 under `moduleName`.
hxResult_t routeByName(const uriParameters& in, request_rec* r, const Expression& level, const NodeRoute* routes,
                       size_t count, const char* moduleName);

// A MIB module's data entry: no request is 10; nothing after the colon is `bare`; a top
// container other than `top` is 14 under `moduleName`; else `router` with the split parameters.
hxResult_t mibModuleEntry(const uriParameters& in, request_rec* r, const char* top, const char* moduleName,
                          hxResult_t (*bare)(uriParameters&, request_rec*),
                          hxResult_t (*router)(uriParameters, request_rec*));

// A name longer than `max` (what the daemon's record holds) is refused before any call: 27,
// `leaf` as detail.
inline hxResult_t refuseLongName(hxResult_t res, const std::string& name, size_t max, const char* leaf) {
    if (name.size() > max) {
        res.code = 27;
        res.detail = leaf;
    }
    return res;
}

// Leaves of a MIB class: one label names the leaf in every error about it (read errors,
// values without a MIB number, its setter's failure).
namespace mib {

template <class R, class T>
Leaf<R> leaf(const char* name, T R::*member, const char* label) {
    Leaf<R> l = readOnly(name, member);
    l.display = label;
    l.label = label;
    return l;
}
template <class R, class T>
Leaf<R> writable(const char* name, T R::*member, const char* label, hxResult_t (*setter)(const R&) = nullptr) {
    return hxNode::writable(name, member, label, setter).labelled(label);
}
// 1 true, 2 false; a body number other than 1 or 2 is `badCode`.
template <class R, class T>
Leaf<R> truthValue(const char* name, T R::*member, const char* label, hxResult_t (*setter)(const R&) = nullptr,
                   int badCode = 21) {
    Leaf<R> l = hxNode::truthValue(name, member, label, setter, badCode).labelled(label);
    l.writable = setter != nullptr;
    return l;
}
template <class R, class T, size_t N>
Leaf<R> mapped(const char* name, T R::*member, const ValueMap (&values)[N], const char* label,
               hxResult_t (*setter)(const R&) = nullptr, int badCode = 21) {
    Leaf<R> l = hxNode::mapped(name, member, values, badCode, label, setter).labelled(label);
    l.writable = setter != nullptr;
    return l;
}

template <auto M, class R = typename detail::MemberOf<decltype(M)>::Record>
Leaf<R> ipv4Address(const char* name, const char* label, hxResult_t (*setter)(const R&) = nullptr) {
    Leaf<R> l = hxNode::ipv4Address<M>(name, label, setter).labelled(label);
    l.writable = setter != nullptr;
    return l;
}

}  // namespace mib
}  // namespace hxNode
