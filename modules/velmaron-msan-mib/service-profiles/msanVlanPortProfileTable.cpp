// msanVlanPortProfileTable: the applications of VLAN profiles to interfaces.
#include "msanVlanPortProfileTable.h"

#include "hxJson.h"

namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2 {

using Entry = msanVlanPortProfileTable::msanVlanPortProfileEntry;
using R = Entry::st_BllData;

namespace {

// The URL's key, which must name both parts (131, 41).
hxResult_t keyOf(const uriParameters& p, R& data) {
    Entry::_setDefault(data);
    portProfiles::urlKey<Entry>(p[1], data.interfaceName, data.profileName);
    if (data.interfaceName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 131), __func__, __LINE__);
    if (data.profileName.empty()) return Entry::traced(hxResult(Entry::sHxModuleName, 41), __func__, __LINE__);
    return Entry::result();
}

// A DELETE body's interface and profile, where given and not empty, are the URL's: another
// interface is 1040, another profile 43, as in the service profiles' applications.
hxResult_t refuseOtherKey(const R& url, rapidjson::Value& body) {
    hxResult_t res = Entry::result();
    std::string text;
    int answer = hxJson::checkRead_String(Entry::kInterfaceLeaf, body, text, res, "");
    if (answer == 1) return res;
    if (answer == 0 && !text.empty() && text != url.interfaceName)
        return Entry::traced(hxResult(Entry::sHxModuleName, 1040), __func__, __LINE__);
    answer = hxJson::checkRead_String(Entry::kKeyName, body, text, res, "");
    if (answer == 1) return res;
    if (answer == 0 && !text.empty() && text != url.profileName)
        return Entry::traced(hxResult(Entry::sHxModuleName, 43), __func__, __LINE__);
    return Entry::result();
}

}  // namespace

hxResult_t Entry::http_POST(uriParameters p, request_rec*) {
    st_BllData data;
    hxResult_t res = keyOf(p, data);
    if (res.code != 0) return res;
    st_BllData found;
    res = _getData(data.interfaceName, data.profileName, found);
    if (res.code == 0) return fail(42, __LINE__);
    if (res.code != 41) return res;
    return _createNew(data);
}

hxResult_t Entry::http_DELETE(uriParameters p, request_rec* r) {
    st_BllData data;
    hxResult_t res = keyOf(p, data);
    if (res.code == 0) res = checkDeleteBody(r, [&](rapidjson::Value& body) { return refuseOtherKey(data, body); });
    if (res.code != 0) return res;
    return _delete(data.interfaceName, data.profileName);
}

}  // namespace VELMARON_MSAN_MIB::VELMARON_MSAN_MIB2
