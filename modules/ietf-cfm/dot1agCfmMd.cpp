// The next free MD index and the MD list.
#include "dot1agCfmMd.h"

#include "cfm.h"
#include "hxRpcCall.h"

namespace ietf_cfm {
namespace dot1agCfmMd {

namespace {

using Entry = dot1agCfmMdEntry::st_BllData;

// Turns the reply's result field into the int status that hxRpcCall checks.
auto cfmStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

// The daemon's domains (the reply's valid entries, at most the one it holds).
hxResult_t readMds(hxResult_t result, int index, std::vector<MdConfigurationS>& mds, int failCode) {
    // Index 0 asks for every domain. The caller chooses the failure code, and assign replaces the
    // vector's contents.
    return hxRpcCall(std::move(result), CFM_PROG, rpcCfmClient,
                     [&](CLIENT* c) { return rpc_cfm_get_md_configuration_1(index, c); }, cfmStatus, failCode,
                     [&](const rpcMdConfigurationS* reply) {
                         const size_t n = yrpc::entriesInVector(reply->config.count, reply->config.mds);
                         mds.assign(reply->config.mds, reply->config.mds + n);
                     });
}

// The next free MA index over every MEG of the daemon; a refusal leaves 1 free.
hxResult_t nextMaIndex(hxResult_t result, int& next) {
    // Collects the MA index of every MEG in every domain. Each domain therefore gets the same next
    // MA index.
    std::vector<unsigned> taken;
    bool refused = false;
    hxResult_t res = hxRpcCall(std::move(result), CFM_PROG, rpcCfmClient,
                               [&](CLIENT* c) { return rpc_cfm_get_meg_configuration_1(0, c); }, cfmStatus, 0,
                               [&](const rpcMegConfigurationS* reply) {
                                   // A non-OK result is noted here and is not treated as a call
                                   // failure (failure code 0). next then falls back to 1.
                                   refused = reply->result != CFM_OK;
                                   const size_t n = yrpc::entriesInVector(reply->config.count, reply->config.megs);
                                   for (size_t i = 0; i < n; ++i) taken.push_back(reply->config.megs[i].maIndex);
                               });
    if (res.code != 0) return res;
    next = refused ? 1 : nextFreeIndex(taken);
    return res;
}

// Only the index, name and level are filled. The format keeps its default.
void fromDaemon(const MdConfigurationS& md, Entry& data) {
    data.dot1agCfmMdIndex = static_cast<int>(md.mdIndex);
    const std::string name = yrpc::textOfField(md.mdName);
    std::fill(std::begin(data.dot1agCfmMdName), std::end(data.dot1agCfmMdName), '\0');
    // Zero-filling first and copying one less than the buffer size keeps the name NUL-terminated.
    // A longer daemon name is cut off.
    name.copy(data.dot1agCfmMdName, sizeof data.dot1agCfmMdName - 1);
    data.dot1agCfmMdMdLevel = md.mdLevel;
}

void traceEntry(const char* function, int line, const Entry& data) {
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMdName=%s, dot1agCfmMdMdLevel=%u, "
                  "dot1agCfmMdMaNextIndex=%d\n", function, line, data.dot1agCfmMdIndex, data.dot1agCfmMdName,
                  data.dot1agCfmMdMdLevel, data.dot1agCfmMdMaNextIndex);
}

void traceWrite(const char* function, int line, const Entry& data) {
    hxNode::trace(debugSwitch(), "%s:%d data.dot1agCfmMdIndex=%d, data.dot1agCfmMdName=%s, dot1agCfmMdMdLevel=%d\n",
                  function, line, data.dot1agCfmMdIndex, data.dot1agCfmMdName,
                  static_cast<int>(data.dot1agCfmMdMdLevel));
}

}  // namespace

// ---- next free MD index ------------------------------------------------------------------

const std::vector<hxNode::Leaf<dot1agCfmMd__::st_BllData>>& dot1agCfmMd__::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("dot1agCfmMdTableNextIndex", &st_BllData::dot1agCfmMdTableNextIndex),
    };
    return table;
}

// Reads every domain (index 0) and lets nextFreeIndex choose from their MD indices. A non-zero
// daemon result reports 1 instead.
hxResult_t dot1agCfmMd__::_getData(st_BllData& data) {
    std::vector<unsigned> taken;
    int status = 0;
    hxResult_t res = hxRpcCall(result(), CFM_PROG, rpcCfmClient,
                               [&](CLIENT* c) { return rpc_cfm_get_md_configuration_1(0, c); }, cfmStatus, 0,
                               [&](const rpcMdConfigurationS* reply) {
                                   status = reply->result;
                                   const size_t n = yrpc::entriesInVector(reply->config.count, reply->config.mds);
                                   for (size_t i = 0; i < n; ++i) taken.push_back(reply->config.mds[i].mdIndex);
                               });
    if (res.code != 0) return res;
    // Traces the daemon's raw result, which decides whether the index comes from nextFreeIndex or
    // is 1.
    hxNode::trace(debug(), "%s:%d info->result=%d\n", __func__, __LINE__, status);
    data.dot1agCfmMdTableNextIndex = status != 0 ? 1 : nextFreeIndex(taken);
    return res;
}

// ---- the MD list ---------------------------------------------------------------------------

const std::vector<hxNode::GenAKey<dot1agCfmMdEntry::st_BllData>>& dot1agCfmMdEntry::keys() {
    static const std::vector<hxNode::GenAKey<st_BllData>> table = {
        {1, &st_BllData::dot1agCfmMdIndex, 6601, "dot1agCfmMdIndex"},
    };
    return table;
}

const std::vector<hxNode::Leaf<dot1agCfmMdEntry::st_BllData>>& dot1agCfmMdEntry::leaves() {
    static const std::vector<hxNode::Leaf<st_BllData>> table = {
        hxNode::readOnly("dot1agCfmMdIndex", &st_BllData::dot1agCfmMdIndex),
        hxNode::readOnly("dot1agCfmMdFormat", &st_BllData::dot1agCfmMdFormat),
        hxNode::fixedText<&st_BllData::dot1agCfmMdName>("dot1agCfmMdName"),
        hxNode::writable("dot1agCfmMdMdLevel", &st_BllData::dot1agCfmMdMdLevel).within(0, INT_MAX, 32),
        hxNode::readOnly("dot1agCfmMdMaNextIndex", &st_BllData::dot1agCfmMdMaNextIndex),
    };
    return table;
}

hxResult_t dot1agCfmMdEntry::_getData(st_BllData& data) {
    hxNode::trace(debug(), "%s:%d dot1agCfmMdIndex=%d\n", __func__, __LINE__, data.dot1agCfmMdIndex);
    // Index 0 names no domain and gets 6604 before any daemon call.
    if (data.dot1agCfmMdIndex == 0) return fail(6604, __LINE__);
    std::vector<MdConfigurationS> mds;
    hxResult_t res = readMds(result(), data.dot1agCfmMdIndex, mds, 6600);
    if (res.code != 0) return res;
    // No entry, or another domain's: the daemon does not hold this one.
    if (mds.empty() || mds[0].mdIndex != static_cast<unsigned>(data.dot1agCfmMdIndex)) return fail(6604, __LINE__);
    fromDaemon(mds[0], data);
    // Costs a second RPC over every MEG on each read. A failure there fails the whole read, even
    // though the domain was found.
    res = nextMaIndex(result(), data.dot1agCfmMdMaNextIndex);
    if (res.code != 0) return res;
    traceEntry(__func__, __LINE__, data);
    return res;
}

// The filter is ignored. Every domain the daemon returns is listed.
hxResult_t dot1agCfmMdEntry::_getAllData(const st_BllData&, std::vector<st_BllData>& entries) {
    std::vector<MdConfigurationS> mds;
    hxResult_t res = readMds(result(), 0, mds, 6600);
    if (res.code != 0) return res;
    for (const MdConfigurationS& md : mds) {
        // Entries with index 0 are skipped.
        if (md.mdIndex == 0) continue;
        st_BllData data;
        _setDefault(data);
        fromDaemon(md, data);
        // One MEG read runs per domain. A failure returns at once, with the entries gathered so
        // far left in the vector.
        res = nextMaIndex(result(), data.dot1agCfmMdMaNextIndex);
        if (res.code != 0) return res;
        traceEntry(__func__, __LINE__, data);
        entries.push_back(data);
    }
    return res;
}

hxResult_t dot1agCfmMdEntry::_createMd(const st_BllData& data) {
    traceWrite(__func__, __LINE__, data);
    return hxRpcCall(result(), CFM_PROG, rpcCfmClient,
                     [&](CLIENT* c) {
                         // The failure code is 6600. The same call serves both create and _setMd's
                         // change.
                         return rpc_cfm_create_md_1(data.dot1agCfmMdIndex, const_cast<char*>(data.dot1agCfmMdName),
                                                    static_cast<int>(data.dot1agCfmMdMdLevel), c);
                     },
                     hxReplyIsStatus, 6600, hxNoCopy);
}

// The daemon's create changes the domain it holds: the merged values in one call, so a
// refused change leaves the domain as it was.
hxResult_t dot1agCfmMdEntry::_setMd(const st_BllData& data) {
    traceWrite(__func__, __LINE__, data);
    return _createMd(data);
}

// MD index 0: every listed domain; else that one, which must be listed (6602).
hxResult_t dot1agCfmMdEntry::_deleteMd(const st_BllData& data) {
    traceWrite(__func__, __LINE__, data);
    // The list is read with a default (all-domains) filter, not with data. The MD index match is
    // done in the loop below.
    st_BllData all;
    _setDefault(all);
    std::vector<st_BllData> listed;
    hxResult_t res = readList(all, listed);
    if (res.code != 0) return res;
    bool found = false;
    for (const st_BllData& md : listed) {
        if (data.dot1agCfmMdIndex != 0 && md.dot1agCfmMdIndex != data.dot1agCfmMdIndex) continue;
        found = true;
        res = hxRpcCall(result(), CFM_PROG, rpcCfmClient,
                        [&](CLIENT* c) { return rpc_cfm_delete_md_1(md.dot1agCfmMdIndex, c); }, hxReplyIsStatus,
                        6600, hxNoCopy);
        // The first failing delete stops the loop. Domains already deleted stay deleted.
        if (res.code != 0) return res;
    }
    // This also happens when the index is 0 and the daemon lists no domain at all.
    if (!found) return fail(6602, __LINE__);
    return res;
}

}  // namespace dot1agCfmMd
}  // namespace ietf_cfm
