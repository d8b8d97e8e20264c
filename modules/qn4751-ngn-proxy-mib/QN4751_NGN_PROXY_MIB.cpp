// QN4751-NGN-PROXY-MIB: the module root, the MIB's root container and the active alarm table.
#include "QN4751_NGN_PROXY_MIB.h"

#include <cstring>

#include "hxMain.h"
#include "hxRpcCall.h"

using hxNode::Leaf;

namespace QN4751_NGN_PROXY_MIB {

// Module name for results at the module root; the nested namespace reports under its own.
const char* const sHxModuleName = "QN4751_NGN_PROXY_MIB";

namespace {

// The only segment the root accepts below the module; any other name fails with code 14.
constexpr const char* kMibName = "QN4751-NGN-PROXY-MIB";
// Splits the first segment (letters, digits, hyphens) into p[0] and whatever follows the next
// slash into p[1].
const hxNode::Expression kRootLevel = {"([a-zA-Z0-9\\-]+)(\\/(.+))?", {1, 3}, 2};


// Maps the daemon's severity text to the number sent as alarmPerceivedSeverity, so "major" becomes
// 2; matching is exact, so any other spelling or case is not found.
const hxNode::EnumText kSeverities[] = {{0, "indeterminate"}, {1, "critical"}, {2, "major"},
                                         {3, "minor"},         {4, "warning"},  {5, "cleared"}};

using Entry = QN4751_NGN_PROXY_MIB2::alarmTable::alarmEntry;
using Data = Entry::st_BllData;

}  // namespace

// A missing request record fails with 10; an empty segment answers the whole module, and only the
// MIB name leads further in.
hxResult_t QN4751_NGN_PROXY_MIB_(uriParameters params, restconfChildResource, request_rec* r) {
    if (r == nullptr) return hxResult(sHxModuleName, 10);
    uriParameters p = hxNode::parseLevel(params[1], hxNode::kContainerLevel);
    if (p[0].empty()) return QN4751_NGN_PROXY_MIB_all(p, r);
    if (p[0] != kMibName) return hxResult(sHxModuleName, 14);
    return QN4751_NGN_PROXY_MIB2::velmaronMsanMib(p, r);
}

// Whatever the method: the two wrappers around an empty object.
hxResult_t QN4751_NGN_PROXY_MIB_all(uriParameters& p, request_rec* r) {
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    hxResult_t res = QN4751_NGN_PROXY_MIB2::velmaronMsanMib_all(p, value, doc.GetAllocator(), r);
    if (res.code != 0) return res;
    // The alarm entry's wrapper list also wraps the module answer, so the root and the entry share
    // their outer names.
    hxNode::wrapValue(value, std::begin(Entry::kWrappers), std::size(Entry::kWrappers), doc.GetAllocator());
    hxNode::writeDocument(r, value);
    return res;
}

namespace QN4751_NGN_PROXY_MIB2 {

const char* const sHxModuleName = "QN4751_NGN_PROXY_MIB2";

// Below the MIB name only alarmTable is known; an empty rest goes to http_methods, which writes
// nothing and succeeds.
hxResult_t velmaronMsanMib(uriParameters in, request_rec* r) {
    uriParameters p = hxNode::parseLevel(in[1], kRootLevel);
    if (p[0].empty()) return http_methods(p, r);
    if (p[0] == "alarmTable") return alarmTable::alarmTable_(p, r);
    return hxResult(sHxModuleName, 14);
}

// Adds nothing to the value and always succeeds, so the module answer stays an empty object.
hxResult_t velmaronMsanMib_all(uriParameters, rapidjson::Value&, hxNode::Allocator&, request_rec*) {
    return hxResult(sHxModuleName);
}

hxResult_t http_methods(uriParameters, request_rec*) { return hxResult(sHxModuleName); }

// The table answers like its entries; a key after the entry name is not part of the grammar.
hxResult_t alarmTable::alarmTable_(uriParameters in, request_rec* r) {
    // kLeafLevel splits the segment after alarmTable; a bare alarmTable becomes alarmEntry, so it
    // answers like its entries.
    uriParameters p = hxNode::parseLevel(in[1], hxNode::kLeafLevel);
    if (p[0].empty()) p[0] = alarmEntry::kEntryName;
    if (p[0] == alarmEntry::kEntryName) return alarmEntry::http_methods(p, r);
    return hxResult(sHxModuleName, 14);
}

// ---- entries --------------------------------------------------------------------------

CLIENT* alarmTable::alarmEntry::rpcDiagnosticRoutine() { return programClient<DIAGNOSTICS_PROG>(); }

// Built once; this order is the member order of each entry, because createJson walks this table.
const std::vector<Leaf<Data>>& alarmTable::alarmEntry::leaves() {
    static const std::vector<Leaf<st_BllData>> table = {
        hxNode::computed<st_BllData>(
            "alarmEntPhysicalIndex",
            [](const st_BllData&, rapidjson::Value& v, hxNode::Allocator&) { v.SetInt(kEntPhysicalIndex); }),
        hxNode::readOnly("alarmIndex", &st_BllData::alarmIndex),
        hxNode::computed<st_BllData>("alarmPerceivedSeverity", nullptr),
        hxNode::computed<st_BllData>("alarmSpecificProblem",
                                     [](const st_BllData& d, rapidjson::Value& v, hxNode::Allocator&) {
                                         v.SetInt(static_cast<int32_t>(d.alarm.specificProblem));
                                     }),
        hxNode::computed<st_BllData>("alarmEntPhysicalDescr",
                                     [](const st_BllData& d, rapidjson::Value& v, hxNode::Allocator& a) {
                                         // The daemon's fixed-size fields are converted to text
                                         // before they become JSON strings.
                                         v = hxNode::jsonText(yrpc::textOfField(d.alarm.entity), a);
                                     }),
        hxNode::computed<st_BllData>("alarmDescr", [](const st_BllData& d, rapidjson::Value& v, hxNode::Allocator& a) {
            v = hxNode::jsonText(yrpc::textOfField(d.alarm.description), a);
        }),
    };
    return table;
}

// Members in table order; the severity must be one of its six texts, else the entry (and
// with it the request) fails.
hxResult_t alarmTable::alarmEntry::createJson(std::string leaf, const st_BllData& data, bool all,
                                              hxNode::Allocator& a, rapidjson::Value& entry) {
    // With all false only the leaf whose name equals leaf is rendered; an unknown name renders
    // nothing and still succeeds.
    for (const auto& l : leaves()) {
        if (!all && leaf != l.name) continue;
        // Only the severity leaf, whose renderer is null, falls through to the lookup below.
        if (l.render != nullptr || std::strcmp(l.name, "alarmPerceivedSeverity") != 0) {
            hxNode::renderLeaf(l, data, entry, a);
            continue;
        }
        const std::string severity = yrpc::textOfField(data.alarm.severity);
        const hxNode::EnumText* found = nullptr;
        for (const auto& s : kSeverities)
            if (severity == s.text) found = &s;
        // An unknown text fails the whole GET with code 20, so none of the entries is sent.
        if (found == nullptr) return fail(20, __LINE__, "Perceived Severity");
        entry.AddMember("alarmPerceivedSeverity", found->value, a);
    }
    return result();
}

hxResult_t alarmTable::alarmEntry::http_methods(uriParameters p, request_rec* r) {
    // Anything but the entry name in p[0] gives 14 before the generic Node handling runs.
    if (p[0] != kEntryName) return fail(14, __LINE__);
    return Node<alarmEntry>::http_methods(p, r);
}

hxResult_t alarmTable::alarmEntry::http_GET(uriParameters p, rapidjson::Value& value, hxNode::Allocator& a,
                                            request_rec* r) {
    // GET needs the request record, else 10; a query string takes the token path with all set, and
    // a plain path renders the leaf in p[1] or everything.
    if (r == nullptr) return fail(10, __LINE__);
    if (hxNode::hasQuery(r)) return http_GET_uriQuery(p, true, value, a, r);
    return http_GET_uriParameters(p, false, value, a);
}

// Alarm numbers 0, 1, 2 ... while below the count the last listed record gave. Records with a
// marker set are passed over; the walk is bounded like every other.
hxResult_t alarmTable::alarmEntry::_getDataAll(st_BllData& data) {
    // wanted starts at 1, so number 0 is always asked; each listed record replaces it with its
    // alarmCount. With counts of 2, numbers 0 and 1 are fetched and number 2 ends the loop; if
    // number 1 had a marker set, it is skipped and only one item is kept.
    int32_t wanted = 1;
    for (int32_t number = 0; number < wanted && number < static_cast<int32_t>(hxNode::kMaxWalkSteps); ++number) {
        drhMngAlarmData_t record{};
        hxResult_t res = hxRpcCall(
            result(), DIAGNOSTICS_PROG, rpcDiagnosticRoutine, [&](CLIENT* c) { return rpcalarmdataget_1(number, c); },
            hxNoStatus, 0, [&](const drhMngAlarmData_t* reply) { record = *reply; });
        // An RPC failure ends the walk, and its result is returned as it stands.
        if (res.code != 0) return res;
        if (record.marker1 != 0 || record.marker2 != 0) continue;
        // A record carrying a nonzero code ends the walk with 160, and the record's code is kept
        // as backendCode.
        if (record.code != 0) {
            res.code = 160;
            res.backendCode = record.code;
            return res;
        }
        wanted = static_cast<int32_t>(record.alarmCount);
        // A count of 0 means there are no alarms: that record is not listed and the walk stops.
        if (wanted == 0) break;
        data.items.push_back(record);
    }
    return result();
}

hxResult_t alarmTable::alarmEntry::render(const std::string& leaf, const std::vector<std::string>* tokens, bool all,
                                          st_BllData& data, rapidjson::Value& value, hxNode::Allocator& a) {
    rapidjson::Value array(rapidjson::kArrayType);
    int32_t index = 0;
    for (const drhMngAlarmData_t& item : data.items) {
        // Entries are numbered from 1 in list order; data.alarm is the record the leaf renderers
        // read.
        data.alarmIndex = ++index;
        data.alarm = item;
        rapidjson::Value entry(rapidjson::kObjectType);
        if (tokens != nullptr && !tokens->empty()) {
            // A non-empty query must start with fields, else 13; each token is then rendered into
            // the same entry, and the first failure ends the request.
            if ((*tokens)[0] != "fields") return fail(13, __LINE__);
            for (const std::string& token : *tokens) {
                hxResult_t res = createJson(token, data, all, a, entry);
                if (res.code != 0) return res;
            }
        } else {
            // Without tokens the URL leaf is rendered; a token list that is present but empty
            // renders every leaf.
            hxResult_t res = createJson(leaf, data, tokens != nullptr || all, a, entry);
            if (res.code != 0) return res;
        }
        array.PushBack(entry, a);
    }
    // The answer nests as alarmTable/alarmEntry[...] in value; no items give an empty array.
    rapidjson::Value table(rapidjson::kObjectType);
    table.AddMember("alarmEntry", array, a);
    value.AddMember("alarmTable", table, a);
    return result();
}

hxResult_t alarmTable::alarmEntry::http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value,
                                                          hxNode::Allocator& a) {
    // p[1] is the leaf after alarmEntry; when it is empty, all is forced so each entry shows every
    // leaf.
    const std::string& leaf = p[1];
    all = all || leaf.empty();
    st_BllData data;
    hxResult_t res = _getDataAll(data);
    if (res.code != 0) return res;
    return render(leaf, nullptr, all, data, value, a);
}

hxResult_t alarmTable::alarmEntry::http_GET_uriQuery(uriParameters, bool all, rapidjson::Value& value,
                                                     hxNode::Allocator& a, request_rec* r) {
    std::vector<std::string> tokens;
    // The tokens come from the query string; the table is walked in full before render checks
    // them.
    check_url_query_args(r, tokens, all);
    st_BllData data;
    hxResult_t res = _getDataAll(data);
    if (res.code != 0) return res;
    return render("", &tokens, all, data, value, a);
}

}  // namespace QN4751_NGN_PROXY_MIB2
}  // namespace QN4751_NGN_PROXY_MIB
