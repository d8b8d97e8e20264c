// The two lists of profiles applied to interfaces (msanServicePortProfileTable,
// msanVlanPortProfileTable): their reading side and, at the end, the class frame they share,
// `Attachments<C>`. `E` is the entry class: its record {interfaceName, profileName,
// presenceMask}, its _getInterfaceId and _getNext, kEntryName. The selections, renderEntry and
// placeList serve every per-interface list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hxNodeMibProfile.h"
#include "hxRpcCall.h"
#include "hxUri.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {
namespace portProfiles {

// The URL key's interface and profile, decoded (the level has checked that they decode).
template <class E>
void urlKey(const std::string& raw, std::string& interfaceName, std::string& profileName) {
    const hxNode::Key key = E::compositeKey(raw);
    interfaceName = key.part(0);
    profileName = key.part(1);
}

// One interface's applied profiles in the daemon's order, at most kMaxWalkSteps of them:
// `visit(profile)` for each. The end of the interface's list is success.
template <class E, class Visit>
hxResult_t walkProfiles(unsigned id, Visit visit) {
    std::string previous;
    for (unsigned count = 0; count < hxNode::kMaxWalkSteps; ++count) {
        std::string next;
        hxResult_t res = E::_getNext(id, previous, next);
        if (res.code == E::kEndCode) break;
        if (res.code != 0) return res;
        previous = next;
        res = visit(next);
        if (res.code != 0) return res;
    }
    return E::result();
}

// An entry with the URL's leaf or every leaf, or with a query's tokens (13 when the first is
// not "fields"), appended to `list`; createJson's failure ends it, appending nothing.
template <class E>
hxResult_t renderEntry(const typename E::st_BllData& data, const hxNode::Selection& s, hxNode::Allocator& a,
                       rapidjson::Value& list) {
    rapidjson::Value entry(rapidjson::kObjectType);
    hxResult_t res = E::result();
    if (s.tokens == nullptr) {
        res = E::createJson(s.leaf, data, s.all, a, entry);
    } else {
        if (s.refusedQuery()) return E::traced(hxResult(E::sHxModuleName, E::kQueryRefusedCode), __func__, __LINE__);
        if (s.tokens->empty()) res = E::createJson("", data, true, a, entry);
        for (size_t i = 0; res.code == 0 && i < s.tokens->size(); ++i)
            res = E::createJson((*s.tokens)[i], data, s.all, a, entry);
    }
    if (res.code != 0) return res;
    list.PushBack(entry, a);
    return res;
}

template <class E>
void placeList(rapidjson::Value& list, rapidjson::Value& value, hxNode::Allocator& a) {
    if (!value.IsObject()) value.SetObject();
    value.AddMember(rapidjson::StringRef(E::kEntryName), list, a);
}

// The kept interface types of the whole-list walks: Ethernet of the second kind and ONUs.
inline const std::initializer_list<rpcIfcType>& keptTypes() {
    static const std::initializer_list<rpcIfcType> kept{RPC_IFC_TYPE_ETHERNET_2, RPC_IFC_TYPE_ONU};
    return kept;
}

// Whether `profileName` is applied to the interface: 41 when the walk of its profiles (at most
// kMaxWalkSteps) does not meet it; the interface look-up's failure or the walk's otherwise.
template <class E>
hxResult_t findApplied(const std::string& interfaceName, const std::string& profileName) {
    unsigned id = 0;
    hxResult_t res = E::_getInterfaceId(interfaceName, id);
    if (res.code != 0) return res;
    bool found = false;
    res = walkProfiles<E>(id, [&](const std::string& profile) {
        if (profile != profileName) return E::result();
        found = true;
        hxResult_t stop = E::result();
        stop.code = E::kEndCode;  // ends the walk
        return stop;
    });
    if (found) return E::result();
    if (res.code != 0) return res;
    return E::traced(hxResult(E::sHxModuleName, 41), __func__, __LINE__);
}

// GET without a query: every application on the kept types, one interface's (any type), or one.
// The entry of an attachment the daemon holds: the key's two names (41 when not attached).
template <class E>
hxResult_t appliedEntry(const std::string& interfaceName, const std::string& profileName,
                        typename E::st_BllData& data) {
    hxResult_t res = findApplied<E>(interfaceName, profileName);
    if (res.code != 0) return res;
    data.interfaceName = interfaceName;
    data.profileName = profileName;
    return E::result();
}

template <class E>
hxResult_t read(const uriParameters& p, bool all, rapidjson::Value& value, hxNode::Allocator& a) {
    using R = typename E::st_BllData;
    const hxNode::Selection s = hxNode::leafSelection(p[2], all);
    std::string interfaceName, profileName;
    urlKey<E>(p[1], interfaceName, profileName);
    rapidjson::Value list(rapidjson::kArrayType);
    hxResult_t res = E::result();
    if (interfaceName.empty()) {
        res = E::walkInterfaces(keptTypes(), [&](unsigned id, const std::string& name) {
            return walkProfiles<E>(id, [&](const std::string& profile) {
                return renderEntry<E>(R{name, profile, 0}, s, a, list);
            });
        });
    } else if (profileName.empty()) {
        unsigned id = 0;
        res = E::_getInterfaceId(interfaceName, id);
        if (res.code == 0)
            res = walkProfiles<E>(id, [&](const std::string& profile) {
                return renderEntry<E>(R{interfaceName, profile, 0}, s, a, list);
            });
    } else {
        res = findApplied<E>(interfaceName, profileName);
        if (res.code == 0) res = renderEntry<E>(R{interfaceName, profileName, 0}, s, a, list);
    }
    if (res.code != 0) return res;
    placeList<E>(list, value, a);
    return res;
}

// GET with a query: every interface of the kept types, kept to the URL's interface and profile
// by name; at most kMaxWalkSteps profiles over the whole request.
template <class E>
hxResult_t query(const uriParameters& p, bool all, rapidjson::Value& value, hxNode::Allocator& a, request_rec* r) {
    using R = typename E::st_BllData;
    std::vector<std::string> tokens;
    const hxNode::Selection s = hxNode::querySelection(r, all, tokens);
    std::string interfaceName, profileName;
    urlKey<E>(p[1], interfaceName, profileName);
    rapidjson::Value list(rapidjson::kArrayType);
    unsigned count = 0;
    hxResult_t res = E::walkInterfaces(keptTypes(), [&](unsigned id, const std::string& name) {
        if (!interfaceName.empty() && name != interfaceName) return E::result();
        std::string previous;
        while (count < hxNode::kMaxWalkSteps) {
            std::string next;
            hxResult_t step = E::_getNext(id, previous, next);
            if (step.code == E::kEndCode) break;
            if (step.code != 0) return step;
            ++count;
            previous = next;
            if (!profileName.empty() && next != profileName) continue;
            step = renderEntry<E>(R{name, next, 0}, s, a, list);
            if (step.code != 0) return step;
        }
        return E::result();
    });
    if (res.code != 0) return res;
    placeList<E>(list, value, a);
    return res;
}

// The class frame of an attachment list: MibProfile with the record, the members "ifName" and
// the profile's (kKeyName), the reads above, and applications and removals through the
// profile daemon. A class states its names, key expression, the code of a write without an
// interface (kInterfaceMissingCode), its writes' URL and body handling, and its daemon:
//   kProgram, kClient: the program and the class's client handle routine;
//   kNextApplied(id, after, CLIENT*): the profile applied to the interface after `after` (a
//     result with `result.code` and `profile.name`; kEndCode after the last);
//   kApply, kUnapply(name, id, CLIENT*): a result with `code` and `message` (42 and 44 with the
//     daemon's status and text when refused).
template <class C>
class Attachments : public hxNode::MibProfile<C> {
    using Base = hxNode::MibProfile<C>;

public:
    static constexpr const char* kInterfaceLeaf = "ifName";
    static constexpr bool kDebugChildren = true;
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
    static constexpr unsigned kMethods = hxNode::kGet | hxNode::kPost | hxNode::kDelete;
    // "<entry>=eth1,p" (an interface without an escape) names no entry: the whole table.
    static constexpr bool kUntakenKeyIsNoKey = true;

    struct st_BllData {
        std::string interfaceName;
        std::string profileName;
        uint32_t presenceMask = 0;  // the members a body gave: 1 the interface, 2 the profile
    };

    // The interface, then the profile (41 when a write lacks it).
    static const std::array<hxNode::KeyPart<st_BllData>, 2>& keyParts() {
        static const std::array<hxNode::KeyPart<st_BllData>, 2> parts{
            hxNode::namePart(kInterfaceLeaf, &st_BllData::interfaceName, C::kInterfaceMissingCode),
            hxNode::namePart(C::kKeyName, &st_BllData::profileName, 41)};
        return parts;
    }

    // The leaves its createJson shows: the interface, then the profile.
    static const std::vector<std::string>& shownLeaves() {
        static const std::vector<std::string> names = {kInterfaceLeaf, C::kKeyName};
        return names;
    }

    static hxResult_t createJson(std::string leaf, st_BllData data, bool all, hxNode::Allocator& a,
                                 rapidjson::Value& out) {
        if (all || leaf == kInterfaceLeaf)
            out.AddMember(rapidjson::StringRef(kInterfaceLeaf), hxNode::jsonText(data.interfaceName, a), a);
        if (all || leaf == C::kKeyName)
            out.AddMember(rapidjson::StringRef(C::kKeyName), hxNode::jsonText(data.profileName, a), a);
        return C::result();
    }

    // All applications, one interface's (131 for an unknown one), or one (41 when the profile
    // is not applied to the interface).
    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                             hxNode::Allocator& a) {
        return read<C>(p, all, value, a);
    }
    // The walk of every interface, kept to the URL's interface and profile by name.
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, hxNode::Allocator& a,
                                        request_rec* r) {
        return query<C>(p, all, value, a, r);
    }

    static hxResult_t _getInterfaceId(const std::string& interfaceName, unsigned& id) {
        return Base::interfaceIdOf(interfaceName, id);
    }

    // The profile applied to the interface after `previous` ("" the first); kEndCode at the end.
    static hxResult_t _getNext(unsigned id, const std::string& previous, std::string& next) {
        char* after = const_cast<char*>(previous.c_str());
        hxResult_t res = hxRpcCall(
            C::result(), C::kProgram, C::kClient,
            [&](CLIENT* c) { return C::kNextApplied(static_cast<int>(id), after, c); },
            [](const auto* r) { return static_cast<int>(r->result.code); }, C::kEndCode,
            [&](const auto* r) { next = yrpc::textOfField(r->profile.name); });
        if (res.code == C::kEndCode) {
            res.backendCode = 0;
            return res;
        }
        return Base::traced(res, __func__, __LINE__);
    }

    static hxResult_t _getData(const std::string& interfaceName, const std::string& profileName,
                               st_BllData& data) {
        return appliedEntry<C>(interfaceName, profileName, data);
    }

    static hxResult_t _createNew(const st_BllData& data) { return applyCall(data, 42, C::kApply); }

    static hxResult_t _delete(const std::string& interfaceName, const std::string& profileName) {
        return applyCall(st_BllData{interfaceName, profileName, 0}, 44, C::kUnapply);
    }

private:
    // An application or removal of `data`'s profile on its interface: the interface's id first.
    template <class Stub>
    static hxResult_t applyCall(const st_BllData& data, int failCode, Stub stub) {
        unsigned id = 0;
        hxResult_t res = C::_getInterfaceId(data.interfaceName, id);
        if (res.code != 0) return res;
        char* name = const_cast<char*>(data.profileName.c_str());
        res = hxRpcCallWithText(
            C::result(), C::kProgram, C::kClient, [&](CLIENT* c) { return stub(name, static_cast<int>(id), c); },
            [](const auto* r) { return static_cast<int>(r->code); },
            [](const auto* r) { return yrpc::textOfField(r->message); }, failCode, hxNoCopy);
        return Base::traced(res, __func__, __LINE__);
    }
};

}  // namespace portProfiles
}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
