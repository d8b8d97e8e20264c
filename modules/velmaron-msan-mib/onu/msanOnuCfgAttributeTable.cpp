// msanOnuCfgAttributeTable: reading the ONU manager's attribute lists, appending to them, and
// removing from them by clearing and appending again.
#include "msanOnuCfgAttributeTable.h"

#include <syslog.h>

#include <climits>
#include <cstring>

#include "hxBll.h"
#include "hxRpcCall.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using hxNode::Leaf;
using Entry = msanOnuCfgAttributeTable::msanOnuCfgAttributeEntry;
using R = Entry::st_BllData;

namespace {

constexpr int kReadCode = 160;
constexpr int kAppendCode = 161;
constexpr int kClearCode = 162;
constexpr int kInvalidCode = 163;
constexpr int kPastTheEndCode = 341;

const char* const kIfName = "msanOnuCfgAttributeIfName";
const char* const kId = "msanOnuCfgAttributeId";
const char* const kName = "msanOnuCfgAttributeName";
const char* const kValue = "msanOnuCfgAttributeValue";

const hxNode::PartKind kKeyKinds[] = {hxNode::PartKind::Interface, hxNode::PartKind::Number};

// The URL's key as the level checked it: the ONU's name (part 0) and the id (part 1, 0 when
// absent).
hxNode::Key urlKey(const std::string& raw) {
    hxNode::Key key;
    if (!raw.empty()) hxNode::splitCompositeKey(raw, kKeyKinds, 2, key);
    return key;
}

// A daemon text into the record's field of the same size, up to its first NUL.
template <size_t N>
void copyField(char (&to)[N], const char (&from)[N]) {
    std::memset(to, 0, N);
    std::memcpy(to, from, strnlen(from, N - 1));
}

// The attributes of one ONU manager reply, each under the reply's interface name, numbered from
// 1 in list order; `only` keeps one id (0: all).
void takeAttributes(const rpcOnuEquipmentResultOnuConfigData& reply, int only, std::vector<R>& records) {
    const std::string ifName = yrpc::textOfField(reply.interfaceName);
    const auto& list = reply.attributes;
    for (u_int i = 0; i < list.attributes_len && i < static_cast<u_int>(INT_MAX); ++i) {
        const int id = static_cast<int>(i) + 1;
        if (only != 0 && id != only) continue;
        R data;
        data.ifName = ifName;
        data.id = id;
        copyField(data.name, list.attributes_val[i].name);
        copyField(data.value, list.attributes_val[i].value);
        records.push_back(data);
    }
}

}  // namespace

const std::vector<hxNode::KeyPart<R>>& Entry::keyParts() {
    // A write whose key the expression does not take names no ONU, as an empty name would.
    static const std::vector<hxNode::KeyPart<R>> parts = {
        hxNode::interfacePart<R>(kIfName, &R::ifName, nullptr, 131),
        hxNode::KeyPart<R>{hxNode::PartKind::Number, kId, nullptr, nullptr, kInvalidCode},
    };
    return parts;
}

const std::vector<Leaf<R>>& Entry::leaves() {
    // Read from bodies by type (22, 23; an id that does not fit 32); a name or value longer than
    // the daemon's field is refused (27), never cut.
    static const std::vector<Leaf<R>> table = {
        hxNode::writable(kIfName, &R::ifName),
        hxNode::writable(kId, &R::id).within(0, INT_MAX, 32),
        hxNode::fixedText<&R::name>(kName),
        hxNode::fixedText<&R::value>(kValue),
    };
    return table;
}

CLIENT* Entry::rpcOnuCfgAttributeRoutine() { return programClient<ONU_PROG>(); }

CLIENT* Entry::rpcInterfaceRoutine() { return programClient<INTERFACE_PROG>(); }

hxNode::RemoveAndAdd& Entry::writes() {
    static hxNode::RemoveAndAdd replacement;
    return replacement;
}

hxResult_t Entry::_getInterfaceId(const std::string& ifName, unsigned& index) {
    return hxBll::interfaces::idOfName(result(kIfName), rpcInterfaceRoutine, ifName, index, 131);
}

// ---- reading ----------------------------------------------------------------------------

hxResult_t Entry::lookUp(const std::string& key, bool query, std::vector<st_BllData>& records) {
    const hxNode::Key url = urlKey(key);
    const std::string ifName = url.part(0);
    const int id = static_cast<int>(url.numberOf(1));
    hxResult_t res = ifName.empty() ? _getAttrVectorAll(records)
                     : id != 0      ? _getAttrVectorByIntfAttrId(ifName, id, records)
                                    : _getAttrVectorByIntf(ifName, records);
    if (res.code != 0 || !query || ifName.empty()) return res;
    std::vector<st_BllData> kept;
    for (auto& data : records)
        if (data.ifName == ifName && (id == 0 || data.id == id)) kept.push_back(data);
    records.swap(kept);
    return res;
}

hxResult_t Entry::_getAttrVectorByIntfAttrId(const std::string& ifName, int id, std::vector<st_BllData>& records) {
    records.clear();
    unsigned index = 0;
    hxResult_t res = _getInterfaceId(ifName, index);
    if (res.code != 0) return res;
    return onuManagerCall(
        result(), rpcOnuCfgAttributeRoutine, [&](CLIENT* c) { return rpc_onuequip_onu_config_get_1(index, c); },
        kReadCode, false,
        [&](const rpcOnuEquipmentResultOnuConfigData* reply) { takeAttributes(*reply, id, records); });
}

hxResult_t Entry::_getAttrVectorByIntf(const std::string& ifName, std::vector<st_BllData>& records) {
    records.clear();
    unsigned index = 0;
    hxResult_t res = _getInterfaceId(ifName, index);
    if (res.code != 0) return res;
    res = onuManagerCall(
        result(), rpcOnuCfgAttributeRoutine, [&](CLIENT* c) { return rpc_onuequip_onu_config_get_1(index, c); },
        kReadCode, false,
        [&](const rpcOnuEquipmentResultOnuConfigData* reply) { takeAttributes(*reply, 0, records); });
    // An ONU without configuration data has no attributes.
    if (res.code == kReadCode && res.backendCode == ONU_EQ_NO_CONFIG_DATA) return result();
    return res;
}

hxResult_t Entry::_getAttrVectorAll(std::vector<st_BllData>& records) {
    records.clear();
    // The ONU last read: the walk's next step starts after it. Its attributes are copied
    // while its reply is held.
    unsigned previous = 0;
    auto take = [&](bool& found) {
        return [&](const rpcOnuEquipmentResultOnuConfigData* reply) {
            found = reply->result.code == ONU_EQ_OK;
            if (!found) return;
            previous = reply->onu;
            takeAttributes(*reply, 0, records);
        };
    };
    auto call = [&](int code, bool& found) {
        return onuManagerCall(result(), rpcOnuCfgAttributeRoutine,
                              [&](CLIENT* c) { return rpc_onuequip_onu_config_get_next_1(previous, c); }, code, false,
                              take(found));
    };
    return onuManagerWalk(
        sHxModuleName,
        [&](bool& found) {
            // Nothing to list, or none with configuration data: an empty table. Any other
            // refusal of the first step is a failed read, never an empty table.
            hxResult_t res = call(kReadCode, found);
            const bool empty = res.backendCode == kOnuEmptyList || res.backendCode == ONU_EQ_NO_CONFIG_DATA;
            return res.code == kReadCode && empty ? result() : res;
        },
        [&]() { return result(); },
        // Any status after the first ends the list.
        [&](bool& found) { return call(0, found); });
}

// ---- POST -------------------------------------------------------------------------------

hxResult_t Entry::http_POST(uriParameters p, request_rec* r) {
    auto held = writes().serialise();
    rapidjson::Document doc;
    rapidjson::Value body;
    bool present = false;
    hxResult_t res = hxNode::readBody(sHxModuleName, r, present, doc, body);
    if (res.code != 0) return res;
    if (!present) return result();
    std::vector<st_BllData> items;
    bool array = false;
    res = readBodyEntries(body, items, array);
    if (res.code != 0) {
        hxNode::trace(debug(), "%s:%d \n", __func__, __LINE__);
        return res;
    }
    Filed filed;
    const hxNode::Key url = urlKey(p[1]);
    res = array ? fileArray(items, url, filed) : fileObject(items.front(), url, filed);
    if (res.code != 0) return res;
    res = checkSequence(filed);
    if (res.code != 0) return res;
    for (auto& onu : filed)
        for (auto& attribute : onu.second) {
            res = _createNew(attribute.second);
            if (res.code != 0) return res;
        }
    return res;
}

// Each element names its ONU and its id; under a URL key every element is for that ONU.
hxResult_t Entry::fileArray(const std::vector<st_BllData>& items, const hxNode::Key& url, Filed& filed) {
    // A URL id names an attribute that is there already: appending is no change of it.
    if (url.numberOf(1) != 0) return fail(kInvalidCode, __LINE__, kId);
    for (const auto& item : items) {
        if (!bodyGave(item, kIfName) || item.ifName.empty()) return fail(kInvalidCode, __LINE__, kIfName);
        if (!bodyGave(item, kId) || item.id == 0) return fail(kInvalidCode, __LINE__, kId);
        if (!bodyGave(item, kName) || item.name[0] == '\0') return fail(kInvalidCode, __LINE__, kName);
        if (!bodyGave(item, kValue) || item.value[0] == '\0') return fail(kInvalidCode, __LINE__, kValue);
        hxResult_t res = refuseOtherBodyKey(url, item);
        if (res.code != 0) return res;
        if (!filed[item.ifName].emplace(item.id, item).second) {
            hxNode::trace(debug(), "%s:%d, attribute already exists: %d \n", __func__, __LINE__, item.id);
            return fail(kInvalidCode, __LINE__, kId);
        }
    }
    return result();
}

// The URL names the ONU; the attribute is appended after those it has.
hxResult_t Entry::fileObject(st_BllData item, const hxNode::Key& url, Filed& filed) {
    if (url.numberOf(1) != 0) return fail(kInvalidCode, __LINE__, kId);
    hxResult_t res = refuseOtherBodyKey(url, item);
    if (res.code != 0) return res;
    item.ifName = url.part(0);
    item.id = 1;
    if (!bodyGave(item, kName) || item.name[0] == '\0') return fail(kInvalidCode, __LINE__, kName);
    if (!bodyGave(item, kValue) || item.value[0] == '\0') return fail(kInvalidCode, __LINE__, kValue);
    filed[item.ifName].emplace(item.id, item);
    return result();
}

// Per ONU the ids are 1, 2, 3 ... without a gap, whatever order the body gave them in.
hxResult_t Entry::checkSequence(const Filed& filed) {
    for (const auto& onu : filed) {
        int previous = 0;
        for (const auto& attribute : onu.second) {
            if (attribute.first != previous + 1) {
                hxNode::trace(debug(), "%s:%d, attributeId not sequental: %d->%d \n", __func__, __LINE__, previous,
                              attribute.first);
                return fail(kInvalidCode, __LINE__, kId);
            }
            previous = attribute.first;
        }
    }
    return result();
}

hxResult_t Entry::_createNew(st_BllData& data) {
    unsigned index = 0;
    hxResult_t res = _getInterfaceId(data.ifName, index);
    if (res.code != 0) return res;
    rpcOnuEquipmentOnuConfigAttribute attribute{};
    copyField(attribute.name, data.name);
    copyField(attribute.value, data.value);
    return onuManagerCall(
        result(), rpcOnuCfgAttributeRoutine,
        [&](CLIENT* c) { return rpc_onuequip_onu_config_attribute_set_1(index, attribute, c); }, kAppendCode);
}

// ---- DELETE -----------------------------------------------------------------------------

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    const hxNode::Key url = urlKey(p[1]);
    if (url.has(0) && url.has(1)) {
        // One attribute: a body may only repeat its ONU and id.
        hxResult_t res = refuseOtherDeleteBodyKey(r, [&](st_BllData& record) {
            record.ifName = url.part(0);
            record.id = static_cast<int>(url.numberOf(1));
        });
        if (res.code != 0) return res;
    }
    auto held = writes().serialise();
    st_BllData data;
    data.ifName = url.part(0);
    data.id = static_cast<int>(url.numberOf(1));
    return _delete(data);
}

hxResult_t Entry::_delete(const st_BllData& data) {
    std::vector<st_BllData> current;
    hxResult_t res = _getAttrVectorByIntf(data.ifName, current);
    if (res.code != 0) return res;
    if (data.id < 0 || static_cast<size_t>(data.id) > current.size()) return fail(kPastTheEndCode, __LINE__);
    // The appends go to the ONU that was cleared, whatever name its reply carried.
    for (auto& attribute : current) attribute.ifName = data.ifName;
    std::vector<st_BllData> kept;
    if (data.id != 0) {
        kept = current;
        kept.erase(kept.begin() + (data.id - 1));
    }
    return writes().run([&] { return clearList(data.ifName); }, [&] { return appendAll(kept); },
                        [&] {
                            hxResult_t step = clearList(data.ifName);
                            return step.code != 0 ? step : appendAll(current);
                        });
}

hxResult_t Entry::clearList(const std::string& ifName) {
    unsigned index = 0;
    hxResult_t res = _getInterfaceId(ifName, index);
    if (res.code != 0) return res;
    return onuManagerCall(result(), rpcOnuCfgAttributeRoutine,
                          [&](CLIENT* c) { return rpc_onuequip_onu_config_attribute_clear_1(index, c); }, kClearCode);
}

hxResult_t Entry::appendAll(std::vector<st_BllData> records) {
    for (auto& data : records) {
        hxResult_t res = _createNew(data);
        if (res.code != 0) return res;
    }
    return result();
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
