// The MEP ids of an MA, derived from the daemon's MEPs.
#include "dot1agCfmMa.h"

namespace ietf_cfm {
namespace dot1agCfmMa {

namespace {

using Row = dot1agCfmMaMepListEntry::st_BllData;

void traceKey(const char* function, int line, const Row& k) {
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMaIndex=%d, dot1agCfmMaMepListIdentifier=%d\n",
                  function, line, k.dot1agCfmMdIndex, k.dot1agCfmMaIndex, k.dot1agCfmMaMepListIdentifier);
}

// Which of a MEP's two entries (its own id, its remote MEP's) a key takes.
void entriesOf(const MepRecord& m, const Row& k, bool& own, bool& remote) {
    const int md = k.dot1agCfmMdIndex, ma = k.dot1agCfmMaIndex, id = k.dot1agCfmMaMepListIdentifier;
    if (md == 0) {
        own = m.md != 0 && m.ma != 0 && m.mepId != 0;
        remote = m.md != 0 && m.ma != 0 && m.remoteMepId != 0;
    } else if (ma == 0) {
        own = m.md == md;
        remote = own && m.remoteMepId != 0;
    } else if (id == 0) {
        own = m.md == md && m.ma == ma;
        remote = own && m.remoteMepId != 0;
    } else {
        own = m.md == md && m.ma == ma && m.mepId == id;
        remote = m.md == md && m.ma == ma && m.remoteMepId == id;
    }
}

}  // namespace

const std::vector<hxNode::GenAKey<Row>>& dot1agCfmMaMepListEntry::keys() {
    static const std::vector<hxNode::GenAKey<Row>> table = {
        {2, &Row::dot1agCfmMaIndex, 6606, "dot1agCfmMaIndex"},
        {1, &Row::dot1agCfmMdIndex, 6601, "dot1agCfmMdIndex"},
        {3, &Row::dot1agCfmMaMepListIdentifier, 6610, "dot1agCfmMaMepListIdentifier"},
    };
    return table;
}

const std::vector<hxNode::Leaf<Row>>& dot1agCfmMaMepListEntry::leaves() {
    static const std::vector<hxNode::Leaf<Row>> table = {
        hxNode::readOnly("dot1agCfmMdIndex", &Row::dot1agCfmMdIndex),
        hxNode::readOnly("dot1agCfmMaIndex", &Row::dot1agCfmMaIndex),
        hxNode::readOnly("dot1agCfmMaMepListIdentifier", &Row::dot1agCfmMaMepListIdentifier),
    };
    return table;
}

hxResult_t dot1agCfmMaMepListEntry::http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
    auto held = mepWrites().serialise();
    return hxNode::GenA<dot1agCfmMaMepListEntry>::http_POST_PATCH(post, p, r);
}

hxResult_t dot1agCfmMaMepListEntry::http_DELETE(uriParameters p, request_rec* r) {
    auto held = mepWrites().serialise();
    return hxNode::GenA<dot1agCfmMaMepListEntry>::http_DELETE(p, r);
}

// Each MEP of the walk gives its own entry, then its remote MEP's, as the key takes them.
hxResult_t dot1agCfmMaMepListEntry::_getAllData(const st_BllData& key, std::vector<st_BllData>& rows) {
    traceKey(__func__, __LINE__, key);
    std::vector<MepRecord> meps;
    hxResult_t res = mepWalk(result(), 0, key.dot1agCfmMaIndex, meps);
    if (res.code != 0) return res;
    for (const MepRecord& m : meps) {
        bool own = false, remote = false;
        entriesOf(m, key, own, remote);
        for (int id : {own ? m.mepId : -1, remote ? m.remoteMepId : -1}) {
            if (id < 0) continue;
            st_BllData row;
            _setDefault(row);
            row.dot1agCfmMdIndex = m.md;
            row.dot1agCfmMaIndex = m.ma;
            row.dot1agCfmMaMepListIdentifier = id;
            row.mep = m;
            traceMep(__func__, __LINE__, m);
            rows.push_back(row);
        }
    }
    return res;
}

// Whether the id is already a MEP or remote MEP of the MA.
hxResult_t dot1agCfmMaMepListEntry::_getMep(st_BllData& data, bool& found) {
    traceKey(__func__, __LINE__, data);
    found = false;
    if (data.dot1agCfmMdIndex == 0) return fail(6604, __LINE__);
    if (data.dot1agCfmMaIndex == 0) return fail(6609, __LINE__);
    std::vector<MepRecord> meps;
    hxResult_t res = mepWalk(result(), 0, data.dot1agCfmMaIndex, meps);
    if (res.code != 0) return res;
    for (const MepRecord& m : meps) {
        if (m.md != data.dot1agCfmMdIndex || m.ma != data.dot1agCfmMaIndex) continue;
        if (m.mepId == data.dot1agCfmMaMepListIdentifier || m.remoteMepId == data.dot1agCfmMaMepListIdentifier) {
            data.mep = m;
            found = true;
            break;
        }
    }
    return res;
}

// The MA's first MEP in the daemon's order; an MA without MEP is 6607.
hxResult_t dot1agCfmMaMepListEntry::_getMa(st_BllData& data) {
    std::vector<MepRecord> meps;
    hxResult_t res = mepWalk(result(), 0, data.dot1agCfmMaIndex, meps);
    if (res.code != 0) return res;
    for (const MepRecord& m : meps) {
        if (m.md != data.dot1agCfmMdIndex || m.ma != data.dot1agCfmMaIndex) continue;
        traceMep(__func__, __LINE__, m);
        data.mep = m;
        return res;
    }
    return fail(6607, __LINE__);
}

// The first MEP again with the id as its remote MEP, on its interface, with its switches.
hxResult_t dot1agCfmMaMepListEntry::_createMa(const st_BllData& data) {
    traceKey(__func__, __LINE__, data);
    const MepSetting old = settingOf(data.mep);
    MepSetting now = old;
    now.remoteMepId = data.dot1agCfmMaMepListIdentifier;
    return replaceMep(result(), old, now);
}

// Each MEP named once, deleted; those that carried the id only as remote MEP created again
// without it. Every re-creation is tried, the first failure answered.
hxResult_t dot1agCfmMaMepListEntry::_deleteMa(const st_BllData& key) {
    traceKey(__func__, __LINE__, key);
    std::vector<st_BllData> rows;
    hxResult_t res = readList(key, rows);
    if (res.code != 0) return res;
    std::vector<MepRecord> meps;
    for (const st_BllData& row : rows) {
        bool seen = false;
        for (const MepRecord& m : meps) seen = seen || (m.mepId == row.mep.mepId && m.ma == row.mep.ma);
        if (!seen) meps.push_back(row.mep);
    }
    for (const MepRecord& m : meps) {
        res = deleteMep(result(), m.mepId, m.ma);
        if (res.code != 0) return res;
    }
    const int id = key.dot1agCfmMaMepListIdentifier;
    hxResult_t first = result();
    for (const MepRecord& m : meps) {
        if (id == 0 || m.mepId == id || m.remoteMepId != id) continue;
        MepSetting again = settingOf(m);
        again.remoteMepId = 0;
        res = createMep(result(), again);
        if (res.code != 0 && first.code == 0) first = res;
    }
    return first;
}

}  // namespace dot1agCfmMa
}  // namespace ietf_cfm
