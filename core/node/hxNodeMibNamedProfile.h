// The named profile lists of VELMARON-MSAN-MIB whose daemon answers, with a profile, whether an
// interface applies it (security profiles, multicast profiles): the MIB template with their
// shared writes.
//
//     class msanSecurityProfileEntry : public hxNode::MibNamedProfile<msanSecurityProfileEntry> { ... };
//
// The key is the profile's name, leaf 0 of the class (kKeyField, kKeyName); the daemon's record
// holds kNameMax characters of it. core/README.md, "MIB classes", lists the steps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hxNodeMib.h"

namespace hxNode {

template <class C>
class MibNamedProfile : public Mib<C> {
    using Base = Mib<C>;

public:
    static constexpr KeyKind kKey = KeyKind::Name;
    static constexpr unsigned kMethods = kGet | kPost | kPatch | kDelete;
    static constexpr const Expression& kExpression = kNameListLevel;
    static constexpr int kEndCode = 45;
    static constexpr bool kQueryReadsKeyEntry = false;
    // What a PATCH of a profile that an interface applies answers (the record's kAppliedField,
    // read by _getData).
    static constexpr int kAppliedCode = 54;
    // A body name other than the key is refused without detail.
    static constexpr bool kKeyMismatchNamed = false;

    // A name longer than the daemon's record holds: 27, the name leaf as detail.
    static hxResult_t checkName(hxResult_t res, const std::string& name) {
        return refuseLongName(std::move(res), name, C::kNameMax, C::kKeyName);
    }

    // POST creates the key's profile, then sends what the body names; PATCH reads the profile
    // and refuses one applied on an interface (kAppliedCode) before the body is read. A PATCH's
    // refusals that follow the read (11, 21, kAppliedCode) are made on the read's result,
    // details included. A body name other than the key is kKeyMismatchCode.
    static hxResult_t http_POST_PATCH(bool isPost, uriParameters p, request_rec* r) {
        typename C::st_BllData data{};
        C::_setDefault(data);
        const std::string& key = p[1];
        if (key.empty()) return hxResult(C::sHxModuleName, C::kMissingKeyCode);
        hxResult_t res = C::checkName(C::result(), key);
        if (res.code != 0) return res;
        if (!isPost) {
            res = C::_getData(key, data);
            if (res.code != 0) return res;
            if (data.*C::kAppliedField) {
                res.code = C::kAppliedCode;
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
        BodyText text;
        bool given = false;
        hxResult_t step = readBodyText(C::sHxModuleName, r, text, given);
        if (step.code != 0) return bodyFailure(step);
        data.mask = 0;
        std::string& name = data.*C::kKeyField;
        if (given) {
            rapidjson::Value body;
            step = parseBodyText(C::sHxModuleName, text, body);
            if (step.code != 0) return bodyFailure(step);
            step = C::parseJson(data, body);
            if (step.code != 0) return step;
            Key url;
            url.text = key;
            step = Base::refuseOtherBodyKey(url, data);
            if (step.code != 0) return step;
        }
        name = key;
        if (isPost) {
            res = C::_createNew(data);
            if (res.code != 0) return res;
        }
        return C::_setValues(data);
    }

    // By key as the template deletes; without one, the profiles the body names ({"<name>": ...}
    // or an array of such objects), every name checked before the first delete. Array elements
    // without a name are passed over; an object without one is 20; a body of another kind is 21.
    static hxResult_t http_DELETE(uriParameters p, request_rec* r) {
        if (!p[1].empty()) {
            hxResult_t res = C::checkName(C::result(), p[1]);
            if (res.code != 0) return res;
            return Base::http_DELETE(p, r);
        }
        rapidjson::Document doc;
        rapidjson::Value body;
        bool given = false;
        hxResult_t res = readBody(C::sHxModuleName, r, given, doc, body);
        if (res.code != 0) return res;
        if (!given) return hxResult(C::sHxModuleName, 16);
        if (!body.IsArray() && !body.IsObject()) return hxResult(C::sHxModuleName, 21);
        std::vector<std::string> names;
        auto take = [&](rapidjson::Value& item) {
            // An element that is no object is no entry, never one without a name.
            if (!item.IsObject()) return hxResult(C::sHxModuleName, 21, C::kEntryName);
            std::string name;
            hxResult_t read = C::result();
            const int answer = hxJson::checkRead_String(C::kKeyName, item, name, read, "");
            if (answer == 1) return read;
            if (answer == 2) return body.IsArray() ? C::result() : hxResult(C::sHxModuleName, 20);
            names.push_back(name);
            return C::checkName(C::result(), name);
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
};

}  // namespace hxNode
