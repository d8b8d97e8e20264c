// The disk table: only its variation points and daemon call.
#include "msanDiskTable.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "hxRpcCall.h"
#include "sysinfo.h"

using hxNode::Leaf;

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

namespace {

// A key that is a whole decimal number within int, rewritten in its plain form ("02" is 2).
bool plainIntKey(std::string& key) {
    // A leading minus is skipped so only digits are checked after it, and a key that is empty or
    // just "-" has no digits and is refused.
    const size_t first = !key.empty() && key[0] == '-' ? 1 : 0;
    if (key.size() == first) return false;
    for (size_t i = first; i < key.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
    // errno is cleared so that an ERANGE seen next can only come from this strtoll, which sets it
    // when a digit string is too long for long long.
    errno = 0;
    const long long number = std::strtoll(key.c_str(), nullptr, 10);
    // "2147483648" passes the digit check and strtoll, but it is above INT_MAX and is refused
    // here.
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
    // The key is rewritten in place, so "02" goes on as "2" and "-007" as "-7".
    key = std::to_string(number);
    return true;
}

}  // namespace

hxResult_t msanDiskTable::msanDiskTable_(uriParameters p, request_rec* r) { return msanDiskEntry::listLevel(p, r); }

CLIENT* msanDiskTable::msanDiskEntry::rpcSysinfoRoutine() { return programClient<SYSINFO_PROG>(); }

const std::vector<Leaf<msanDiskTable::msanDiskEntry::st_BllData>>& msanDiskTable::msanDiskEntry::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::readOnly("msanDiskType", &st_BllData::diskType),
        hxNode::readOnly("msanDiskTotalSpace", &st_BllData::totalSpace),
        hxNode::readOnly("msanDiskFreeSpace", &st_BllData::freeSpace),
        hxNode::readOnly("msanDiskUsedSpace", &st_BllData::usedSpace),
    };
    return table;
}

hxResult_t msanDiskTable::msanDiskEntry::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a,
                                                  request_rec* r) {
    // A disk number is a whole decimal number within int, its sign included (17 otherwise, under
    // the table's name as the level's refusals); it goes on in its plain form.
    if (!p[1].empty() && !plainIntKey(p[1])) return hxResult(std::end(kWrappers)[-1], 17);
    // p[1] is either empty or already in its plain form at this point.
    return Mib::http_GET(p, value, a, r);
}

hxResult_t msanDiskTable::msanDiskEntry::_getData(const std::string& key, st_BllData& data) {
    Usage usage{};
    hxResult_t res = getBllData(usage);
    if (res.code != 0) return res;
    // A negative key such as "-1" becomes a very large unsigned value, and "0" stays 0, so
    // copyData refuses both with 340.
    return copyData(static_cast<unsigned>(std::strtol(key.c_str(), nullptr, 10)), usage, data);
}

hxResult_t msanDiskTable::msanDiskEntry::_getDataAll(std::vector<st_BllData>& disks) {
    Usage usage{};
    hxResult_t res = getBllData(usage);
    // The loop stops at the first failure. Disks read before it stay in the vector and that
    // failure is returned. If the daemon read fails, no disk is added.
    for (unsigned k = 1; k <= 3 && res.code == 0; ++k) {
        st_BllData disk;
        res = copyData(k, usage, disk);
        if (res.code == 0) disks.push_back(disk);
    }
    return res;
}

hxResult_t msanDiskTable::msanDiskEntry::getBllData(Usage& usage) {
    return hxRpcCall(result(), SYSINFO_PROG, rpcSysinfoRoutine, [](CLIENT* c) { return rpc_get_disk_usage_1(c); },
                     hxReplyCode, 47, [&](const rpcResultDiskUsage* reply) {
                         const rpcDiskUsage& u = reply->usage;
                         // The order must match Usage (total, used, free for disks 1, 2, 3),
                         // because copyData indexes it by position.
                         const unsigned long numbers[] = {u.disk1Total, u.disk1Used, u.disk1Free,
                                                          u.disk2Total, u.disk2Used, u.disk2Free,
                                                          u.disk3Total, u.disk3Used, u.disk3Free};
                         // Each daemon number is cast from unsigned long to unsigned.
                         for (size_t i = 0; i < std::size(numbers); ++i) usage[i] = static_cast<unsigned>(numbers[i]);
                     });
}

hxResult_t msanDiskTable::msanDiskEntry::copyData(unsigned k, const Usage& usage, st_BllData& data) {
    // Only disks 1 to 3 exist; any other number fails with 340.
    if (k < 1 || k > 3) return fail(340, __LINE__, "Disk type");
    data.key = std::to_string(k);
    data.diskType = static_cast<int>(k);
    // Disk k starts at index 3*(k-1): disk 2 reads total at 3, used at 4 and free at 5.
    data.totalSpace = usage[3 * (k - 1)];
    data.usedSpace = usage[3 * (k - 1) + 1];
    data.freeSpace = usage[3 * (k - 1) + 2];
    return result();
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
