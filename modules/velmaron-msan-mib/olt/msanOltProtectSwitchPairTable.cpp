// msanOltProtectSwitchPairTable: the pairs as the OLT manager lists them, and their creation,
// change, application, switchover and removal.
#include "msanOltProtectSwitchPairTable.h"

#include <functional>

#include "hxBll.h"
#include "hxJson.h"
#include "hxRpcCall.h"
#include "hxYang.h"
#include "interface.h"
#include "oltManager.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Entry = msanOltProtectSwitchPairTable::msanOltProtectSwitchPairEntry;
using R = Entry::st_BllData;

namespace {

// These member names are shared by the member table, createJson, setPair and the POST and PATCH
// handler, so renaming one means renaming it in each.
const char* const kPrimaryIfName = "msanOltProtectSwitchPairPrimaryIfName";
const char* const kSecondaryIfName = "msanOltProtectSwitchPairSecondaryIfName";
const char* const kSwitchOver = "msanOltProtectSwitchPairSwitchOver";

// The configuration members of a change (rpcOltProtectionSwitchingCfg's mask).
constexpr unsigned kCfgPrimaryInterface = 0x1;
// The set-mask bits setPair uses; bit 0x2 is not set by any member.
constexpr unsigned kCfgSecondaryInterface = 0x4;
constexpr unsigned kCfgSecondaryAddress = 0x8;
// The secondary address that stands for the primary's.
constexpr unsigned kSameAsPrimary = 0xFFFFFFFFu;
// The switchover member's value that asks for none (the MIB's false, which GET shows).
constexpr int kNoSwitchOver = 2;

// The OLT manager's active side as the MIB's number: primary 1, secondary 2, none 3.
constexpr hxNode::ValueMap kActiveSides[] = {
    {OLT_PS_ACTIVE_NONE, 3}, {OLT_PS_ACTIVE_PRIMARY, 1}, {OLT_PS_ACTIVE_SECONDARY, 2}};

// The OLT manager's refusal of a create, change or apply as a code.
int pairCode(int status) {
    // Each known refusal gets its own code from 700 to 710; any other status falls to 46.
    switch (status) {
    case OLT_PS_PRIMARY_IN_OTHER_PAIR:
        return 700;
    case OLT_PS_CONFIG_INCOMPLETE:
        return 701;
    case OLT_PS_INVALID_IP:
        return 702;
    case OLT_PS_IP_NOT_CONFIGURED:
        return 703;
    case OLT_PS_MAX_PAIRS:
        return 704;
    case OLT_PS_NO_SUCH_PAIR:
        return 705;
    case OLT_PS_INTERFACE_IN_OTHER_PAIR:
        return 706;
    case OLT_PS_ALREADY_APPLIED:
        return 708;
    case OLT_PS_INTERFACE_NOT_CONFIGURED:
        return 709;
    case OLT_PS_SAME_INTERFACES:
        return 710;
    default:
        return 46;
    }
}

// An address as dotted text; no address (0) as the empty text.
std::string dotted(unsigned address) {
    // The empty text is returned for 0 without calling the converter.
    std::string text;
    if (address != 0) yang::ipv4_unsignedToString(address, text);
    return text;
}

void showPrimaryAddress(const R& d, rapidjson::Value& v, Allocator& a) { v = hxNode::jsonText(dotted(d.cfg.primaryIp), a); }

// The sentinel shows the primary's address in its place; 0 shows as the empty text.
void showSecondaryAddress(const R& d, rapidjson::Value& v, Allocator& a) {
    std::string text;
    if (d.cfg.secondaryIp == kSameAsPrimary)
        yang::ipv4_unsignedToString(d.cfg.primaryIp, text);
    else
        text = dotted(d.cfg.secondaryIp);
    v = hxNode::jsonText(text, a);
}
// A dotted IPv4 literal, or "" for none.
bool readSecondaryAddress(R& d, const std::string& text) {
    // Empty text stores 0; text that does not convert returns false and the leaf reports 702.
    unsigned address = 0;
    if (!text.empty() && yang::ipv4_stringToUnsigned(text, address) != 0) return false;
    d.cfg.secondaryIp = address;
    return true;
}

// The pair type is always shown as 1.
void showOne(const R&, rapidjson::Value& v, Allocator&) { v.SetInt(1); }
// A request, never read back.
void showNoSwitchOver(const R&, rapidjson::Value& v, Allocator&) { v.SetInt(kNoSwitchOver); }

std::vector<Leaf<R>> memberTable() {
    // Computed for GET, but made writable with its own parser so a body can set the secondary
    // address.
    Leaf<R> secondaryAddress = hxNode::computed("msanOltProtectSwitchPairSecondaryIpAddress", showSecondaryAddress);
    secondaryAddress.writable = true;
    secondaryAddress.fromText = readSecondaryAddress;
    secondaryAddress.badValueCode = 702;
    // Stored from the body but shown as 2 by its render, since a switchover is never read back.
    Leaf<R> switchOver = hxNode::writable(kSwitchOver, &R::switchOver);
    switchOver.render = showNoSwitchOver;
    return {
        hxNode::writable("msanOltProtectSwitchPairName", &R::name),
        hxNode::writable(kPrimaryIfName, &R::primaryIfName),
        hxNode::computed("msanOltProtectSwitchPairPrimaryIpAddress", showPrimaryAddress),
        hxNode::writable(kSecondaryIfName, &R::secondaryIfName),
        secondaryAddress,
        hxNode::computed("msanOltProtectSwitchPairType", showOne),
        hxNode::mapped("msanOltProtectSwitchPairActive", &R::active, kActiveSides),
        hxNode::truthValue("msanOltProtectSwitchPairStatus", &R::status),
        switchOver,
    };
}

// The pairs of the list: the records before the first without a name, at most its 32.
template <class Visit>
void eachPair(const rpcOltProtectionSwitching& list, Visit visit) {
    // Stops at the first record without a name, or as soon as visit returns false.
    for (const rpcOltProtectionSwitchingStatus& s : list.pairs) {
        if (s.name[0] == '\0') return;
        R pair;
        pair.name = yrpc::textOfField(s.name);
        pair.cfg = s.config;
        pair.active = s.active;
        // Any nonzero status is shown as 1.
        pair.status = s.status ? 1 : 0;
        if (!visit(pair)) return;
    }
}

hxResult_t readPairs(hxResult_t result, const std::function<bool(const R&)>& visit) {
    // A refused or failed list read answers 160; the visitor runs inside the reply's handling.
    return oltManagerCall(
        std::move(result), Entry::rpcOltmanagerRoutine, [](CLIENT* c) { return rpcoltpsreadpairsdata_1(c); }, 160,
        [&](const rpcOltProtectionSwitching* reply) { eachPair(*reply, visit); });
}

// A pair's interface id as its name; no interface (0) as the empty text.
hxResult_t interfaceName(unsigned id, std::string& name) {
    // Cleared first, so id 0 gives the empty name with a success and no call.
    name.clear();
    if (id == 0) return hxResult(Entry::sHxModuleName);
    return Entry::_getInterfaceName(id, name);
}

}  // namespace

hxResult_t msanOltProtectSwitchPairTable::msanOltProtectSwitchPairTable_(uriParameters p, request_rec* r) {
    return Entry::listLevel(p, r);
}

const std::vector<Leaf<R>>& Entry::leaves() {
    static const std::vector<Leaf<R>> table = memberTable();
    return table;
}

CLIENT* Entry::rpcOltmanagerRoutine() { return programClient<OLT_PROG>(); }

CLIENT* Entry::rpcInterfaceRoutine() { return programClient<INTERFACE_PROG>(); }

hxResult_t Entry::_getDataAll(std::vector<st_BllData>& pairs) {
    // Every pair of the list is collected, in the list's order.
    return readPairs(result(), [&](const R& pair) {
        pairs.push_back(pair);
        return true;
    });
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    bool found = false;
    // The visitor stops the walk at the first pair with the name.
    hxResult_t res = readPairs(result(), [&](const R& pair) {
        if (pair.name != name) return true;
        data = pair;
        found = true;
        return false;
    });
    if (res.code != 0) return res;
    // A successful read without the name gives kNotFoundCode, which the PATCH path turns into 705.
    if (!found) return fail(kNotFoundCode, __LINE__);
    return res;
}

hxResult_t Entry::_getInterfaceId(const std::string& text, unsigned& id) {
    // A name the interface program does not know answers 131.
    return hxBll::interfaces::idOfName(result(), rpcInterfaceRoutine, text, id, 131);
}

hxResult_t Entry::_getInterfaceName(unsigned id, std::string& text) {
    // The reply's name field is copied as text; a refused or failed call answers 131.
    return hxRpcCall(
        result(), INTERFACE_PROG, rpcInterfaceRoutine, [&](CLIENT* c) { return rpc_interface_name_get_1(id, c); },
        hxReplyCode, 131, [&](const rpcIfcResultName* reply) { text = yrpc::textOfField(reply->name); });
}

hxResult_t Entry::createJson(std::string member, st_BllData data, bool all, Allocator& a, rapidjson::Value& out) {
    const struct {
        const char* leaf;
        unsigned id;
        std::string& name;
    } sides[] = {{kPrimaryIfName, data.cfg.primaryInterface, data.primaryIfName},
                 {kSecondaryIfName, data.cfg.secondaryInterface, data.secondaryIfName}};
    // Only the interface names the output needs are resolved: a request for the pair name alone
    // makes no call, and a full entry resolves both sides.
    for (const auto& side : sides) {
        if (!all && member != side.leaf) continue;
        hxResult_t res = interfaceName(side.id, side.name);
        if (res.code != 0) {
            // The detail names the member whose interface could not be named.
            res.detail = side.leaf;
            return res;
        }
    }
    return Mib<Entry>::createJson(member, data, all, a, out);
}

hxResult_t Entry::_create(const std::string& name) {
    // A failed call answers 46.
    hxResult_t res = oltManagerCall(result(), rpcOltmanagerRoutine, [&](CLIENT* c) {
        return rpcoltpscreatepair_1(const_cast<char*>(name.c_str()), c);
    }, 46);
    // A refusal's status replaces the code, for example OLT_PS_MAX_PAIRS gives 704.
    if (res.backendCode != 0) res.code = pairCode(res.backendCode);
    return res;
}

hxResult_t Entry::_delete(const std::string& name) {
    // A name over kMaxNameLength fails with 27 before the OLT manager is called.
    if (name.size() > kMaxNameLength) return fail(27, __LINE__, kKeyName);
    return oltManagerCall(result(), rpcOltmanagerRoutine, [&](CLIENT* c) {
        return rpcoltpsdeletepair_1(const_cast<char*>(name.c_str()), c);
    }, 162);
}

namespace {

// The set step; `applyRefused` tells a refused application from the other failures.
hxResult_t setPair(const R& d, bool& applyRefused) {
    // Cleared first so that a caller always reads the outcome of this run.
    applyRefused = false;
    char* name = const_cast<char*>(d.name.c_str());
    // The switchover path returns before any change or application is sent.
    if (Entry::bodyGave(d, kSwitchOver)) {
        // Only the switchover, whatever else the body gave; its "none" sends nothing.
        if (d.switchOver == kNoSwitchOver) return Entry::result();
        return oltManagerCall(Entry::result(), Entry::rpcOltmanagerRoutine,
                              [&](CLIENT* c) { return rpcoltpspairswitchoverforce_1(name, c); }, 711);
    }
    // Zeroed, so members the body did not give go with their mask bits clear.
    rpcOltProtectionSwitchingCfg cfg{};
    if (Entry::bodyGave(d, kPrimaryIfName)) {
        cfg.primaryInterface = d.cfg.primaryInterface;
        cfg.mask |= kCfgPrimaryInterface;
    }
    if (Entry::bodyGave(d, kSecondaryIfName)) {
        cfg.secondaryInterface = d.cfg.secondaryInterface;
        cfg.mask |= kCfgSecondaryInterface;
    }
    if (Entry::bodyGave(d, "msanOltProtectSwitchPairSecondaryIpAddress")) {
        cfg.secondaryIp = d.cfg.secondaryIp;
        cfg.mask |= kCfgSecondaryAddress;
    }
    // A refusal is mapped through pairCode; a failed call keeps 46.
    hxResult_t res = oltManagerCall(Entry::result(), Entry::rpcOltmanagerRoutine,
                                    [&](CLIENT* c) { return rpcoltpsmodifypair_1(name, cfg, c); }, 46);
    if (res.backendCode != 0) res.code = pairCode(res.backendCode);
    // The configuration is applied only after the change is taken.
    if (res.code != 0) return res;
    res = oltManagerCall(Entry::result(), Entry::rpcOltmanagerRoutine,
                         [&](CLIENT* c) { return rpcoltpsapplypaircfg_1(name, c); }, 46);
    // Only an apply the OLT manager refuses marks applyRefused; a failed call leaves it false.
    if (res.backendCode != 0) {
        res.code = pairCode(res.backendCode);
        applyRefused = true;
    }
    return res;
}

}  // namespace

// The flag is dropped here, so no pair is removed on this path.
hxResult_t Entry::_set(const st_BllData& data) {
    bool applyRefused = false;
    return setPair(data, applyRefused);
}

hxResult_t Entry::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    // A request without a pair name answers 14.
    if (p[1].empty()) return fail(14, __LINE__);
    const std::string key = p[1];
    // The list returns at most 20 characters: a longer name could never be found again.
    if (key.size() > kMaxNameLength) return fail(27, __LINE__, kKeyName);
    hxResult_t res = result();
    // A PATCH needs the pair to exist: an unknown name answers 705 and nothing is sent.
    if (!post) {
        st_BllData current;
        res = _getData(key, current);
        if (res.code == kNotFoundCode) return fail(705, __LINE__);
        if (res.code != 0) return res;
    }
    st_BllData data;
    // Defaults are set before the body is parsed, so members the body leaves out keep them.
    _setDefault(data);
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    // Without a body no member is marked as given, so setPair sends an empty change and then the
    // apply.
    if (given) {
        res = parseJson(data, body);
        if (res.code != 0) return res;
        hxNode::Key url;
        url.text = key;
        // A pair name in the body must match the URL's.
        res = refuseOtherBodyKey(url, data);
        if (res.code != 0) return res;
    }
    // The URL's name is set after parsing, so it is the name every later call uses.
    data.name = key;
    const struct {
        const char* leaf;
        const std::string& text;
        unsigned& id;
    } sides[] = {{kPrimaryIfName, data.primaryIfName, data.cfg.primaryInterface},
                 {kSecondaryIfName, data.secondaryIfName, data.cfg.secondaryInterface}};
    // Interface names are turned into ids before any pair is created, so an unknown interface
    // fails with no pair made.
    for (const auto& side : sides) {
        if (!Entry::bodyGave(data, side.leaf)) continue;
        res = _getInterfaceId(side.text, side.id);
        if (res.code != 0) {
            res.detail = side.leaf;
            return res;
        }
    }
    // Only a POST creates; a PATCH goes straight to the set.
    if (post) {
        res = _create(key);
        if (res.code != 0) return res;
    }
    bool applyRefused = false;
    res = setPair(data, applyRefused);
    // Only a POST whose apply was refused deletes the new pair; the result stays the set's.
    if (post && applyRefused) {
        // A pair whose configuration the OLT manager does not take is not left behind.
        hxResult_t removed = _delete(key);
        // A failed removal is only traced and does not change the answer.
        if (removed.code != 0)
            hxNode::trace(debug(), "%s:%d pair %s not deleted: %d\n", __func__, __LINE__, key.c_str(), removed.code);
    }
    if (res.code != 0) hxNode::traceFailure(debug(), __func__, __LINE__);
    return res;
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    // A URL key deletes that pair; a body, if any, may only repeat its name.
    if (!p[1].empty()) {
        // The URL's pair; a body may only repeat its name.
        hxNode::Key key;
        key.text = p[1];
        hxResult_t res = refuseOtherDeleteBodyKey(key, r);
        if (res.code != 0) return res;
        return _delete(p[1]);
    }
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    // {"msanOltProtectSwitchPairEntry": {"msanOltProtectSwitchPairName": "<name>"}}; what it
    // lacks, or holds of another type, is named.
    if (!given || !body.IsObject()) return fail(21, __LINE__);
    rapidjson::Value* entry = nullptr;
    // An answer of 2 gives 21 naming the member; an answer of 1 returns the result the check
    // filled.
    int answer = hxJson::checkRead_Object(kEntryName, body, entry, res, "");
    if (answer == 2) return fail(21, __LINE__, kEntryName);
    if (answer == 1) return res;
    std::string name;
    answer = hxJson::checkRead_String(kKeyName, *entry, name, res, "");
    if (answer == 2) return fail(21, __LINE__, kKeyName);
    if (answer == 1) return res;
    // The body's name goes through _delete's own length check before the call.
    return _delete(name);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
