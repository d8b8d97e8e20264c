// The ring list as both trees serve it: the container's router over its one list "ring",
// keyed by the ring's name; a ring entry routed to its children with the path index; the
// ring's own leaves, read only. A tree states its entry's children (`entryRouter()`) and its
// ring's leaves; the levels below a ring entry share the index, which carries the ring's name
// and, below an instance entry, the instance's numbers.
#pragma once

#include <string>

#include "ietf_erp.h"

namespace ietf_erp {

// What the levels below a ring entry route with.
using RingChild = hxNode::GenAIndexedChild<RingIndex>;
using RingRouter = hxNode::GenAIndexedRouter<RingIndex>;

// The container; `Rings` is the tree's ring list, whose `ring` is a RingEntry.
template <class Rings>
class RingList {
public:
    static constexpr const char* sHxModuleName = "rings";

    using st_index = RingIndex;

    // {"ring": [ ... ]} on a GET; one index per request.
    static hxResult_t rings_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
        static const RingChild children[] = {
            {"ring", Rings::ring::ring_, hxNode::Join::Member, true},
        };
        static const RingRouter router = {
            sHxModuleName, "rings_", "rings_all", hxNode::kGenALevel, 1, 4, children, std::size(children),
            debugSwitch(), hxNode::Combine::AnySuccess, hxNode::GenAKeyKind::Name};
        st_index index;
        return hxNode::routeGenA(router, p, r, value, a, index);
    }
    static hxResult_t http_methods(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
        return rings_(p, r, value, a);
    }
};

// One ring entry; `Ring` states its children's router (`entryRouter()`), and
// `kReadOnlyBelow = true` where nothing below an entry changes: another method there is 12
// before any daemon call.
template <class Ring>
class RingEntry {
public:
    static constexpr const char* sHxModuleName = "ring";
    static constexpr bool kReadOnlyBelow = false;

    // The entry (its key in slot 1, the path below it in slot 2): fills the ring list's array
    // with the entry on a GET.
    static hxResult_t ring_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                            RingIndex& index) {
        const bool get = hxNode::genA::isGet(r);
        if (Ring::kReadOnlyBelow && !get && !p[2].empty())
            return erpFailure(sHxModuleName, "ring_", __LINE__, 12);
        index.ringName = p[1];
        uriParameters below;
        below[1] = p[2];
        rapidjson::Value entry(rapidjson::kObjectType);
        hxResult_t res = hxNode::routeGenA(Ring::entryRouter(), below, r, entry, a, index);
        if (res.code == 0 && get) {
            value.SetArray();
            value.PushBack(entry, a);
        }
        return res;
    }
    // The whole entry: its children, each left out when it fails; under a "fields" query its
    // own leaves alone.
    static hxResult_t ring_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a,
                               RingIndex& index) {
        return hxNode::readAllGenA(Ring::entryRouter(), p, r, value, a, index);
    }
    // 6500 for a ring name other than the one ring (empty stands for it).
    static hxResult_t checkRing(const char* moduleName, const char* function, const RingIndex& index) {
        return checkOneRing(moduleName, function, index);
    }
};

// The ring's own leaves, constants read only; `C` states its leaves and `_setDefault`.
template <class C>
class RingLeaves : public Node<C> {
public:
    static constexpr const char* sHxModuleName = "rings - ring";
    static constexpr unsigned kMethods = hxNode::kGet;

    template <class Data>
    static hxResult_t _getData(Data&) {
        return Node<C>::result();
    }
    // The class below the ring entry: a GET under another ring is 6500.
    static hxResult_t at(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, RingIndex& index) {
        if (hxNode::genA::isGet(r)) {
            hxResult_t res = checkOneRing(sHxModuleName, "_getData", index);
            if (res.code != 0) return res;
        }
        return C::http_methods(p, r, value, a);
    }
};

}  // namespace ietf_erp
