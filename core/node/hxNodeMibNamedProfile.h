// The writes that the named profile tables of VELMARON-MSAN-MIB (security profiles, multicast
// profiles) share: POST and PATCH by the URL's key with a body read by the class, and DELETE by
// the key or by a body naming the profiles. The class's leaf 0 is the profile's name.
#pragma once

#include <string>
#include <vector>

#include "hxNodeMib.h"

namespace VELMARON_MSAN_MIB {
namespace VELMARON_MSAN_MIB2 {
namespace profile_write {

// A name longer than the daemon's record holds: 27, the name leaf as detail.
template <class C>
hxResult_t checkName(hxResult_t res, const std::string& name) {
    if (name.size() > C::kNameMax) {
        res.code = 27;
        res.detail = C::kKeyName;
    }
    return res;
}

// POST creates the key's profile, then sends what the body names; PATCH reads the profile and
// refuses one applied on an interface (54) before the body is read. A PATCH's refusals that
// follow the read (11, 21, 54) are made on the read's result, details included. A body name
// other than the key is 43.
template <class C>
hxResult_t postPatch(bool isPost, const uriParameters& p, request_rec* r) {
    typename C::st_BllData data{};
    C::_setDefault(data);
    const std::string& key = p[1];
    if (key.empty()) return hxResult(C::sHxModuleName, C::kMissingKeyCode);
    hxResult_t res = checkName<C>(C::result(), key);
    if (res.code != 0) return res;
    if (!isPost) {
        res = C::_getData(key, data);
        if (res.code != 0) return res;
        if (data.applied) {
            res.code = 54;
            return res;
        }
    }
    // The body's own failures on the read's result; a text refused inside it names its member.
    const auto bodyFailure = [&](const hxResult_t& step) {
        if (step.code == 27) return step;
        hxResult_t out = res;
        out.code = step.code;
        return out;
    };
    hxNode::BodyText text;
    bool given = false;
    hxResult_t step = hxNode::readBodyText(C::sHxModuleName, r, text, given);
    if (step.code != 0) return bodyFailure(step);
    data.mask = 0;
    if (given) {
        rapidjson::Value body;
        step = hxNode::parseBodyText(C::sHxModuleName, text, body);
        if (step.code != 0) return bodyFailure(step);
        step = C::parseJson(data, body);
        if (step.code != 0) return step;
        if ((data.mask & 0x1u) != 0 && data.name != key) return hxResult(C::sHxModuleName, C::kKeyMismatchCode);
    }
    data.name = key;
    if (isPost) {
        res = C::_createNew(data);
        if (res.code != 0) return res;
    }
    return C::_setValues(data);
}

// By key as the template deletes; without one, the profiles the body names ({"<name>": ...}
// or an array of such objects), every name checked before the first delete. Array elements
// without a name are passed over; an object without one is 20; a body of another kind is 21.
template <class C>
hxResult_t deleteProfiles(const uriParameters& p, request_rec* r) {
    if (!p[1].empty()) {
        hxResult_t res = checkName<C>(C::result(), p[1]);
        if (res.code != 0) return res;
        return hxNode::Mib<C>::http_DELETE(p, r);
    }
    rapidjson::Document doc;
    rapidjson::Value body;
    bool given = false;
    hxResult_t res = hxNode::readBody(C::sHxModuleName, r, given, doc, body);
    if (res.code != 0) return res;
    if (!given) return hxResult(C::sHxModuleName, 16);
    if (!body.IsArray() && !body.IsObject()) return hxResult(C::sHxModuleName, 21);
    std::vector<std::string> names;
    auto take = [&](rapidjson::Value& item) {
        std::string name;
        hxResult_t read = C::result();
        const int answer = hxJson::checkRead_String(C::kKeyName, item, name, read, "");
        if (answer == 1) return read;
        if (answer == 2) return body.IsArray() ? C::result() : hxResult(C::sHxModuleName, 20);
        names.push_back(name);
        return checkName<C>(C::result(), name);
    };
    if (body.IsArray()) {
        for (auto& item : body.GetArray())
            if ((res = take(item)).code != 0) return res;
    } else if ((res = take(body)).code != 0) {
        return res;
    }
    for (const std::string& name : names)
        if ((res = C::_delete(name)).code != 0) return res;
    return C::result();
}

}  // namespace profile_write
}  // namespace VELMARON_MSAN_MIB2
}  // namespace VELMARON_MSAN_MIB
