// The profile lists of VELMARON-MSAN-MIB (ONU flow, T-CONT, VLAN, VLAN rule and multicast
// profiles; service flow, service and VLAN profiles, their attachment to interfaces, the
// per-interface VLAN data) share one request flow, which is the MIB template's with these
// defaults:
//
//     class msanOnuTcontProfileEntry : public hxNode::MibProfile<msanOnuTcontProfileEntry> { ... };
//
// A profile name as the key (form A), GET, POST, PATCH and DELETE, a walk that ends on 45, a
// query under a key that walks the list and keeps the key's entry, a level trace of four slots,
// and the name-keyed writes below. core/README.md, "Profile tables", shows a class.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "hxNodeMib.h"
#include "hxRpcCall.h"

namespace hxNode {

// The key forms of the profile lists. Each fills slot 0 with the entry segment, slot 1 with the
// key and slot 2 with the leaf; the key kind of the class decodes slot 1.
//   A: a profile name ([0-9a-zA-Z%_~.-], percent-decoded): KeyKind::Name.
//   B: a name and a number, "<name>,<number>": KeyKind::Composite (namePart, numberPart).
//   C: an interface ("gpon0%2F1", one to three numbers): KeyKind::Interface.
//   D: an interface and a profile name ([0-9a-zA-Z%_~.-]), both decoded: KeyKind::Composite
//      (interfacePart, namePart).
//   E: an interface and a profile name of letters, digits, "_", " " and "-": as D.
// The expressions are not anchored: what follows the longest key they take is left over, which
// the template refuses on writes (17) and passes over on GET.
inline constexpr const Expression& kProfileKeyA = kNameListLevel;
extern const Expression kProfileKeyB;
inline constexpr const Expression& kProfileKeyC = kInterfaceListLevel;
extern const Expression kProfileKeyD;
extern const Expression kProfileKeyE;

// A daemon status and the code a class answers for it.
struct StatusCode {
    int status;
    int code;
};

namespace detail {
inline hxResult_t mapStatus(hxResult_t res, int status, const StatusCode* first, const StatusCode* last,
                            int otherCode) {
    if (status == 0) return res;
    res.code = otherCode;
    for (const StatusCode* row = first; row != last; ++row)
        if (row->status == status) res.code = row->code;
    res.backendCode = status;
    return res;
}
}  // namespace detail

// A daemon's answer by a class's map of statuses: 0 stays success, a status in `rows` is its
// code, any other `otherCode`; every non-zero status is kept as the back-end code. The rows
// are an array of the class's, or a list written at the call ({} for none).
template <size_t N>
hxResult_t mapStatus(hxResult_t res, int status, const StatusCode (&rows)[N], int otherCode) {
    return detail::mapStatus(std::move(res), status, rows, rows + N, otherCode);
}
inline hxResult_t mapStatus(hxResult_t res, int status, std::initializer_list<StatusCode> rows, int otherCode) {
    return detail::mapStatus(std::move(res), status, rows.begin(), rows.end(), otherCode);
}

// One daemon call whose status the class maps as mapStatus does: no handle or no reply is 30;
// `copy` runs on status 0 only, under the program's lock.
template <class Rows, class Stub, class Status, class Copy>
hxResult_t rpcMappedCall(hxResult_t res, unsigned long program, CLIENT* (*creator)(), Stub stub, Status status,
                         const Rows& rows, int otherCode, Copy copy) {
    int answered = 0;
    res = hxRpcCall(std::move(res), program, creator, stub, status, 0, [&](const auto* reply) {
        answered = status(reply);
        if (answered == 0) copy(reply);
    });
    if (res.code != 0) return res;
    return mapStatus(std::move(res), answered, rows, otherCode);
}
template <class Stub, class Status, class Copy>
hxResult_t rpcMappedCall(hxResult_t res, unsigned long program, CLIENT* (*creator)(), Stub stub, Status status,
                         std::initializer_list<StatusCode> rows, int otherCode, Copy copy) {
    return rpcMappedCall<std::initializer_list<StatusCode>>(std::move(res), program, creator, stub, status, rows,
                                                            otherCode, copy);
}

namespace detail {
template <class C, class = void>
struct HasInUseField : std::false_type {};
template <class C>
struct HasInUseField<C, std::void_t<decltype(C::kInUseField)>> : std::true_type {};
template <class C, class = void>
struct HasAppliedCheck : std::false_type {};
template <class C>
struct HasAppliedCheck<C, std::void_t<decltype(C::kAppliedCheck)>> : std::true_type {};
}  // namespace detail

template <class C>
class MibProfile : public Mib<C> {
    using Base = Mib<C>;

public:
    static constexpr KeyKind kKey = KeyKind::Name;
    static constexpr const Expression& kExpression = kProfileKeyA;
    static constexpr unsigned kMethods = kGet | kPost | kPatch | kDelete;
    static constexpr int kEndCode = 45;
    static constexpr int kExistsCode = 49;
    static constexpr bool kQueryReadsKeyEntry = false;
    static constexpr unsigned kTraceSlots = 4;
    // A name longer than the daemon's record holds is refused before the write, with the code
    // of the daemon's own refusal (0: the daemon judges every name).
    static constexpr size_t kNameMax = 0;
    static constexpr int kNameTooLongCode = 27;
    static constexpr const char* kNameTooLongDetail = "";
    // POST and PATCH need the profile's name in the URL (kMissingKeyCode before anything else);
    // false lets a POST take it from the body.
    static constexpr bool kUrlKeyRequired = false;
    // What a change of a profile that something uses answers (the class's kInUseField, a bool
    // of its record, says whether it is used).
    static constexpr int kInUseCode = 54;
    // A body name other than the URL's is refused without detail; an empty one names none.
    static constexpr bool kKeyMismatchNamed = false;
    static constexpr bool kEmptyBodyKeyIsNone = true;

    // A class that renders and reads its leaves itself (its own createJson and parseJson) keeps
    // the key alone in the template's leaf list: mask bit 0x1, the name POST and PATCH ask for.
    // (None for a class without a key field, so that asking whether a class has a leaf list
    // answers no there.)
    template <class D = C, class = decltype(D::kKeyField)>
    static const std::vector<Leaf<typename D::st_BllData>>& leaves() {
        static const std::vector<Leaf<typename D::st_BllData>> table{writable(C::kKeyName, C::kKeyField)};
        return table;
    }

    // A hook's result, its failure traced ("%s:%d ") while the class's switch is on.
    static hxResult_t traced(hxResult_t res, const char* function, int line) {
        if (res.code != 0) traceFailure(C::debug(), function, line);
        return res;
    }

    // What a PATCH of a profile applied to an interface answers (the class's kAppliedCheck,
    // `hxResult_t (*)(const std::string& name, bool& applied)`, says whether it is).
    static constexpr int kAppliedCode = 52;

    // PATCH: a class with kAppliedCheck asks it with the URL's key first (an empty key is the
    // flow's missing key, asked nothing): its failure is answered, an applied profile is
    // kAppliedCode. Then the flow's PATCH.
    static hxResult_t http_PATCH(uriParameters p, request_rec* r) {
        if constexpr (detail::HasAppliedCheck<C>::value) {
            if (!p[1].empty()) {
                bool applied = false;
                hxResult_t res = C::kAppliedCheck(p[1], applied);
                if (res.code != 0) return res;
                if (applied) return Base::fail(C::kAppliedCode, __LINE__);
            }
        }
        return C::http_POST_PATCH(false, p, r);
    }

    // A change of a profile in use is refused, body or none, before the body is parsed.
    template <class D = C>
    static hxResult_t _checkWrite(const typename D::st_BllData& data) {
        if constexpr (detail::HasInUseField<C>::value) {
            if (data.*C::kInUseField) return Base::fail(C::kInUseCode, __LINE__);
        }
        (void)data;
        return C::result();
    }

    // POST and PATCH of a name-keyed profile:
    //  1. the defaults; PATCH reads the profile of the URL's key (which must exist: a PATCH
    //     without a key reads the empty name), its failure answered;
    //  2. the body's text (10, 11); a profile in use is refused (kInUseCode) before it is parsed;
    //  3. the body parsed (21) and its members read over the record (parseJson);
    //  4. the name: the URL's key, which a body name must not contradict (43; an empty one
    //     counts as none), or without a key the body's (kMissingKeyCode without one); a name
    //     over kNameMax is kNameTooLongCode;
    //  5. POST: the profile must not exist (kExistsCode; 0: the daemon's create says so); a
    //     read refused (kNotFoundCode) means absent, any other failure is answered; then
    //     _createNew and _setValues. PATCH: _setValues.
    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
        if constexpr (C::kKey != KeyKind::Name) {
            return Base::http_POST_PATCH(post, p, r);
        } else {
            typename C::st_BllData data{};
            C::_setDefault(data);
            const std::string& urlKey = p[1];
            if (C::kUrlKeyRequired && urlKey.empty()) return Base::fail(C::kMissingKeyCode, __LINE__);
            hxResult_t res = C::result();
            if (!post) {
                res = C::_getData(urlKey, data);
                if (res.code != 0) return res;
            }
            BodyText text;
            bool given = false;
            res = readBodyText(C::sHxModuleName, r, text, given);
            if (res.code != 0) return res;
            res = C::_checkWrite(data);
            if (res.code != 0) return res;
            data.mask = 0;
            if (given) {
                rapidjson::Value body;
                res = parseBodyText(C::sHxModuleName, text, body);
                if (res.code != 0) return res;
                res = C::parseJson(data, body);
                if (res.code != 0) return res;
            }
            std::string& name = data.*C::kKeyField;
            if (urlKey.empty()) {
                if (!Base::bodyGave(data, C::kKeyName) || name.empty()) return Base::fail(C::kMissingKeyCode, __LINE__);
            } else {
                Key url;
                url.text = urlKey;
                res = Base::refuseOtherBodyKey(url, data);
                if (res.code != 0) return res;
                name = urlKey;
            }
            if (C::kNameMax != 0 && name.size() > C::kNameMax)
                return Base::fail(C::kNameTooLongCode, __LINE__, C::kNameTooLongDetail);
            if (!post) return C::_setValues(data);
            if (C::kExistsCode != 0) {
                typename C::st_BllData scratch{};
                C::_setDefault(scratch);
                res = C::_getData(name, scratch);
                if (res.code == 0) return Base::fail(C::kExistsCode, __LINE__);
                if (res.code != C::kNotFoundCode) return res;
            }
            res = C::_createNew(data);
            if (res.code != 0) return res;
            return C::_setValues(data);
        }
    }

    // The interface daemon's list walked by position, at most kMaxWalkSteps positions:
    // `visit(id, name)` for each interface of a type in `kept` (the others passed over), whose
    // failure ends the walk. The list's end is success; no reply is 30.
    template <class Visit>
    static hxResult_t walkInterfaces(std::initializer_list<rpcIfcType> kept, Visit visit) {
        for (unsigned position = 0; position < kMaxWalkSteps; ++position) {
            unsigned id = 0;
            std::string name;
            hxResult_t step = hxBll::interfaces::get_NextInterfaceOfTypes(position, id, name, kept);
            if (step.code == 137) continue;
            if (step.code == kRpcCallNotSuccessful) return Base::fail(kRpcCallNotSuccessful, __LINE__);
            if (step.code != 0) break;
            step = visit(id, name);
            if (step.code != 0) return step;
        }
        return C::result();
    }

    // The id of the interface a key names: 131 for a name the interface daemon does not know,
    // 30 when it does not answer (traced under the caller's name).
    static hxResult_t interfaceIdOf(const std::string& name, unsigned& id,
                                    const char* function = __builtin_FUNCTION()) {
        hxResult_t res = hxBll::interfaces::interface_stringToId(name, id);
        if (res.code == 0) return C::result();
        return Base::fail(res.code == kRpcCallNotSuccessful ? kRpcCallNotSuccessful : 131, __LINE__, "", function);
    }

    // One step of a walk over the names a daemon hands out in one list: the first step
    // (`previous` empty) fetches them with `fetch(names)` into the walking thread's own copy, so
    // that a walk keeps no pointer into a stub's result and shares no list with a walk on
    // another thread; each step answers the name after `previous` in that copy (kEndCode after
    // the last, or when `previous` is not in it).
    template <class Fetch>
    static hxResult_t nextInNames(const std::string& previous, std::string& next, Fetch fetch) {
        thread_local std::vector<std::string> names;
        next.clear();
        if (previous.empty()) {
            names.clear();
            hxResult_t res = fetch(names);
            if (res.code != 0) return res;
            if (!names.empty()) {
                next = names.front();
                return C::result();
            }
        } else {
            auto at = std::find(names.begin(), names.end(), previous);
            if (at != names.end() && ++at != names.end()) {
                next = *at;
                return C::result();
            }
        }
        hxResult_t end = C::result();
        end.code = C::kEndCode;
        return end;
    }

    // DELETE of a name-keyed profile: by the URL's key, or the profiles a body names, a
    // {"<key leaf>": name} object or an array of them. The body is checked whole first: it and
    // each element must be objects (21) with a string name (22); array elements without a
    // name are passed over, an object without one is 20. Then the names are deleted in order,
    // the first refusal ending the request with the earlier deletions done.
    static hxResult_t http_DELETE(uriParameters p, request_rec* r) {
        if constexpr (C::kKey != KeyKind::Name) {
            return Base::http_DELETE(p, r);
        } else {
            if (!p[1].empty()) return Base::http_DELETE(p, r);
            rapidjson::Document doc;
            rapidjson::Value body;
            bool given = false;
            hxResult_t res = readBody(C::sHxModuleName, r, given, doc, body);
            if (res.code != 0) return res;
            if (!given) return Base::fail(16, __LINE__);
            if (!body.IsObject() && !body.IsArray()) return Base::fail(21, __LINE__);
            std::vector<std::string> names;
            auto take = [&](rapidjson::Value& item, bool listed) {
                if (!item.IsObject()) return Base::fail(21, __LINE__);
                std::string name;
                hxResult_t read = C::result();
                const int answer = hxJson::checkRead_String(C::kKeyName, item, name, read, "");
                if (answer == 1) return read;
                if (answer == 2) return listed ? C::result() : Base::fail(20, __LINE__);
                names.push_back(name);
                return C::result();
            };
            if (body.IsArray()) {
                for (auto& item : body.GetArray())
                    if ((res = take(item, true)).code != 0) return res;
            } else if ((res = take(body, false)).code != 0) {
                return res;
            }
            for (const std::string& name : names)
                if ((res = C::_delete(name)).code != 0) return res;
            return C::result();
        }
    }
};

}  // namespace hxNode
