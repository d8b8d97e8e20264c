// msanOnuVlanProfileTable: the leaves of an ONU VLAN profile, its daemon calls and the POST of
// an array of profiles.
#include "msanOnuVlanProfileTable.h"

#include <utility>

#include "onuVlanProfileCalls.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanOnuVlanProfileTable::msanOnuVlanProfileEntry;
using R = Entry::st_BllData;
using hxNode::Leaf;
using onuVlanProfiles::kNestedStatus;
using onuVlanProfiles::kNestedText;
using onuVlanProfiles::kStatus;
using onuVlanProfiles::kText;

namespace {

// The daemon's downstream modes 0 and 1 are 1 and 2.
constexpr hxNode::ValueMap kDsModes[] = {{0, 1}, {1, 2}};

// A refusal for a name the daemon does not hold is 40, naming the profile.
hxResult_t unknownProfile(hxResult_t res) {
    // Only the daemon's no-such-profile status is rewritten, and a result already coded 30 keeps
    // its code. For example, a read refused as 47 with that status becomes 40, with the module
    // name as its detail.
    if (res.backendCode == ONUVLANPROFILE_NO_SUCH_PROFILE && res.code != 30) {
        res.code = 40;
        res.detail = Entry::sHxModuleName;
    }
    return res;
}

// One call answered by a status record (nested in the reply as `result`, or the reply itself).
template <class... Args>
hxResult_t call(Args&&... args) {
    // This forwards to the shared onuVlanProfiles::call with Entry as the entry class, so
    // result(detail) and rpcOnuVlanProfileRoutine come from this class.
    return onuVlanProfiles::call<Entry>(std::forward<Args>(args)...);
}

}  // namespace

const std::vector<Leaf<R>>& Entry::leaves() {
    // The table is built once on first use. The downstream mode is shown as kDsModes maps it: the
    // daemon's 0 is 1 and its 1 is 2.
    static const std::vector<Leaf<R>> table = {
        hxNode::writable(kKeyName, &R::name),
        hxNode::mapped("msanOnuVlanProfileDownstreamMode", &R::dsMode, kDsModes, 21, "", onuVlanProfile_setDsMode),
        hxNode::writable("msanOnuVlanProfileInputTPID", &R::inputTpid, "", setTpid<ONUVLANPROFILE_TPID_INPUT>),
        hxNode::writable("msanOnuVlanProfileOutputTPID", &R::outputTpid, "", setTpid<ONUVLANPROFILE_TPID_OUTPUT>),
        // Read only: a body's member of this name is passed over.
        hxNode::truthValue("msanOnuVlanProfileUsage", &R::usage),
    };
    return table;
}

// ---- reading ------------------------------------------------------------------------------

hxResult_t Entry::onuVlanProfile_getDsMode(st_BllData& d) {
    // The status and text sit nested in the reply's result. A refusal is 47, or 40 when
    // unknownProfile sees that the name is unknown.
    return unknownProfile(call("DS mode", d.name, 47, rpc_onu_vlan_profile_ds_mode_get_1, kNestedStatus, kNestedText,
                               [&](const rpcOnuVlanProfileDsModeResult* r) { d.dsMode = r->dsMode; }));
}

hxResult_t Entry::onuVlanProfile_getIoTpid(st_BllData& d) {
    // One daemon call fills both TPIDs of the record.
    return unknownProfile(call("Input/Output TPID", d.name, 47, rpc_onu_vlan_profile_tpid_get_1, kNestedStatus,
                               kNestedText, [&](const rpcOnuVlanProfileIOTpidResult* r) {
                                   d.inputTpid = r->inputTpid;
                                   d.outputTpid = r->outputTpid;
                               }));
}

// The answer is the code itself: 16 while a service profile names the profile.
hxResult_t Entry::onuVlanProfile_getUsage(st_BllData& d) {
    // This call does not go through unknownProfile, so an unknown name is not turned into 40 here.
    // Usage is true only when the status equals ONUVLANPROFILE_ATTACHED.
    return call("Usage", d.name, 0, rpc_onu_vlan_profile_get_attached_flag_1, kStatus, kText,
                [&](const rpcOnuVlanProfileResult* r) { d.usage = r->code == ONUVLANPROFILE_ATTACHED; });
}

hxResult_t Entry::_getData(const std::string& name, st_BllData& data) {
    data.name = name;
    // The readers run in this order, and the first non-zero result ends the read. So a name the
    // daemon lacks fails at the downstream mode call, and the TPID and usage calls are never made.
    for (auto reader : {onuVlanProfile_getDsMode, onuVlanProfile_getIoTpid, onuVlanProfile_getUsage}) {
        hxResult_t res = reader(data);
        if (res.code != 0) return res;
    }
    return result();
}

hxResult_t Entry::_getNext(const std::string& previous, std::string& next) {
    // allNames supplies the list of names that nextInNames steps through after previous.
    return nextInNames(previous, next, onuVlanProfiles::allNames<Entry>);
}

// ---- writing ------------------------------------------------------------------------------

hxResult_t Entry::onuVlanProfile_setDsMode(const st_BllData& d) {
    // A refused set is 46, or 40 for a name the daemon does not hold.
    return unknownProfile(call(
        "DS mode", d.name, 46,
        [&](char* n, CLIENT* c) { return rpc_onu_vlan_profile_ds_mode_set_1(n, d.dsMode, TRUE, c); }, kStatus, kText,
        hxNoCopy));
}

hxResult_t Entry::onuVlanProfile_setIoTpid(const st_BllData& d, rpcInOutTpid which) {
    // Only the TPID picked by which is sent. setTpid fixes which one per leaf in leaves(), so the
    // input leaf never writes the output value.
    const unsigned tpid = which == ONUVLANPROFILE_TPID_INPUT ? d.inputTpid : d.outputTpid;
    return unknownProfile(call(
        "Input/Output TPID", d.name, 46,
        [&](char* n, CLIENT* c) { return rpc_onu_vlan_profile_tpid_set_1(n, which, tpid, TRUE, c); }, kStatus, kText,
        hxNoCopy));
}

hxResult_t Entry::_createNew(st_BllData& data) {
    // The create does not go through unknownProfile. A name the daemon already holds comes back as
    // 42, with its text.
    return call("", data.name, 42, [](char* n, CLIENT* c) { return rpc_onu_vlan_profile_create_1(n, TRUE, c); },
                kStatus, kText, hxNoCopy);
}

hxResult_t Entry::_delete(const std::string& name) {
    // A refused delete is 44, with the daemon's status and text.
    return call("", name, 44, rpc_onu_vlan_profile_delete_1, kStatus, kText, hxNoCopy);
}

hxResult_t Entry::http_POST_PATCH(bool isPost, uriParameters p, request_rec* r) {
    // A non-empty p[1] is the entry key, and the request takes the common profile path.
    if (!p[1].empty()) return MibProfile::http_POST_PATCH(isPost, p, r);
    if (!isPost) return fail(12, __LINE__);
    return http_POST_multiple(isPost, p, r);
}

hxResult_t Entry::http_POST_multiple(bool, uriParameters, request_rec* r) {
    hxNode::BodyText text;
    bool given = false;
    hxResult_t res = hxNode::readBodyText(sHxModuleName, r, text, given);
    // A request without a body returns the read's result, and nothing is made.
    if (res.code != 0 || !given) return res;
    rapidjson::Value body;
    res = hxNode::parseBodyText(sHxModuleName, text, body);
    if (res.code != 0) return res;
    // A body that is not an array is refused with kMissingKeyCode.
    if (!body.IsArray()) return fail(kMissingKeyCode, __LINE__);
    // One element's profile over the defaults; it must name itself.
    auto read = [](rapidjson::Value& element, st_BllData& data) {
        // The defaults come first, so any member the element leaves out keeps its default.
        _setDefault(data);
        hxResult_t step = parseJson(data, element);
        if (step.code != 0) return step;
        // A name member that is absent or "" is refused. A name longer than kNameMax (64) gets the
        // too-long code.
        if (!bodyGave(data, kKeyName) || data.name.empty()) return fail(kMissingKeyCode, __LINE__);
        if (data.name.size() > kNameMax) return fail(kNameTooLongCode, __LINE__, kNameTooLongDetail);
        return result();
    };
    // Each element is read twice: once by the check and again by the make. Neither pass keeps the
    // record the other built.
    return applyCheckedArray(
        body,
        [&](rapidjson::Value& element) {
            st_BllData data{};
            return read(element, data);
        },
        [&](rapidjson::Value& element) {
            st_BllData data{};
            hxResult_t step = read(element, data);
            // _setValues runs only after the create succeeds. The first non-zero step is this
            // element's result.
            if (step.code == 0) step = _createNew(data);
            if (step.code == 0) step = _setValues(data);
            return step;
        });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
