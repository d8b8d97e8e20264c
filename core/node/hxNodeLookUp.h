// Lists whose GET is the records a class's selection hands over for the URL's key, rendered as
// every list renders its entries:
//
//     class dot3adAggEntry : public hxNode::InterfaceLookUpList<dot3adAggEntry> { ... };
//
// LookUpList<C, Base> renders; C::select(key, query, show) calls show(record) for each record it
// selects, in order, and answers show's first failure. InterfaceLookUpList<C> is the selection
// of lists keyed by the interface daemon's number; MibLookUpList<C> (hxNodeMib.h) that of MIB
// lists that gather their records first.
#pragma once

#include <string>
#include <vector>

#include "hxNode.h"

namespace hxNode {

template <class C, class Base = Node<C>>
class LookUpList : public Base {
public:
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a) {
        return answer(p[1], false, leafSelection(p[2], all), value, a);
    }
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                        request_rec* r) {
        std::vector<std::string> tokens;
        return answer(p[1], true, querySelection(r, all, tokens), value, a);
    }

private:
    // The records shown as they come: the URL's leaf or all, or the query's tokens ("fields"
    // first, checked for each record shown, so a query over no record answers the empty list).
    static hxResult_t answer(const std::string& key, bool query, const Selection& s, rapidjson::Value& value,
                             Allocator& a) {
        rapidjson::Value list(rapidjson::kArrayType);
        hxResult_t res = C::select(key, query, [&](const typename C::st_BllData& record) {
            rapidjson::Value entry(rapidjson::kObjectType);
            hxResult_t shown = Base::render(record, s, entry, a);
            if (shown.code == 0) list.PushBack(entry, a);
            return shown;
        });
        if (res.code != 0) return res;
        Base::place(list, value, a);
        return Base::result();
    }
};

// A list keyed by the interface daemon's number (the level's decimal key): a GET with a key
// reads that entry once its interface text is looked up; without one it walks the interface
// list by position (the class's _getNext keeps its types), up to kMaxWalkSteps positions. A
// query walks the same way and keeps the key's entry (no key or 0: all of them); a key that
// matches none is 131. Each entry: _setDefault, its key into kKeyField and kIndexField, _getData.
template <class C>
class InterfaceLookUpList : public LookUpList<C> {
    using Base = LookUpList<C>;

public:
    static constexpr KeyKind kKey = KeyKind::Interface;

    template <class Show>
    static hxResult_t select(const std::string& keyText, bool query, Show&& show) {
        unsigned key = 0;
        decodeNumberKey(keyText, key);
        auto readAndShow = [&](unsigned index, const std::string& name) {
            typename C::st_BllData data{};
            C::_setDefault(data);
            data.*C::kKeyField = name;
            data.*C::kIndexField = index;
            hxResult_t res = C::_getData(index, data);
            return res.code != 0 ? res : show(data);
        };
        if (!query && !keyText.empty()) {
            std::string name;
            hxResult_t res = hxBll::interfaces::interface_idToString(key, name);
            return res.code != 0 ? res : readAndShow(key, name);
        }
        unsigned matched = 0;
        hxResult_t res = C::walkKeys([&](const Key& entry) {
            if (key != 0 && entry.number != key) return Base::result();
            ++matched;
            return readAndShow(entry.number, entry.text);
        });
        if (res.code != 0) return res;
        if (key != 0 && matched == 0) return Base::fail(131, __LINE__);
        return res;
    }
};

}  // namespace hxNode
