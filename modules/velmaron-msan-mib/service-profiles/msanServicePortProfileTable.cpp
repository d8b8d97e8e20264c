// msanServicePortProfileTable: the walks over the interfaces and the profiles applied to each,
// and the applications and removals.
#include "msanServicePortProfileTable.h"

#include <vector>

#include "hxJson.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanServicePortProfileTable::msanServicePortProfileEntry;
using R = Entry::st_BllData;

namespace {

constexpr const char* kInterfaceLabel = "Interface name";
constexpr const char* kProfileLabel = "Service profile name";
constexpr unsigned kBodyInterface = 1;
constexpr unsigned kBodyProfile = 2;

// The record of one body or URL key: with a body its members, which must agree with what the
// URL's key gives (1040, 43) and take its parts where they are absent; then 136 without an
// interface and 41 without a profile.
hxResult_t recordOf(const uriParameters& p, bool fromBody, rapidjson::Value& body, R& data) {
    Entry::_setDefault(data);
    std::string urlInterface, urlProfile;
    portProfiles::urlKey<Entry>(p[1], urlInterface, urlProfile);
    if (fromBody) {
        hxResult_t res = Entry::parseJson(data, body);
        if (res.code != 0) return res;
    }
    auto fit = [](std::string& mine, const std::string& url, bool given, int code, const char* label) {
        if (url.empty()) return Entry::result();
        if (given && !mine.empty() && mine != url) {
            hxResult_t r = Entry::traced(hxResult(Entry::sHxModuleName, code), "recordOf", __LINE__);
            r.detail = label;
            return r;
        }
        mine = url;
        return Entry::result();
    };
    hxResult_t res = fit(data.interfaceName, urlInterface, (data.presenceMask & kBodyInterface) != 0, 1040,
                         kInterfaceLabel);
    if (res.code != 0) return res;
    res = fit(data.profileName, urlProfile, (data.presenceMask & kBodyProfile) != 0, 43, kProfileLabel);
    if (res.code != 0) return res;
    if (data.interfaceName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 136), __func__, __LINE__);
    if (data.profileName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 41), __func__, __LINE__);
    return Entry::result();
}

// POST and DELETE: no body (the URL's key), an object, or an array of objects (every one read
// before the first is applied, then in order up to the first failure).
hxResult_t write(const uriParameters& p, request_rec* r, hxResult_t (*single)(uriParameters, bool, rapidjson::Value&),
                 hxResult_t (*multiple)(uriParameters, rapidjson::Value&)) {
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(Entry::sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) {
        rapidjson::Value none;
        return single(p, false, none);
    }
    if (body.IsArray()) return multiple(p, body);
    return single(p, true, body);
}

hxResult_t eachOf(const uriParameters& p, rapidjson::Value& array,
                  hxResult_t (*single)(uriParameters, bool, rapidjson::Value&)) {
    return Entry::applyCheckedArray(
        array,
        [&](rapidjson::Value& item) {
            R data;
            return recordOf(p, true, item, data);
        },
        [&](rapidjson::Value& item) { return single(p, true, item); });
}

}  // namespace

hxResult_t Entry::parseJson(st_BllData& data, rapidjson::Value& body) {
    if (!body.IsObject()) return fail(21, __LINE__);
    hxResult_t res = result();
    int answer = hxJson::checkRead_String(kInterfaceLeaf, body, data.interfaceName, res, kInterfaceLabel);
    if (answer == 1) return fail(res.code, __LINE__, kInterfaceLabel);
    if (answer == 0) data.presenceMask |= kBodyInterface;
    answer = hxJson::checkRead_String(kKeyName, body, data.profileName, res, kProfileLabel);
    if (answer == 1) return fail(res.code, __LINE__, kProfileLabel);
    if (answer == 0) data.presenceMask |= kBodyProfile;
    return result();
}

hxResult_t Entry::http_POST(uriParameters p, request_rec* r) {
    return write(p, r, http_POST_single, http_POST_multiple);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    return write(p, r, http_DELETE_single, http_DELETE_multiple);
}

hxResult_t Entry::http_POST_single(uriParameters p, bool fromBody, rapidjson::Value& body) {
    st_BllData data;
    hxResult_t res = recordOf(p, fromBody, body, data);
    if (res.code != 0) return res;
    return _createNew(data);
}

hxResult_t Entry::http_POST_multiple(uriParameters p, rapidjson::Value& array) {
    return eachOf(p, array, http_POST_single);
}

hxResult_t Entry::http_DELETE_single(uriParameters p, bool fromBody, rapidjson::Value& body) {
    st_BllData data;
    hxResult_t res = recordOf(p, fromBody, body, data);
    if (res.code != 0) return res;
    return _delete(data.interfaceName, data.profileName);
}

hxResult_t Entry::http_DELETE_multiple(uriParameters p, rapidjson::Value& array) {
    return eachOf(p, array, http_DELETE_single);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
