// The MEPs and the remote MEP database.
#include "dot1agCfmMep.h"

namespace ietf_cfm {
namespace dot1agCfmMep {

namespace {

using Mep = dot1agCfmMepEntry::st_BllData;
using Db = dot1agCfmMepDbEntry::st_BllData;

// The bit is the position of "dot1agCfmMepIfIndex" in leaves() (index 3, counting from 0). If that
// table is reordered, this constant must move with it, or _setMep will misjudge whether the body
// named an interface.
constexpr uint32_t kIfIndexBit = 1u << 3;  // "dot1agCfmMepIfIndex" in the leaf table

// Copies every column of a walked record, with the interface as its name rather than its id. It
// also stores settingOf(m) in data.read, which _setMep later uses both as the MEP to replace and
// as the base of the new setting.
void fill(const MepRecord& m, Mep& data) {
    data.dot1agCfmMdIndex = m.md;
    data.dot1agCfmMaIndex = m.ma;
    data.dot1agCfmMepIdentifier = m.mepId;
    data.dot1agCfmMepIfIndex = m.ifName;
    data.dot1agCfmMepDirection = m.direction;
    data.dot1agCfmMepPrimaryVid = m.primaryVid;
    data.dot1agCfmMepActive = m.active;
    data.dot1agCfmMepCciEnabled = m.cciEnabled;
    data.dot1agCfmMepMacAddress = m.mac;
    data.dot1agCfmMepLowPrDef = m.lowPrDef;
    data.dot1agCfmMepFngAlarmTime = m.fngAlarmTime;
    data.dot1agCfmMepFngResetTime = m.fngResetTime;
    data.dot1agCfmMepHighestPrDefect = m.highestPrDefect;
    data.dot1agCfmMepCcmSequenceErrors = m.ccmSequenceErrors;
    data.dot1agCfmMepCciSentCcms = m.cciSentCcms;
    data.read = settingOf(m);
}

// Copies only the keys and the remote MEP columns. The MEP's own columns and any stored setting
// are not part of a database row.
void fill(const MepRecord& m, Db& data) {
    data.dot1agCfmMdIndex = m.md;
    data.dot1agCfmMaIndex = m.ma;
    data.dot1agCfmMepIdentifier = m.mepId;
    data.dot1agCfmMepDbRMepIdentifier = m.remoteMepId;
    data.dot1agCfmMepDbRMepState = m.rMepState;
    data.dot1agCfmMepDbRMepFailedOkTime = m.failedOkTime;
    data.dot1agCfmMepDbMacAddress = m.dbMac;
    data.dot1agCfmMepDbRdi = m.rdi;
    data.dot1agCfmMepDbPortStatusTlv = m.portStatusTlv;
    data.dot1agCfmMepDbInterfaceStatusTlv = m.interfaceStatusTlv;
}

// Logs the three key values on entry, so a trace shows which MEP each call was asked for.
void traceKey(const char* function, int line, const Mep& d) {
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMaIndex=%d, dot1agCfmMepIdentifier=%d\n",
                  function, line, d.dot1agCfmMdIndex, d.dot1agCfmMaIndex, d.dot1agCfmMepIdentifier);
}

}  // namespace

// ---- MEPs ----------------------------------------------------------------------------------

const std::vector<hxNode::GenAKey<Mep>>& dot1agCfmMepEntry::keys() {
    static const std::vector<hxNode::GenAKey<Mep>> table = {
        {2, &Mep::dot1agCfmMaIndex, 6606, "dot1agCfmMaIndex"},
        {1, &Mep::dot1agCfmMdIndex, 6601, "dot1agCfmMdIndex"},
        {3, &Mep::dot1agCfmMepIdentifier, 6613, "dot1agCfmMepIdentifier"},
    };
    return table;
}

// Only IfIndex, Active and CciEnabled are writable, and these are exactly the values _setMep takes
// from a body. The position of IfIndex here fixes kIfIndexBit.
const std::vector<hxNode::Leaf<Mep>>& dot1agCfmMepEntry::leaves() {
    static const std::vector<hxNode::Leaf<Mep>> table = {
        hxNode::readOnly("dot1agCfmMdIndex", &Mep::dot1agCfmMdIndex),
        hxNode::readOnly("dot1agCfmMaIndex", &Mep::dot1agCfmMaIndex),
        hxNode::readOnly("dot1agCfmMepIdentifier", &Mep::dot1agCfmMepIdentifier),
        hxNode::writable("dot1agCfmMepIfIndex", &Mep::dot1agCfmMepIfIndex),
        hxNode::readOnly("dot1agCfmMepDirection", &Mep::dot1agCfmMepDirection),
        hxNode::readOnly("dot1agCfmMepPrimaryVid", &Mep::dot1agCfmMepPrimaryVid),
        hxNode::writable("dot1agCfmMepActive", &Mep::dot1agCfmMepActive),
        hxNode::writable("dot1agCfmMepCciEnabled", &Mep::dot1agCfmMepCciEnabled),
        hxNode::readOnly("dot1agCfmMepMacAddress", &Mep::dot1agCfmMepMacAddress),
        hxNode::readOnly("dot1agCfmMepLowPrDef", &Mep::dot1agCfmMepLowPrDef),
        hxNode::readOnly("dot1agCfmMepFngAlarmTime", &Mep::dot1agCfmMepFngAlarmTime),
        hxNode::readOnly("dot1agCfmMepFngResetTime", &Mep::dot1agCfmMepFngResetTime),
        hxNode::readOnly("dot1agCfmMepHighestPrDefect", &Mep::dot1agCfmMepHighestPrDefect),
        hxNode::readOnly("dot1agCfmMepCcmSequenceErrors", &Mep::dot1agCfmMepCcmSequenceErrors),
        hxNode::readOnly("dot1agCfmMepCciSentCcms", &Mep::dot1agCfmMepCciSentCcms),
    };
    return table;
}

// Writes of MEPs take turns with every other MEP write of the process, their reads included.
hxResult_t dot1agCfmMepEntry::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    // The guard returned by serialise lives until the return. The generic frame's reads (_find,
    // _checkCreate) and its write therefore all run while it is held, so two requests cannot both
    // read the same MEP and then both replace it.
    auto held = mepWrites().serialise();
    return hxNode::GenA<dot1agCfmMepEntry>::http_POST_PATCH(post, p, r);
}

hxResult_t dot1agCfmMepEntry::http_DELETE(uriParameters p, request_rec* r) {
    // The same guard covers a DELETE from the readList through the last deleteMep.
    auto held = mepWrites().serialise();
    return hxNode::GenA<dot1agCfmMepEntry>::http_DELETE(p, r);
}

// No entry: absent; an entry of another MD is 6604.
hxResult_t dot1agCfmMepEntry::_find(st_BllData& data, bool& found) {
    traceKey(__func__, __LINE__, data);
    found = false;
    // Each missing key gets its own code: MD 6604, MA 6609, MEP id 6612.
    if (data.dot1agCfmMdIndex == 0) return fail(6604, __LINE__);
    if (data.dot1agCfmMaIndex == 0) return fail(6609, __LINE__);
    if (data.dot1agCfmMepIdentifier == 0) return fail(6612, __LINE__);
    std::vector<MepRecord> meps;
    // The walk is filtered by MEP id and MA only, so the MD has to be compared afterwards.
    hxResult_t res = mepWalk(result(), data.dot1agCfmMepIdentifier, data.dot1agCfmMaIndex, meps);
    // An empty walk with code 0 leaves found false, which the frame reads as "absent".
    if (res.code != 0 || meps.empty()) return res;
    // Only the first record is checked. Example: MEP 5 lives in MA 2 of MD 1 and the request names
    // MD 3, so the result is 6604 instead of the entry.
    if (meps[0].md != data.dot1agCfmMdIndex) return fail(6604, __LINE__);
    traceMep(__func__, __LINE__, meps[0]);
    fill(meps[0], data);
    found = true;
    return res;
}

hxResult_t dot1agCfmMepEntry::_getData(st_BllData& data) {
    bool found = false;
    hxResult_t res = _find(data, found);
    // A single-entry GET has no "absent" answer, so a missing MEP is turned into the not-found
    // code 6604.
    if (res.code == 0 && !found) return fail(6604, __LINE__);
    return res;
}

hxResult_t dot1agCfmMepEntry::_getAllData(const st_BllData& filter, std::vector<st_BllData>& entries) {
    traceKey(__func__, __LINE__, filter);
    std::vector<MepRecord> meps;
    hxResult_t res = mepWalk(result(), filter.dot1agCfmMepIdentifier, filter.dot1agCfmMaIndex, meps);
    if (res.code != 0) return res;
    for (const MepRecord& m : meps) {
        st_BllData data;
        // The record starts from the frame's defaults, so members that fill leaves untouched, such
        // as mask, hold what the frame expects.
        _setDefault(data);
        fill(m, data);
        entries.push_back(data);
    }
    return res;
}

// The id must not be a MEP or remote MEP of the MA, and the MA must hold no MEP yet.
hxResult_t dot1agCfmMepEntry::_checkCreate(st_BllData& data) {
    std::vector<MepRecord> meps;
    // MEP id 0 is passed so that every record of the MA comes back, not just the requested id.
    hxResult_t res = mepWalk(result(), 0, data.dot1agCfmMaIndex, meps);
    if (res.code != 0) return res;
    bool maHoldsMep = false;
    for (const MepRecord& m : meps) {
        // Records of another MD or MA are ignored, whatever their ids.
        if (m.md != data.dot1agCfmMdIndex || m.ma != data.dot1agCfmMaIndex) continue;
        // The id may not match a MEP or a remote MEP already present. Example: MA 2 holds MEP 5
        // with remote 7; creating 7 fails here with 6615.
        if (m.mepId == data.dot1agCfmMepIdentifier || m.remoteMepId == data.dot1agCfmMepIdentifier)
            return fail(6615, __LINE__);
        // Any record with a non-zero MEP id marks the MA as taken. Creating 9 in the example above
        // gets past 6615 but ends with 6608.
        maHoldsMep = maHoldsMep || m.mepId != 0;
    }
    if (maHoldsMep) return fail(6608, __LINE__);
    return res;
}

// The interface resolved before anything changes; no delete first.
hxResult_t dot1agCfmMepEntry::_createMep(const st_BllData& data) {
    traceKey(__func__, __LINE__, data);
    // The member order is mepId, ma, ifIndex, remoteMepId, active, cciEnabled, as in settingOf.
    // The interface and remote MEP start at 0, and only the interface is then filled in.
    MepSetting now{data.dot1agCfmMepIdentifier, data.dot1agCfmMaIndex, 0, 0, data.dot1agCfmMepActive,
                   data.dot1agCfmMepCciEnabled};
    // An empty name leaves the id at 0 without an RPC. A failed lookup returns before the daemon
    // is touched.
    hxResult_t res = interfaceIdOf(result(), data.dot1agCfmMepIfIndex, now.ifIndex);
    if (res.code != 0) return res;
    // createMep creates the MEP and then applies activation and CCM switches.
    return createMep(result(), now);
}

// The read MEP's interface id and remote MEP kept unless the body names another interface.
hxResult_t dot1agCfmMepEntry::_setMep(const st_BllData& data) {
    traceKey(__func__, __LINE__, data);
    // The starting point is the setting fill stored when this MEP was read, so its remote MEP and
    // interface id carry over unchanged.
    MepSetting now = data.read;
    now.active = data.dot1agCfmMepActive;
    now.cciEnabled = data.dot1agCfmMepCciEnabled;
    // If the body does not name an interface, the read id stays. If it names an empty one, the id
    // becomes 0.
    if ((data.mask & kIfIndexBit) != 0) {
        hxResult_t res = interfaceIdOf(result(), data.dot1agCfmMepIfIndex, now.ifIndex);
        if (res.code != 0) return res;
    }
    // replaceMep deletes the old MEP and creates the new one, restoring the old MEP if the create
    // is refused.
    return replaceMep(result(), data.read, now);
}

hxResult_t dot1agCfmMepEntry::_deleteMep(const st_BllData& filter) {
    traceKey(__func__, __LINE__, filter);
    std::vector<st_BllData> meps;
    // readList yields every MEP that matches the keys given. Each is deleted by MEP id and MA; the
    // first failure stops the loop, and MEPs already deleted stay deleted.
    hxResult_t res = readList(filter, meps);
    if (res.code != 0) return res;
    for (const st_BllData& m : meps) {
        res = deleteMep(result(), m.dot1agCfmMepIdentifier, m.dot1agCfmMaIndex);
        if (res.code != 0) return res;
    }
    return res;
}

// ---- the remote MEP database -----------------------------------------------------------------

const std::vector<hxNode::GenAKey<Db>>& dot1agCfmMepDbEntry::keys() {
    static const std::vector<hxNode::GenAKey<Db>> table = {
        {1, &Db::dot1agCfmMdIndex, 0, "dot1agCfmMdIndex"},
        {2, &Db::dot1agCfmMaIndex, 0, "dot1agCfmMaIndex"},
        {3, &Db::dot1agCfmMepIdentifier, 0, "dot1agCfmMepIdentifier"},
        {4, &Db::dot1agCfmMepDbRMepIdentifier, 0, "dot1agCfmMepDbRMepIdentifier"},
    };
    return table;
}

// The member of the remote MEP id carries a trailing blank, as clients know it.
const std::vector<hxNode::Leaf<Db>>& dot1agCfmMepDbEntry::leaves() {
    static const std::vector<hxNode::Leaf<Db>> table = {
        hxNode::readOnly("dot1agCfmMdIndex", &Db::dot1agCfmMdIndex),
        hxNode::readOnly("dot1agCfmMaIndex", &Db::dot1agCfmMaIndex),
        hxNode::readOnly("dot1agCfmMepIdentifier", &Db::dot1agCfmMepIdentifier),
        hxNode::readOnly("dot1agCfmMepDbRMepIdentifier ", &Db::dot1agCfmMepDbRMepIdentifier),
        hxNode::readOnly("dot1agCfmMepDbRMepState", &Db::dot1agCfmMepDbRMepState),
        hxNode::readOnly("dot1agCfmMepDbRMepFailedOkTime", &Db::dot1agCfmMepDbRMepFailedOkTime),
        hxNode::readOnly("dot1agCfmMepDbMacAddress", &Db::dot1agCfmMepDbMacAddress),
        hxNode::readOnly("dot1agCfmMepDbRdi", &Db::dot1agCfmMepDbRdi),
        hxNode::readOnly("dot1agCfmMepDbPortStatusTlv", &Db::dot1agCfmMepDbPortStatusTlv),
        hxNode::readOnly("dot1agCfmMepDbInterfaceStatusTlv", &Db::dot1agCfmMepDbInterfaceStatusTlv),
    };
    return table;
}

hxResult_t dot1agCfmMepDbEntry::_getData(st_BllData& data) {
    hxNode::trace(debug(), "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMaIndex=%d, dot1agCfmMepIdentifier=%d, "
                  "dot1agCfmMepDbRMepIdentifier=%d\n", __func__, __LINE__, data.dot1agCfmMdIndex,
                  data.dot1agCfmMaIndex, data.dot1agCfmMepIdentifier, data.dot1agCfmMepDbRMepIdentifier);
    // The codes for missing keys are the same as _find's, plus 6616 for a missing remote MEP id.
    if (data.dot1agCfmMdIndex == 0) return fail(6604, __LINE__);
    if (data.dot1agCfmMaIndex == 0) return fail(6609, __LINE__);
    if (data.dot1agCfmMepIdentifier == 0) return fail(6612, __LINE__);
    if (data.dot1agCfmMepDbRMepIdentifier == 0) return fail(6616, __LINE__);
    std::vector<MepRecord> meps;
    hxResult_t res = mepWalk(result(), data.dot1agCfmMepIdentifier, data.dot1agCfmMaIndex, meps);
    if (res.code != 0) return res;
    // An empty walk and a MEP of another MD both report 6604.
    if (meps.empty() || meps[0].md != data.dot1agCfmMdIndex) return fail(6604, __LINE__);
    // The MEP exists but with a different remote MEP. Example: MEP 5 has remote 7, so asking for
    // remote 8 gives 6617.
    if (meps[0].remoteMepId != data.dot1agCfmMepDbRMepIdentifier) return fail(6617, __LINE__);
    traceMep(__func__, __LINE__, meps[0]);
    fill(meps[0], data);
    return res;
}

hxResult_t dot1agCfmMepDbEntry::_getAllData(const st_BllData& filter, std::vector<st_BllData>& entries) {
    std::vector<MepRecord> meps;
    hxResult_t res = mepWalk(result(), filter.dot1agCfmMepIdentifier, filter.dot1agCfmMaIndex, meps);
    if (res.code != 0) return res;
    for (const MepRecord& m : meps) {
        // A MEP with no remote MEP has no database row. It is left out, so the list can come back
        // empty while MEPs exist.
        if (m.remoteMepId == 0) {
            hxNode::trace(debug(), "%s:%d remoteMepId does not exist\n", __func__, __LINE__);
            continue;
        }
        traceMep(__func__, __LINE__, m);
        st_BllData data;
        _setDefault(data);
        fill(m, data);
        entries.push_back(data);
    }
    return res;
}

}  // namespace dot1agCfmMep
}  // namespace ietf_cfm
