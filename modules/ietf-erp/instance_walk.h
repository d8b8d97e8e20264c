// The walk over a ring's instances that both trees share: which instances a path names (the
// whole key, a ring id or an APS VLAN alone, or neither), whole entries made of an instance's
// parts, and one part for each instance named. The configuration tree reads the daemon's
// ring configuration, the state tree its ring state; each states its index, its parts and how
// it reads the daemon's instance list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ietf_erp.h"

namespace ietf_erp {

// The daemon's instances in its order: (ring id, APS VLAN).
using InstanceList = std::vector<std::pair<uint32_t, uint32_t>>;

// The daemon record that gives an instance's APS VLAN: its ring configuration or its ring state.
enum class InstanceRecord { Config, State };

// The daemon's instance numbers, then each instance's APS VLAN from its `record` (its failure,
// or no record, ends the list with 30, or 6501 with the status). A refused number list is 6503
// with the daemon's status.
hxResult_t readInstanceList(const char* moduleName, InstanceRecord record, InstanceList& list);

namespace walkSteps {
void traceFailure(const char* function, int line, int code);
}  // namespace walkSteps

// instance=<ring id>,<APS VLAN>: the node, its two numbers, the path below the entry.
extern const hxNode::Expression kInstancesLevel;

// The instance's numbers of the entry router's slots 1 and 2 into the index: a ring id up to
// 255 (8 bits towards the daemon), an APS VLAN up to 4094, 0 or none meaning "not given"; else
// 17 with the key's name.
hxResult_t instanceKeys(const char* moduleName, const uriParameters& p, uint32_t& ringId, uint32_t& apsVlan);

// A leaf class's parameters for the instance an index names: its numbers as URL slots (0: not
// given), the leaf after them.
template <class Index>
uriParameters instanceLeafParameters(const Index& index, const std::string& leaf) {
    uriParameters q;
    q[0] = "instance";
    if (index.ringId != 0) q[1] = std::to_string(index.ringId);
    if (index.apsVlan != 0) q[2] = std::to_string(index.apsVlan);
    q[3] = leaf;
    return q;
}

template <class Index>
struct InstanceWalk {
    // One part of an instance (its leaves, its containers) for the instance the index names
    // whole: its members into `entry` on a GET.
    using Part = hxResult_t (*)(uriParameters, request_rec*, rapidjson::Value& entry, Allocator&, Index&);
    struct PartOf {
        const char* name;     // its container in the entry; "": its members stand in the entry
        Part part;
        bool readWithFields;  // read for a whole entry under a "fields" query
    };

    const char* moduleName;
    hxResult_t (*getAllIndex)(InstanceList&);
    const PartOf* parts;
    size_t count;

    static bool wholeKey(const Index& index) { return index.ringId != 0 && index.apsVlan != 0; }

    hxResult_t fail(const char* function, int line, int code) const {
        walkSteps::traceFailure(function, line, code);
        return hxResult(moduleName, code);
    }

    // The instances of the list the index names (a whole key) or filters (ring id or APS VLAN
    // alone, or neither), each as an index naming it whole.
    static std::vector<Index> matching(const InstanceList& list, const Index& index) {
        std::vector<Index> out;
        for (const auto& [ringId, apsVlan] : list) {
            if (index.ringId != 0 && ringId != index.ringId) continue;
            if (index.ringId == 0 && index.apsVlan != 0 && apsVlan != index.apsVlan) continue;
            Index one = index;
            one.ringId = ringId;
            // A whole key keeps its APS VLAN: the leaf class answers for another one.
            if (index.ringId == 0 || index.apsVlan == 0) one.apsVlan = apsVlan;
            out.push_back(one);
        }
        return out;
    }

    // The instance the index names whole, or the daemon's instances matching it (the daemon's
    // list failing: 6503).
    hxResult_t select(const Index& index, std::vector<Index>& chosen) const {
        chosen.clear();
        if (wholeKey(index)) {
            chosen.push_back(index);
            return hxResult(moduleName);
        }
        InstanceList list;
        if (getAllIndex(list).code != 0) return fail("select", __LINE__, 6503);
        chosen = matching(list, index);
        return hxResult(moduleName);
    }

    // Whole entries of the instances the index names or filters: an instance is appended when
    // any of its parts is read; one of which nothing can be read is 6503, wherever it stands.
    hxResult_t all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a, Index& index) const {
        const bool fields = hxNode::genA::fieldsOnly(r);
        std::vector<Index> chosen;
        if (hxResult_t res = select(index, chosen); res.code != 0) return res;
        if (!value.IsArray()) value.SetArray();
        for (Index& one : chosen) {
            hxNode::trace(debugSwitch(), "%s:%d index_.ringId=%d, index_.apsVlan=%d, fields=%d\n", "instance_all",
                          __LINE__, static_cast<int>(one.ringId), static_cast<int>(one.apsVlan), fields ? 1 : 0);
            rapidjson::Value entry(rapidjson::kObjectType);
            bool got = false;
            for (size_t i = 0; i < count; ++i) {
                const PartOf& part = parts[i];
                if (fields && !part.readWithFields) continue;
                rapidjson::Value filled(rapidjson::kObjectType);
                if (part.part(p, r, filled, a, one).code != 0) continue;
                got = true;
                if (part.name[0] == '\0') {
                    for (auto& m : filled.GetObject()) entry.AddMember(m.name, m.value, a);
                } else {
                    entry.AddMember(rapidjson::StringRef(part.name), filled, a);
                }
            }
            if (!got) return fail("instance_all", __LINE__, 6503);
            value.PushBack(entry, a);
        }
        if (value.Empty()) return fail("instance_all", __LINE__, 6503);
        return hxResult(moduleName);
    }

    // One part on a GET: for the instance the index names whole (its answer), or for each
    // instance matching the part of the key given, appended when read (the last one's answer;
    // none read: 6503). `member` names the part's container in the entry (empty: its members
    // stand in it). A write goes to the part once, with the index as the URL gives it.
    hxResult_t walk(const char* member, Part part, uriParameters p, request_rec* r, rapidjson::Value& value,
                    Allocator& a, Index& index) const {
        if (!hxNode::genA::isGet(r)) {
            rapidjson::Value dropped(rapidjson::kObjectType);
            return part(p, r, dropped, a, index);
        }
        std::vector<Index> chosen;
        if (hxResult_t res = select(index, chosen); res.code != 0) return res;
        const bool one = wholeKey(index);
        if (!value.IsArray()) value.SetArray();
        hxResult_t res = hxResult(moduleName);
        bool answered = false;
        for (Index& each : chosen) {
            rapidjson::Value filled(rapidjson::kObjectType);
            res = part(p, r, filled, a, each);
            if (res.code != 0) continue;
            answered = true;
            if (member[0] == '\0') {
                value.PushBack(filled, a);
            } else {
                rapidjson::Value entry(rapidjson::kObjectType);
                entry.AddMember(rapidjson::StringRef(member), filled, a);
                value.PushBack(entry, a);
            }
        }
        // The instance named whole answers for itself; a walk that reads none is 6503.
        if (one || answered) return res;
        return fail("walk", __LINE__, 6503);
    }
};

}  // namespace ietf_erp
