// The SNTP time zone container: only its variation points.
#include "msanSntpGlobal.h"

#include <cstring>
#include <string>
#include <utility>

#include "hxRpcCall.h"
#include "hxYang.h"
#include "network.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

using R = msanSntpGlobal::st_BllData;

// Named once because the leaf table and parseJson both use these texts; parseJson matches error
// details against them, so a label changed here changes the match too.
constexpr const char* kStartDayLabel = "Time Zone - Dst Start Day in Week";
constexpr const char* kEndDayLabel = "Time Zone - Dst End Day in Week";

// Offsets and times of day: "hours:minutes", the hours' sign holding for the whole value.
template <int R::*M>
void showHoursMinutes(const R& d, rapidjson::Value& v, hxNode::Allocator& a) {
    // The record keeps hours * 100 + minutes, so an offset of 530 is shown as five hours and
    // thirty minutes.
    std::string text;
    yang::timezone_intHMToStringHM(d.*M, text);
    v = hxNode::jsonText(text, a);
}
// A text without ":" is no value; a time of day lies between 00:00 and 23:59 as a number
// (the minutes themselves are not checked).
template <int R::*M, bool kTimeOfDay>
bool readHoursMinutes(R& d, const std::string& text) {
    // A text the conversion rejects leaves the record's field untouched, because the member is
    // written only after both checks pass.
    int value = 0;
    if (yang::timezone_stringHMToIntHM(text, value) != 0) return false;
    // The bound applies to the combined number, so "24:00" (2400) and any negative time are
    // refused, while "12:75" (1275) passes.
    if (kTimeOfDay && (value < 0 || value > 2359)) return false;
    d.*M = value;
    return true;
}
template <int R::*M, bool kTimeOfDay = false>
hxNode::Leaf<R> hoursMinutes(const char* name, const char* label, hxResult_t (*setter)(const R&)) {
    // Starts from the ordinary writable leaf, keeping its name, label and setter, and swaps only
    // how the value is shown and read from text.
    hxNode::Leaf<R> l = hxNode::mib::writable(name, M, label, setter);
    l.render = &showHoursMinutes<M>;
    l.fromText = &readHoursMinutes<M, kTimeOfDay>;
    return l;
}

// A daylight saving rule: month, week, day in week and time of day, in that order.
using DstRuleStub = rpcNetworkResult* (*)(u_int, u_int, u_int, int, CLIENT*);
// Shared by the start and end writers, which each pass their own rule's four fields. The long
// month, week and day are narrowed to u_int for the stub.
hxResult_t setDstRule(hxResult_t result, DstRuleStub stub, long month, long week, long day, int time) {
    return hxRpcCall(
        std::move(result), NETWORK_PROG, msanSntpGlobal::rpcNetworkRoutine,
        [&](CLIENT* c) {
            return stub(static_cast<u_int>(month), static_cast<u_int>(week), static_cast<u_int>(day), time, c);
        },
        hxReplyIsStatus, 161, hxNoCopy);
}

}  // namespace

// Every daemon call in this file reaches the network program through this client.
CLIENT* msanSntpGlobal::rpcNetworkRoutine() { return programClient<NETWORK_PROG>(); }

// The offset and name share setSntpTimeZone, and each rule's four leaves share one writer, so
// changing one value resends its companions' current values. The within bounds limit months to
// 1–12, weeks to 1–5 and days to 1–7.
const std::vector<hxNode::Leaf<R>>& msanSntpGlobal::leaves() {
    using hxNode::mib::writable;
    // Leaf order is the writers' order: zone, daylight saving offset, start rule, end rule.
    static const std::vector<hxNode::Leaf<R>> table = {
        hoursMinutes<&R::offset>("msanSntpTzOffset", "Time Zone - Offset", setSntpTimeZone),
        hxNode::fixedText<&R::name>("msanSntpTzName", "Time Zone - Name", setSntpTimeZone).labelled("Time Zone - Name"),
        hoursMinutes<&R::dstOffset>("msanSntpTzDstOffset", "Time Zone - Dst Offset", setSntpTimeZoneDstOffset),
        writable("msanSntpTzDstStartMonth", &R::startMonth, "Time Zone - Dst Start Month", setSntpTimeZoneDstStart)
            .within(1, 12),
        writable("msanSntpTzDstStartWeek", &R::startWeek, "Time Zone - Dst Start Week", setSntpTimeZoneDstStart)
            .within(1, 5),
        writable("msanSntpTzDstStartDayInWeek", &R::startDay, kStartDayLabel, setSntpTimeZoneDstStart).within(1, 7),
        hoursMinutes<&R::startTime, true>("msanSntpTzDstStartTime", "Time Zone - Dst Start Time",
                                          setSntpTimeZoneDstStart),
        writable("msanSntpTzDstEndMonth", &R::endMonth, "Time Zone - Dst End Month", setSntpTimeZoneDstEnd)
            .within(1, 12),
        writable("msanSntpTzDstEndWeek", &R::endWeek, "Time Zone - Dst End Week", setSntpTimeZoneDstEnd).within(1, 5),
        writable("msanSntpTzDstEndDayInWeek", &R::endDay, kEndDayLabel, setSntpTimeZoneDstEnd).within(1, 7),
        hoursMinutes<&R::endTime, true>("msanSntpTzDstEndTime", "Time Zone - Dst End Time", setSntpTimeZoneDstEnd),
    };
    return table;
}

hxResult_t msanSntpGlobal::parseJson(st_BllData& data, rapidjson::Value& body) {
    // Only a code 21 on one of the two day-in-week labels has its detail replaced. For the start
    // rule the new detail drops "Start"; every other result passes through as the base parse gave
    // it.
    hxResult_t res = Mib::parseJson(data, body);
    if (res.code == 21 && res.detail == kStartDayLabel) res.detail = "Time Zone - Dst Day in Week";
    if (res.code == 21 && res.detail == kEndDayLabel) res.detail = "Time Zone - Dst End Day in week";
    return res;
}

hxResult_t msanSntpGlobal::getTimeZone(st_BllData& data) {
    // One call fills the whole record. Its offsets and times are copied unchanged into the fields
    // that the hours:minutes leaves render.
    return hxRpcCall(
        result("Time Zone"), NETWORK_PROG, rpcNetworkRoutine,
        [](CLIENT* c) { return rpc_network_get_sntp_timezone_info_1(c); }, hxNoStatus, 0,
        [&](const rpcNetworkSntpTimezone* reply) {
            // The whole field: the name is shown up to its NUL or the field's end.
            static_assert(sizeof data.name == sizeof reply->name, "the zone name's field");
            std::memcpy(data.name, reply->name, sizeof data.name);
            data.offset = reply->offset;
            data.dstOffset = reply->dstOffset;
            data.startMonth = reply->dstStartMonth;
            data.startWeek = reply->dstStartWeek;
            data.startDay = reply->dstStartDay;
            data.startTime = reply->dstStartTime;
            data.endMonth = reply->dstEndMonth;
            data.endWeek = reply->dstEndWeek;
            data.endDay = reply->dstEndDay;
            data.endTime = reply->dstEndTime;
        });
}

hxResult_t msanSntpGlobal::setSntpTimeZone(const st_BllData& data) {
    // Held in a local string so the pointer handed to the stub stays valid for the whole call.
    const std::string name = yrpc::textOfField(data.name);
    return hxRpcCall(
        result("Time Zone"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_sntp_timezone_1(data.offset, const_cast<char*>(name.c_str()), c); },
        hxReplyIsStatus, 161, hxNoCopy);
}

hxResult_t msanSntpGlobal::setSntpTimeZoneDstOffset(const st_BllData& data) {
    // Sends the daylight saving offset on its own; the zone and rules are left to their own
    // writers.
    return hxRpcCall(
        result("Time Zone Dst Offset"), NETWORK_PROG, rpcNetworkRoutine,
        [&](CLIENT* c) { return rpc_network_set_sntp_timezone_dst_offset_1(data.dstOffset, c); }, hxReplyIsStatus,
        161, hxNoCopy);
}

hxResult_t msanSntpGlobal::setSntpTimeZoneDstStart(const st_BllData& data) {
    // Month, week, day and time go in the order setDstRule expects.
    return setDstRule(result("Time Zone Dst Start"), rpc_network_set_sntp_timezone_dst_start_1, data.startMonth,
                      data.startWeek, data.startDay, data.startTime);
}

hxResult_t msanSntpGlobal::setSntpTimeZoneDstEnd(const st_BllData& data) {
    // The same call shape as the start rule, with the end rule's fields and stub.
    return setDstRule(result("Time Zone Dst End"), rpc_network_set_sntp_timezone_dst_end_1, data.endMonth, data.endWeek,
                      data.endDay, data.endTime);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
