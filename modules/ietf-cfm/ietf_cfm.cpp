// The module entry and the three routers.
#include "ietf_cfm.h"

#include "dot1agCfmMa.h"
#include "dot1agCfmMd.h"
#include "dot1agCfmMep.h"

namespace ietf_cfm {

namespace {

using hxNode::GenAChild;
using hxNode::Join;

// There are three top-level children, each served by the router function of its namespace below.
const GenAChild kTops[] = {
    {"dot1agCfmMd", dot1agCfmMd::dot1agCfmMd_, Join::Member, true},
    {"dot1agCfmMa", dot1agCfmMa::dot1agCfmMa_, Join::Member, true},
    {"dot1agCfmMep", dot1agCfmMep::dot1agCfmMep_, Join::Member, true},
};

// The module record ties together the module name, the data entry restconfData, the all-handler
// ietf_cfm_all, the top table and the debug switch. The three functions below forward to the
// generic frame with this record.
const hxNode::GenAModule kModule = {sHxModuleName, "ietf-cfm:", "restconfData", "ietf_cfm_all", kTops,
                                    std::size(kTops),  debugSwitch(), ietf_cfm_all};

// Child name, up to one (MD), three (MA) or four (MEP) keys, the rest.
const hxNode::Expression kMdLevel = {"([a-zA-Z0-9\\-]+)?(=([0-9]+))?(\\/(.+))?", {1, 3, 5}, 3};
// Groups 1, 3, 5, 7 and 9 hold the child name, up to three keys and the rest. Example:
// "dot1agCfmMaNetEntry=1,2/x" gives 1 "dot1agCfmMaNetEntry", 3 "1", 5 "2", 7 empty, 9 "x".
const hxNode::Expression kMaLevel = {
    "([a-zA-Z0-9\\-]+)?(=([0-9]+))?(,([0-9]+))?(,([0-9]+))?(\\/(.+))?", {1, 3, 5, 7, 9}, 5};
// This adds a fourth key in group 9 and moves the rest to group 11. Example:
// "dot1agCfmMepDbEntry=1,2,5,7" gives keys "1", "2", "5" and "7" in groups 3, 5, 7 and 9.
const hxNode::Expression kMepLevel = {
    "([a-zA-Z0-9\\-]+)?(=([0-9]+))?(,([0-9]+))?(,([0-9]+))?(,([0-9]+))?(\\/(.+))?", {1, 3, 5, 7, 9, 11}, 6};

}  // namespace

hxResult_t ietf_cfm_(uriParameters params, restconfChildResource kind, request_rec* r) {
    return hxNode::genAModuleEntry(kModule, params, kind, r);
}

hxResult_t restconfData(uriParameters p, request_rec* r) { return hxNode::genAModuleData(kModule, p, r); }

hxResult_t ietf_cfm_all(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::genAModuleAll(kModule, p, r, value, a);
}

// A linear scan that tests each candidate against the whole list. Example: taken {1, 2, 4} gives
// 3, and an empty list gives 1.
int nextFreeIndex(const std::vector<unsigned>& taken) {
    for (unsigned i = 1; i <= 4094; ++i)
        if (std::find(taken.begin(), taken.end(), i) == taken.end()) return static_cast<int>(i);
    // Returned only when all 4094 candidates are taken, so callers must treat 0 as "no free
    // index".
    return 0;
}

namespace dot1agCfmMd {
namespace {
const GenAChild kChildren[] = {
    {"dot1agCfmMdTableNextIndex", dot1agCfmMd__::http_methods, Join::Replace, true},
    {"dot1agCfmMdEntry", dot1agCfmMdEntry::http_methods},
};
// The MD router uses kMdLevel, so an MD path carries at most one key, as in
// "dot1agCfmMdEntry=3/dot1agCfmMdName".
const hxNode::GenARouter kRouter = {sHxModuleName, "dot1agCfmMd_", "dot1agCfmMd_all", kMdLevel, 1, 4,
                                    kChildren, std::size(kChildren), debugSwitch(), hxNode::Combine::AnySuccess};
}  // namespace

hxResult_t dot1agCfmMd_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, p, r, value, a);
}
}  // namespace dot1agCfmMd

namespace dot1agCfmMa {
namespace {
const GenAChild kChildren[] = {
    {"dot1agCfmMaNetEntry", dot1agCfmMaNetEntry::http_methods},
    {"dot1agCfmMaCompEntry", dot1agCfmMaCompEntry::http_methods},
    {"dot1agCfmMaMepListEntry", dot1agCfmMaMepListEntry::http_methods},
};
// The MA router uses kMaLevel, allowing the three keys of dot1agCfmMaCompEntry.
const hxNode::GenARouter kRouter = {sHxModuleName, "dot1agCfmMa_", "dot1agCfmMa_all", kMaLevel, 3, 5,
                                    kChildren, std::size(kChildren), debugSwitch(), hxNode::Combine::AnySuccess};
}  // namespace

hxResult_t dot1agCfmMa_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, p, r, value, a);
}
}  // namespace dot1agCfmMa

namespace dot1agCfmMep {
namespace {
const GenAChild kChildren[] = {
    {"dot1agCfmMepEntry", dot1agCfmMepEntry::http_methods},
    {"dot1agCfmMepDbEntry", dot1agCfmMepDbEntry::http_methods},
};
// The MEP router uses kMepLevel, allowing the four keys of dot1agCfmMepDbEntry.
const hxNode::GenARouter kRouter = {sHxModuleName, "dot1agCfmMep_", "dot1agCfmMep_all", kMepLevel, 4, 6,
                                    kChildren, std::size(kChildren), debugSwitch(), hxNode::Combine::AnySuccess};
}  // namespace

hxResult_t dot1agCfmMep_(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
    return hxNode::routeGenA(kRouter, p, r, value, a);
}
}  // namespace dot1agCfmMep

}  // namespace ietf_cfm
