// What the two OLT port counter tables of VELMARON-MSAN-MIB share: their counters and a port's
// interface id.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "hxBll.h"
#include "hxNodeMib.h"
#include "olt.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

// A 64-bit counter of the record shown, as an unsigned JSON number.
template <class R, auto M>
void counter(const R& data, rapidjson::Value& v, hxNode::Allocator&) {
    v.SetUint64(static_cast<uint64_t>(data.record.*M));
}

// The counters the two port tables show, in their order, after their prefix.
template <class R>
std::vector<hxNode::Leaf<R>> portCounters(const std::string& prefix, bool daily) {
    struct Counter {
        const char* name;
        void (*render)(const R&, rapidjson::Value&, hxNode::Allocator&);
    };
    // Counters 32 and 33 of the record are the daily table's TPID and VID errors.
    const std::vector<Counter> in = {
        {"InOmciPkts", counter<R, &rpcOltStatistics::inOmciPkts>},
        {"InCpuPkts", counter<R, &rpcOltStatistics::inCpuPkts>},
        {"InDiscardedPkts", counter<R, &rpcOltStatistics::inDiscardedPkts>},
        {"InUndersizePkts", counter<R, &rpcOltStatistics::inUndersizePkts>},
        {"InOversizePkts", counter<R, &rpcOltStatistics::inOversizePkts>},
        {"InCrcErrorPkts", counter<R, &rpcOltStatistics::inCrcErrorPkts>},
        {"InKeyErrorPkts", counter<R, &rpcOltStatistics::inKeyErrorPkts>},
    };
    const std::vector<Counter> dailyOnly = {
        {"InTpidErrorPkts", counter<R, &rpcOltStatistics::counter35>},
        {"InVidErrorPkts", counter<R, &rpcOltStatistics::counter36>},
    };
    const std::vector<Counter> rest = {
        {"InFragmentErrorPkts", counter<R, &rpcOltStatistics::inFragmentErrorPkts>},
        {"InGemFrames", counter<R, &rpcOltStatistics::inGemFrames>},
        {"InDiscardedGemFrames", counter<R, &rpcOltStatistics::inDiscardedGemFrames>},
        {"InIdleGemFrames", counter<R, &rpcOltStatistics::inIdleGemFrames>},
        {"InCorrectedGemFrames", counter<R, &rpcOltStatistics::inCorrectedGemFrames>},
        {"InIllegalGemFrames", counter<R, &rpcOltStatistics::inIllegalGemFrames>},
        {"InValidAllocations", counter<R, &rpcOltStatistics::inValidAllocations>},
        {"InInvalidAllocations", counter<R, &rpcOltStatistics::inInvalidAllocations>},
        {"InDisabledAllocations", counter<R, &rpcOltStatistics::inDisabledAllocations>},
        {"InPloamMsgs", counter<R, &rpcOltStatistics::inPloamMsgs>},
        {"InNonIdlePloamMsgs", counter<R, &rpcOltStatistics::inNonIdlePloamMsgs>},
        {"InErrorPloamMsgs", counter<R, &rpcOltStatistics::inErrorPloamMsgs>},
        {"InDiscardedPloamMsgs", counter<R, &rpcOltStatistics::inDiscardedPloamMsgs>},
        {"InFecCodewords", counter<R, &rpcOltStatistics::inFecCodewords>},
        {"InUncorrectedFecCodewords", counter<R, &rpcOltStatistics::inUncorrectedFecCodewords>},
        {"InBip8ProtectedBytes", counter<R, &rpcOltStatistics::inBip8ProtectedBytes>},
        {"InBip8ErrorBytes", counter<R, &rpcOltStatistics::inBip8ErrorBytes>},
        {"OutOmciPkts", counter<R, &rpcOltStatistics::outOmciPkts>},
        {"OutCpuPkts", counter<R, &rpcOltStatistics::outCpuPkts>},
        {"OutDiscardedPkts", counter<R, &rpcOltStatistics::outDiscardedPkts>},
        {"OutGemFrames", counter<R, &rpcOltStatistics::outGemFrames>},
        {"OutPloamMsgs", counter<R, &rpcOltStatistics::outPloamMsgs>},
    };
    // The leaf names live as long as the process (a deque keeps them in place); each table's
    // leaves are built once.
    static std::deque<std::string> names;
    std::vector<hxNode::Leaf<R>> leaves;
    auto add = [&](const std::vector<Counter>& counters) {
        for (const Counter& c : counters) {
            names.push_back(prefix + c.name);
            leaves.push_back(hxNode::computed<R>(nullptr, c.render));
        }
    };
    const size_t first = names.size();
    add(in);
    if (daily) add(dailyOnly);
    add(rest);
    for (size_t i = 0; i < leaves.size(); ++i) leaves[i].name = names[first + i].c_str();
    return leaves;
}

// The interface id of a port's name: its failures, and on success the result the daemon's call
// goes on from (its module name and detail stay).
inline hxResult_t portId(const std::string& name, unsigned& id) {
    return hxBll::interfaces::interface_stringToId(name, id);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
