// What the MEP classes share: the one walk over the daemon's MEPs with the conversion of each
// entry, and the MEP writes, changes made as remove and add with the previous MEP restored.
#pragma once

#include <string>
#include <vector>

#include "hxNodeReplace.h"
#include "ietf_cfm.h"

namespace ietf_cfm {

// One MEP as read: configuration entry i, statistics entry i, its interface's name.
struct MepRecord {
    int md = 0;
    int ma = 0;
    int mepId = 0;
    int remoteMepId = 0;
    unsigned ifIndex = 0;  // 0: no interface
    std::string ifName;
    std::string direction;
    unsigned primaryVid = 0;
    bool active = false;
    bool cciEnabled = false;
    std::string mac;
    std::string lowPrDef;
    unsigned fngAlarmTime = 0;
    unsigned fngResetTime = 0;
    std::string highestPrDefect;
    unsigned ccmSequenceErrors = 0;
    unsigned cciSentCcms = 0;
    std::string rMepState;
    std::string failedOkTime;
    std::string dbMac;
    bool rdi = false;
    std::string portStatusTlv;
    std::string interfaceStatusTlv;
};

// The MEPs of one configuration read (MEP id, MA index; 0 any) and one statistics read with the
// same arguments, the entries of both copied out first and paired by position; then each
// entry's interface name (an interface id 0 is "" without asking). 30 without a reply; 6620
// with the daemon's status; 131 with the interface daemon's code.
hxResult_t mepWalk(hxResult_t result, int mepId, int maIndex, std::vector<MepRecord>& meps);

// The four trace lines of a MEP read.
void traceMep(const char* function, int line, const MepRecord& mep);

// What a MEP is created with.
struct MepSetting {
    int mepId = 0;
    int ma = 0;
    unsigned ifIndex = 0;
    int remoteMepId = 0;
    bool active = false;
    bool cciEnabled = false;
};
MepSetting settingOf(const MepRecord& mep);

// An interface name's id ("" is 0, asked nowhere): 30, or 131 with the daemon's code.
hxResult_t interfaceIdOf(hxResult_t result, const std::string& name, unsigned& id);

// The MEP writes of the module, one at a time in this process (walks before a change included).
hxNode::RemoveAndAdd& mepWrites();

// Create, then activate, then (activation done) switch CCMs: 6620, 6618, 6619.
hxResult_t createMep(hxResult_t result, const MepSetting& mep);
hxResult_t deleteMep(hxResult_t result, int mepId, int ma);
// `old` replaced by `now`: delete, create; a refused create has `old` created again (with its
// flags) and is the answer; then `now`'s flags.
hxResult_t replaceMep(hxResult_t result, const MepSetting& old, const MepSetting& now);

}  // namespace ietf_cfm
