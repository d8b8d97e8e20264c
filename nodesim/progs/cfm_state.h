// The CFM daemon's state: its one maintenance domain, up to four maintenance associations
// (MEGs, in creation order) and the end points that lie in them. Not in the node file: the
// daemon starts with none. Hold Simulator::lock() while reading or changing it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cfm.h"
#include "section.h"
#include "table.h"

namespace nodesim {
namespace cfm {

constexpr size_t kNameMax = 43;  // the daemon's name fields hold 43 characters, no more

struct Md {
    unsigned index = 0;
    std::string name;
    unsigned level = 0;
};

struct Meg {
    unsigned index = 0;
    unsigned mdIndex = 0;
    std::string name;
    int interval = CFM_CCM_INTERVAL_300HZ;  // CCmIntervalE as the create sent it
    unsigned primaryVlan = 4096;            // 4096: none
};

struct MegTable : TableOf<Meg> {
    using Key = KeyOf<Number<&Meg::index>>;
    static constexpr Order order = Order::created;
    static constexpr size_t capacity = 4;
    static constexpr rpcCfmResult ok = CFM_OK, end = CFM_ERROR, notFound = CFM_ERROR, exists = CFM_ERROR,
                                  full = CFM_ERROR;
};

// An end point, keyed by MEP id and MEG index (its MD is its MEG's). What the create and
// enable procedures set, then the read-only state tests seed.
struct Mep {
    unsigned mepId = 0;
    unsigned megIndex = 0;
    unsigned ifIndex = 0;      // 0: no interface
    unsigned remoteMepId = 0;  // 0: none
    bool active = false;
    bool ccEnabled = false;

    int direction = CFM_MEP_DIRECTION_UP;
    unsigned primaryVlan = 0;
    std::array<unsigned char, 6> mac{};
    int lowestAlarmPriority = CFM_ALARM_ALL_DEF;
    unsigned faultAlarmTime = 0;
    unsigned faultResetTime = 0;
    int highestDefect = CFM_DEFECT_NONE;
    int remoteState = CFM_RMEP_IDLE;
    std::string failedOkTime;  // up to 40 characters
    std::array<unsigned char, 6> remoteMac{};
    bool rdi = false;
    int portStatus = CFM_PS_NO_PORT_STATE_TLV;
    int interfaceStatus = CFM_IS_NO_INTERFACE_STATUS_TLV;
    unsigned ccmSequenceErrors = 0;
    unsigned ccmsSent = 0;
};

constexpr size_t kMepMax = 64;

}  // namespace cfm

struct Cfm : Section {
    std::optional<cfm::Md> md;
    Table<cfm::MegTable> megs;
    std::vector<cfm::Mep> meps;  // in creation order
    // Refusals tests make: the next `createMepRefusals` MEP creates answer this status and
    // change nothing.
    int createMepRefusals = 0;
    int createMepRefusalStatus = CFM_ERROR;

    cfm::Mep* mep(unsigned mepId, unsigned megIndex) {
        for (auto& m : meps)
            if (m.mepId == mepId && m.megIndex == megIndex) return &m;
        return nullptr;
    }
};

}  // namespace nodesim
