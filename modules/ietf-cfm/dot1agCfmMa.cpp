// What the two MA views share: reading the daemon's MEGs and writing them.
#include "dot1agCfmMa.h"

#include "cfm.h"
#include "hxRpcCall.h"

namespace ietf_cfm {
namespace dot1agCfmMa {

namespace {

// Turns the reply's result field into the int status that hxRpcCall checks, alongside each call's
// own failure code.
auto cfmStatus = [](const auto* reply) { return static_cast<int>(reply->result); };

// Declared here because traceRead and traceWrite call it before kIntervals, which it indexes, is
// defined further down.
const char* intervalText(int value);

// Fills only the indices, name, interval and primary VLAN. Component id, format, number of VIDs
// and mask keep what the caller set, which is why _getAllData runs _setDefault first. The VLAN is
// copied raw, so the daemon's kNoVlan (4096) stays 4096 in the record.
void fromDaemon(const MegConfigurationS& meg, MaData& data) {
    data.dot1agCfmMdIndex = static_cast<int>(meg.mdIndex);
    data.dot1agCfmMaIndex = static_cast<int>(meg.maIndex);
    const std::string name = yrpc::textOfField(meg.maName);
    std::fill(std::begin(data.dot1agCfmMaNetName), std::end(data.dot1agCfmMaNetName), '\0');
    // The buffer is zero-filled first and at most 43 characters are copied, so the name always
    // ends in a NUL. A longer name from the daemon is cut off.
    name.copy(data.dot1agCfmMaNetName, sizeof data.dot1agCfmMaNetName - 1);
    data.dot1agCfmMaNetCcmInterval = static_cast<int>(meg.ccmInterval);
    data.dot1agCfmMaCompPrimaryVlanId = meg.compData.primaryVlan;
}

// The daemon's MEGs of an MA index (0: all), the reply's valid entries.
hxResult_t readMegs(hxResult_t result, int maIndex, std::vector<MegConfigurationS>& megs) {
    // An MA index of 0 asks for every MEG. A failure is answered with 6605.
    return hxRpcCall(std::move(result), CFM_PROG, rpcCfmClient,
                     [&](CLIENT* c) { return rpc_cfm_get_meg_configuration_1(maIndex, c); }, cfmStatus, 6605,
                     [&](const rpcMegConfigurationS* reply) {
                         const size_t n = yrpc::entriesInVector(reply->config.count, reply->config.megs);
                         // assign replaces whatever megs already held, so a reused vector never
                         // mixes two replies.
                         megs.assign(reply->config.megs, reply->config.megs + n);
                     });
}

void traceRead(const char* function, int line, const MaData& data) {
    hxNode::trace(debugSwitch(),
                  "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMaIndex=%d, dot1agCfmMaNetName=%s, dot1agCfmMaNetCcmInterval=%s\n",
                  function, line, data.dot1agCfmMdIndex, data.dot1agCfmMaIndex, data.dot1agCfmMaNetName,
                  intervalText(data.dot1agCfmMaNetCcmInterval));
}

void traceWrite(const char* function, int line, const MaData& data) {
    hxNode::trace(debugSwitch(),
                  "%s:%d data.dot1agCfmMdIndex=%d, data.dot1agCfmMaIndex=%d, data.dot1agCfmMaNetName=%s, "
                  "dot1agCfmMaNetCcmInterval=%s\n",
                  function, line, data.dot1agCfmMdIndex, data.dot1agCfmMaIndex, data.dot1agCfmMaNetName,
                  intervalText(data.dot1agCfmMaNetCcmInterval));
}

// One create of the MEG with the record's name, interval and primary VLAN (0 and 4096: none).
hxResult_t createMeg(hxResult_t result, const MaData& data) {
    // A record VLAN of 0 means none and goes to the daemon as kNoVlan. For example, 0 is sent as
    // 4096 and 100 is sent as 100.
    const unsigned vlan = data.dot1agCfmMaCompPrimaryVlanId == 0 ? kNoVlan : data.dot1agCfmMaCompPrimaryVlanId;
    return hxRpcCall(std::move(result), CFM_PROG, rpcCfmClient,
                     [&](CLIENT* c) {
                         return rpc_cfm_createmeg_1(data.dot1agCfmMaIndex, const_cast<char*>(data.dot1agCfmMaNetName),
                                                    data.dot1agCfmMaNetCcmInterval, static_cast<VlanT>(vlan), c);
                     },
                     hxReplyIsStatus, 6605, hxNoCopy);
}

}  // namespace

// Each entry's position equals the daemon's interval value, so intervalText can index the table
// directly by that value.
const hxNode::EnumText kIntervals[8] = {
    {0, "intervalInvalid"}, {1, "interval300Hz"}, {2, "interval10ms"}, {3, "interval100ms"},
    {4, "interval1s"},      {5, "interval10s"},   {6, "interval1min"}, {7, "interval10min"},
};

namespace {
// Any value outside 1..7, for example 9 or -1, reads entry 0 ("intervalInvalid") and never indexes
// past the table.
const char* intervalText(int value) { return kIntervals[value >= 1 && value <= 7 ? value : 0].text; }
}  // namespace

void renderInterval(const MaData& data, rapidjson::Value& v, Allocator&) {
    // StringRef points at the text without copying it. The text lives in kIntervals for the whole
    // run.
    v.SetString(rapidjson::StringRef(intervalText(data.dot1agCfmMaNetCcmInterval)));
}

template <class C>
hxResult_t MaView<C>::_getData(MaData& data) {
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMaIndex=%d\n", __func__, __LINE__,
                  data.dot1agCfmMdIndex, data.dot1agCfmMaIndex);
    // The checks run in this order: a zero MD index gives 6604, a zero MA index gives 6609, and in
    // the component view any component other than 1 gives 6611. All of them come before any daemon
    // call.
    if (data.dot1agCfmMdIndex == 0) return C::fail(6604, __LINE__);
    if (data.dot1agCfmMaIndex == 0) return C::fail(6609, __LINE__);
    if (C::kComponentView && data.dot1agCfmMaComponentId != 1) return C::fail(6611, __LINE__);
    // Reads the domain only so that a daemon failure is answered as 6600. The reply's content is
    // not used.
    hxResult_t res = hxRpcCall(C::result(), CFM_PROG, rpcCfmClient,
                               [&](CLIENT* c) { return rpc_cfm_get_md_configuration_1(data.dot1agCfmMdIndex, c); },
                               cfmStatus, 6600, hxNoCopy);
    if (res.code != 0) return res;
    std::vector<MegConfigurationS> megs;
    res = readMegs(C::result(), data.dot1agCfmMaIndex, megs);
    if (res.code != 0) return res;
    // No entry, or one of another domain: this domain holds no such MA.
    if (megs.empty() || megs[0].mdIndex != static_cast<unsigned>(data.dot1agCfmMdIndex)) return C::fail(6604, __LINE__);
    // The domain matches but the daemon returned another MA, so the key names no MA of this
    // domain.
    if (megs[0].maIndex != static_cast<unsigned>(data.dot1agCfmMaIndex)) return C::fail(6609, __LINE__);
    fromDaemon(megs[0], data);
    traceRead(__func__, __LINE__, data);
    return res;
}

template <class C>
hxResult_t MaView<C>::_getAllData(const MaData& filter, std::vector<MaData>& entries) {
    hxNode::trace(debugSwitch(), "%s:%d dot1agCfmMdIndex=%d, dot1agCfmMaIndex=%d\n", __func__, __LINE__,
                  filter.dot1agCfmMdIndex, filter.dot1agCfmMaIndex);
    // Only the filter's MA index reaches the daemon. The filter's MD index is traced here but not
    // checked.
    std::vector<MegConfigurationS> megs;
    hxResult_t res = readMegs(C::result(), filter.dot1agCfmMaIndex, megs);
    if (res.code != 0) return res;
    for (const MegConfigurationS& meg : megs) {
        // Entries with a zero index are skipped and never listed.
        if (meg.mdIndex == 0 || meg.maIndex == 0) continue;
        MaData data;
        C::_setDefault(data);
        fromDaemon(meg, data);
        traceRead(__func__, __LINE__, data);
        entries.push_back(data);
    }
    return res;
}

// Created only in the daemon's domain, and (component view) in component 1.
template <class C>
hxResult_t MaView<C>::_createMa(const MaData& data) {
    traceWrite(__func__, __LINE__, data);
    if (C::kComponentView && data.dot1agCfmMaComponentId != 1) return C::fail(6611, __LINE__);
    // md stays 0 if the daemon lists no domain. Any nonzero MD index then fails with 6604. For
    // example, if the daemon holds MD 3, a create under MD 5 gets 6604.
    unsigned md = 0;
    hxResult_t res = hxRpcCall(C::result(), CFM_PROG, rpcCfmClient,
                               [&](CLIENT* c) { return rpc_cfm_get_md_configuration_1(0, c); }, cfmStatus, 6600,
                               [&](const rpcMdConfigurationS* reply) {
                                   if (yrpc::entriesInVector(reply->config.count, reply->config.mds) > 0)
                                       md = reply->config.mds[0].mdIndex;
                               });
    if (res.code != 0) return res;
    if (md != static_cast<unsigned>(data.dot1agCfmMdIndex)) return C::fail(6604, __LINE__);
    return createMeg(C::result(), data);
}

// The daemon's create changes the MEG it holds: the merged values in one call, so a refused
// change leaves the MA as it was.
template <class C>
hxResult_t MaView<C>::_setMa(const MaData& data) {
    traceWrite(__func__, __LINE__, data);
    // No domain or component check is made here. The merged record goes straight to the daemon.
    return createMeg(C::result(), data);
}

template <class C>
hxResult_t MaView<C>::_deleteMa(const MaData& filter) {
    traceWrite(__func__, __LINE__, filter);
    std::vector<MaData> listed;
    // The filter's zero indices match any MA, so one DELETE can reset several MAs.
    hxResult_t res = C::readList(filter, listed);
    if (res.code != 0) return res;
    hxResult_t first = C::result();
    // Each record is a copy, so reset() changes only what is sent, never the listed record.
    for (MaData data : listed) {
        C::reset(data);
        res = createMeg(C::result(), data);
        // Later MAs are still reset after a failure. Only the first failure is kept. With nothing
        // listed, the initial C::result() is returned.
        if (res.code != 0 && first.code == 0) first = res;
    }
    if (first.code != 0) hxNode::traceFailureCode(debugSwitch(), __func__, __LINE__, first.code);
    return first;
}

// Explicit instantiation gives both views the member definitions, which exist only in this file.
template class MaView<dot1agCfmMaCompEntry>;
template class MaView<dot1agCfmMaNetEntry>;

}  // namespace dot1agCfmMa
}  // namespace ietf_cfm
