// msanOnuUpgradeTable: the members of one upgrade task, its reading and the set step.
#include "msanOnuUpgradeTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>

#include "hxRpcCall.h"
#include "hxYang.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Allocator;
using hxNode::Leaf;
using Entry = msanOnuUpgradeTable::msanOnuUpgradeEntry;
using R = Entry::st_BllData;
using Task = rpcOnuUpgradeTaskAndResultTable;

namespace {

// Serves the upgrade task the ONU manager keeps for each method 1 to 3, read one method at a time
// or all at once. A method key outside 1 to 3 is refused with 273 before any read. Reads copy each
// daemon task into the body record with takeTask, and the participant ports render as Base64.
// _setValues builds a heap task from the record and translates the body mask into the daemon's
// member bits. When the body gives ports, it swaps the method's whole port list through the shared
// RemoveAndAdd.
constexpr int kInvalidCode = 273;

constexpr hxNode::ValueMap kMethodValues[] = {{1, 1}, {2, 2}, {3, 3}};
constexpr hxNode::ValueMap kOptions[] = {{ONU_UPGRADE_OPTION_1, 1}, {ONU_UPGRADE_OPTION_2, 2}};
constexpr hxNode::ValueMap kRebootModes[] = {{ONU_REBOOT_MODE_1, 1}, {ONU_REBOOT_MODE_2, 2}, {ONU_REBOOT_MODE_3, 3}};

// Body mask bits (leaf positions) and the member mask bits the daemon applies.
constexpr uint32_t kGivenOption = 0x2, kGivenRebootMode = 0x4, kGivenImage = 0x8, kGivenTime = 0x10,
                   kGivenRebootTime = 0x20, kGivenPorts = 0x40;
// The daemon's bits differ from the body's for image and reboot mode: reboot mode is 0x4 in the
// body but 0x8 in the set, and image is 0x8 in the body but 0x4 in the set. No set bit exists for
// the method.
constexpr unsigned kSetOption = 0x2, kSetImage = 0x4, kSetRebootMode = 0x8, kSetTime = 0x10, kSetRebootTime = 0x20,
                   kSetPorts = 0x40;

bool validMethod(unsigned method) { return method >= 1 && method <= 3; }

// A method, option or reboot mode given by a body: its values only, else 273 with its name.
Leaf<R> choice(Leaf<R> l) {
    l.writable = true;
    l.badValueCode = kInvalidCode;
    return l;
}

// Copies at most kPortBytes of the stored bitmap into a zeroed buffer, so a shorter one renders
// padded with zero bytes. The text needs 4 characters per 3 bytes, rounded up, plus the
// terminator: 10 bytes would take 4 * 4 = 16 characters and one more.
void showPorts(const R& d, rapidjson::Value& v, Allocator& a) {
    unsigned char bytes[Entry::kPortBytes] = {};
    std::memcpy(bytes, d.ports.data(), std::min(d.ports.size(), sizeof bytes));
    char text[4 * ((Entry::kPortBytes + 2) / 3) + 1];
    yang::vlan_bitmaskToBase64(bytes, static_cast<int>(sizeof bytes), text, false);
    v = hxNode::jsonText(text, a);
}

// Whole Base64: the alphabet in groups of four, "=" only as the last one or two characters.
bool isBase64(const std::string& text) {
    // Example: "AAA=" has length 4 and one padding character, so only "AAA" is checked. "A==="
    // counts two as padding and fails on the '=' left at index 1. The empty text passes.
    if (text.size() % 4 != 0) return false;
    const size_t padding = text.size() >= 2 && text.compare(text.size() - 2, 2, "==") == 0 ? 2
                           : !text.empty() && text.back() == '=' ? 1 : 0;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') return false;
    }
    return true;
}

// The bitmap from Base64, bytes in their order; what it leaves out is 0. Invalid Base64 and
// more than the bitmap holds are refused.
bool readPorts(R& d, const std::string& text) {
    if (!isBase64(text)) return false;
    unsigned char bytes[Entry::kPortBytes] = {};
    int decoded = 0;
    // Decoded into a zeroed buffer of kPortBytes; any nonzero return refuses the text.
    if (yang::vlan_base64ToBitmask(text.c_str(), static_cast<int>(sizeof bytes), bytes, decoded, false) != 0) return false;
    // The whole buffer is stored, so after a write the record always holds exactly kPortBytes
    // bytes.
    d.ports.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return true;
}

void takeTask(R& d, const Task& t) {
    d.method = static_cast<unsigned>(t.method);
    d.option = static_cast<long>(t.option);
    d.rebootMode = static_cast<long>(t.rebootMode);
    d.imageInstance = t.imageInstance;
    std::memcpy(d.scheduledTime, t.scheduledTime, sizeof d.scheduledTime);
    std::memcpy(d.rebootScheduledTime, t.rebootScheduledTime, sizeof d.rebootScheduledTime);
    d.ports.assign(t.ports, sizeof t.ports);
}

// A zeroed task of the record's method; the daemon records are large, so they live on the heap.
std::unique_ptr<Task> taskOf(const R& d) {
    // Zeroed so that fields and mask bits the caller does not fill go to the daemon as 0.
    auto t = std::make_unique<Task>();
    std::memset(t.get(), 0, sizeof *t);
    t->method = static_cast<rpcOnuUpgradeMethod>(d.method);
    return t;
}

// Wraps onuManagerCall with kOnuMapReadCode and a result carrying detail; setTask and the
// interface delete go through it.
hxResult_t call(const char* detail, const std::function<rpcOnuEquipmentResult*(CLIENT*)>& stub) {
    return onuManagerCall(Entry::result(detail), Entry::rpcOnuUpgradeRoutine, stub, kOnuMapReadCode, true);
}

hxResult_t setTask(const Task& t) {
    return call("", [&](CLIENT* c) { return rpc_onuupgradetaskandresult_set_1(t, c); });
}

// One RemoveAndAdd, created on first use and shared by every call of _setValues.
hxNode::RemoveAndAdd& replacement() {
    static hxNode::RemoveAndAdd r;
    return r;
}

// Traces where the method was refused, then returns 273 naming the key leaf.
hxResult_t refuseMethod(const char* function, int line) {
    hxNode::trace(Entry::debug(), "%s:%d \n", function, line);
    hxResult_t res = Entry::result(Entry::kKeyName);
    res.code = kInvalidCode;
    return res;
}

// The URL's method as a number (the level has made the key plain decimal); 0 for none.
unsigned keyMethod(const std::string& key) {
    // A key that does not decode gives 0, which validMethod refuses.
    unsigned method = 0;
    return hxNode::decodeNumberKey(key, method) ? method : 0;
}

}  // namespace

hxResult_t msanOnuUpgradeTable::msanOnuUpgradeTable_(uriParameters p, request_rec* r) { return Entry::listLevel(p, r); }

const std::vector<Leaf<R>>& Entry::leaves() {
    static const std::vector<Leaf<R>> table = [] {
        Leaf<R> ports = hxNode::computed<R>("msanOnuUpgradeParticipantPortListBitMap", showPorts);
        ports.member = &R::ports;
        ports.writable = true;
        ports.fromText = readPorts;
        ports.badValueCode = kInvalidCode;
        return std::vector<Leaf<R>>{
            choice(hxNode::mapped("msanOnuUpgradeMethod", &R::method, kMethodValues)),
            choice(hxNode::mapped("msanOnuUpgradeOption", &R::option, kOptions)),
            choice(hxNode::mapped("msanOnuUpgradeRebootMode", &R::rebootMode, kRebootModes)),
            hxNode::writable("msanOnuUpgradeImageInstance", &R::imageInstance),
            hxNode::fixedText<&R::scheduledTime>("msanOnuUpgradeScheduledTime").tooLong(kInvalidCode),
            hxNode::fixedText<&R::rebootScheduledTime>("msanOnuUpgradeRebootScheduledTime").tooLong(kInvalidCode),
            ports,
        };
    }();
    return table;
}

CLIENT* Entry::rpcOnuUpgradeRoutine() { return programClient<ONU_PROG>(); }

hxResult_t Entry::_getMethod(unsigned method, st_BllData& data) {
    // Checked before any call, so a method of 0 or 4 is 273 without asking the daemon.
    if (!validMethod(method)) return refuseMethod(__func__, __LINE__);
    hxResult_t res = onuManagerCall(
        result(), rpcOnuUpgradeRoutine,
        [&](CLIENT* c) { return rpc_onuupgradetaskandresult_get_1(static_cast<rpcOnuUpgradeMethod>(method), c); },
        kOnuMapReadCode, true, [&](const rpcOnuUpgradeTaskAndResultTableGet* reply) { takeTask(data, reply->task); });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

hxResult_t Entry::_getMethodAll(std::vector<st_BllData>& tasks) {
    tasks.clear();
    hxResult_t res = onuManagerCall(
        result(), rpcOnuUpgradeRoutine, [](CLIENT* c) { return rpc_onuupgradetaskandresult_get_all_1(c); },
        kOnuMapReadCode, true, [&](const rpcOnuUpgradeTaskAndResultTableGetAll* reply) {
            // A slot whose method is 0 holds no task.
            for (const Task& t : reply->tasks) {
                // Skips empty slots, so the list holds only methods that have a task.
                if (t.method == ONU_UPGRADE_METHOD_NONE) continue;
                st_BllData data;
                takeTask(data, t);
                tasks.push_back(std::move(data));
            }
        });
    if (res.code != 0) hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
    return res;
}

hxResult_t Entry::http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a, request_rec* r) {
    // Only a given key is checked; an empty key asks for the whole table.
    if (!p[1].empty() && !validMethod(keyMethod(p[1]))) return refuseMethod(__func__, __LINE__);
    return Mib::http_GET_uriQuery(p, all, value, a, r);
}

hxResult_t Entry::http_PATCH(uriParameters p, request_rec* r) {
    // A PATCH always needs a method: an empty key decodes to 0 and is refused with 273.
    if (!validMethod(keyMethod(p[1]))) return refuseMethod(__func__, __LINE__);
    return Mib::http_PATCH(p, r);
}

hxResult_t Entry::_setValues(st_BllData& data) {
    // The value serialise() returns is kept until this method returns, across the read and the
    // three calls of the replacement.
    auto held = replacement().serialise();
    // The task carries every member of the record; only the mask decides which of them the daemon
    // applies.
    const std::unique_ptr<Task> task = taskOf(data);
    task->option = static_cast<rpcOnuUpgradeOption>(data.option);
    task->imageInstance = data.imageInstance;
    task->rebootMode = static_cast<rpcOnuRebootMode>(data.rebootMode);
    std::memcpy(task->scheduledTime, data.scheduledTime, sizeof task->scheduledTime);
    std::memcpy(task->rebootScheduledTime, data.rebootScheduledTime, sizeof task->rebootScheduledTime);
    std::memcpy(task->ports, data.ports.data(), std::min(data.ports.size(), sizeof task->ports));
    const struct {
        uint32_t given;
        unsigned set;
    } bits[] = {{kGivenOption, kSetOption},   {kGivenImage, kSetImage},         {kGivenRebootMode, kSetRebootMode},
                {kGivenTime, kSetTime},       {kGivenRebootTime, kSetRebootTime}, {kGivenPorts, kSetPorts}};
    // Example: a body giving reboot mode and scheduled time has mask 0x14, which sets task mask
    // 0x8 | 0x10 = 0x18.
    for (const auto& b : bits)
        if ((data.mask & b.given) != 0) task->mask |= b.set;
    // Without ports, one set call is enough.
    if ((data.mask & kGivenPorts) == 0) return setTask(*task);

    // New participants replace the method's current ones, which are sent back when the set
    // is refused: a failed change leaves the task as it was.
    st_BllData current;
    // The method's current ports are read first; if that read fails, nothing is changed.
    hxResult_t res = _getMethod(data.method, current);
    if (res.code != 0) return res;
    // previous names only the ports bit and carries the method's current bitmap, copied up to the
    // field's size.
    const std::unique_ptr<Task> previous = taskOf(current);
    previous->method = task->method;
    previous->mask = kSetPorts;
    std::memcpy(previous->ports, current.ports.data(), std::min(current.ports.size(), sizeof previous->ports));
    const auto method = static_cast<rpcOnuUpgradeMethod>(data.method);
    // run is given, in this order, the delete of all the method's interfaces, the new set, and the
    // set that puts the old ports back.
    return replacement().run(
        [&] { return call("", [&](CLIENT* c) { return rpc_onuupgradetaskandresult_delete_interface_all_1(method, c); }); },
        [&] { return setTask(*task); }, [&] { return setTask(*previous); });
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
