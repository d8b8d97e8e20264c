// The Gen A frame of ietf-cfm and ietf-erp: module entries and routers driven by child tables,
// the routers' whole-node reads with their two ways of combining the children's results, and
// the list and scalar classes on `hxNode::GenA<C>`, whose keys are numbers in URL slots of
// their own. core/README.md ("Gen A frame") shows how a module states them.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "hxNode.h"
#include "hxNodeMib.h"

namespace hxNode {

// What follows a node's name in its level's text: nothing, "/", "?", or (where keys may
// follow) "=" or ",". Anything else makes the name another one, which no child has.
bool nameEndsWell(const std::string& text, const std::string& name, bool keys);

// A Gen A level: fills the value its caller hands down.
using GenAMethods = hxResult_t (*)(uriParameters, request_rec*, rapidjson::Value&, Allocator&);

// How a child's value joins its router's value on a GET whose code is 0.
enum class Join {
    Member,   // under the child's name
    Replace,  // its members stand directly in the router's value (a node's own leaves)
    Whole,    // the router's value becomes it (a walking router's own leaves, read first)
    Array,    // under the child's name, in an array of that one value
};

// How a whole-node read (a router's _all) answers:
//   AnySuccess: once a child succeeded, the children read make the value and the code is 0;
//               when none did, the value stays as it was and the last child's result stands;
//   LastResult: the children read make the value in every case and the last child's result
//               is the answer.
enum class Combine { AnySuccess, LastResult };

template <class M>
struct GenAChildOf {
    const char* name;
    M methods;
    Join join = Join::Member;
    // Read by the whole-node read under a query whose first token is "fields" too (a node's
    // own leaves); lists are left out then.
    bool readWithFields = false;
    // Another name of the child just before it (a node's own leaves, routed by each leaf's
    // name): routed, but the whole-node read has read the child already.
    bool furtherName = false;
    // A walking router's own leaves: reached by every name no other child has (none included),
    // with that name in slot 1 alone.
    bool otherNames = false;
};
using GenAChild = GenAChildOf<GenAMethods>;

// A level below a keyed entry that needs what the levels above it read from the URL (a ring's
// name, an instance's numbers): its children take the path index `Index` by reference after
// the value, and the router hands its caller's index on to the child it reaches.
template <class Index>
using GenAIndexedMethods = hxResult_t (*)(uriParameters, request_rec*, rapidjson::Value&, Allocator&, Index&);
template <class Index>
using GenAIndexedChild = GenAChildOf<GenAIndexedMethods<Index>>;

// What a router's key slots hold: numbers (decimal, within 32 signed bits), or a name, which
// the router percent-decodes in its slot before the child sees it (a bad escape is 17).
enum class GenAKeyKind { Number, Name };

// How a router reaches its children:
//   ByName: the child named in slot 0, as routeGenA says;
//   Walk:   no name is unknown: the own leaves (`otherNames`) for any name no other child has,
//           then the child named, or, with no name and no query, every child in order; the
//           first failure ends a GET, and with `stopAlways` any method; the last call answers.
enum class GenARoute { ByName, Walk };

// What a walking router checks after its trace and before any child (its keys, which it
// may read from the caller's slots `in`): a failure is the answer.
using GenAWalkCheck = hxResult_t (*)(const std::string& text, const uriParameters& p, const uriParameters& in);

// A router: its level's expression, the number of key slots after the child's name (the rest
// follows them), the slots its trace shows, its children in order and how its whole-node read
// answers. `function` and `allFunction` name it in its traces.
template <class Child>
struct GenARouterOf {
    const char* moduleName;
    const char* function;
    const char* allFunction;
    const Expression& level;
    unsigned keySlots;
    unsigned traceSlots;
    const Child* children;
    size_t count;
    DebugSwitch& debug;
    Combine combine;
    GenAKeyKind keys = GenAKeyKind::Number;
    GenARoute route = GenARoute::ByName;
    // Walk: a whole read needs a GET too; any method's failure ends the walk; the check.
    bool wholeNeedsGet = false;
    bool stopAlways = false;
    GenAWalkCheck check = nullptr;
    // Walk: the trace is traceSlots' ("elem1='%s', ...") in place of traceGenASlots'.
    bool quotedTrace = false;
};
using GenARouter = GenARouterOf<GenAChild>;
template <class Index>
using GenAIndexedRouter = GenARouterOf<GenAIndexedChild<Index>>;

// The steps the routers share, whatever their children take.
namespace genA {
bool isGet(const request_rec* r);
// The keys after "<name>=" as the router's key kind wants them (see routeGenA).
bool keysWell(const std::string& text, const std::string& name, unsigned keySlots, GenAKeyKind kind,
              const request_rec* r);
// Name keys percent-decoded in their slots; false for a bad escape.
bool decodeNameKeys(uriParameters& p, unsigned keySlots);
void join(Join how, const char* name, rapidjson::Value& filled, rapidjson::Value& value, Allocator& a);
bool fieldsOnly(request_rec* r);
void traceNothingRead(const DebugSwitch& debug, const char* function, int line);

template <class Child, class... Index>
hxResult_t callChild(const Child& child, const uriParameters& p, request_rec* r, rapidjson::Value& value,
                     Allocator& a, Index&... index) {
    rapidjson::Value filled(rapidjson::kObjectType);
    hxResult_t res = child.methods(p, r, filled, a, index...);
    if (res.code == 0 && isGet(r)) join(child.join, child.name, filled, value, a);
    return res;
}

template <class Child, class... Index>
hxResult_t combine(const char* moduleName, const char* function, DebugSwitch& debug, const Child* children,
                   size_t count, Combine how, const uriParameters& p, request_rec* r, rapidjson::Value& value,
                   Allocator& a, Index&... index) {
    const bool fields = fieldsOnly(r);
    rapidjson::Value collected(rapidjson::kObjectType);
    hxResult_t res = hxResult(moduleName);
    bool read = false;
    for (size_t i = 0; i < count; ++i) {
        if (children[i].furtherName || (fields && !children[i].readWithFields)) continue;
        res = callChild(children[i], p, r, collected, a, index...);
        read = read || (res.code == 0 && isGet(r));
    }
    if (how == Combine::LastResult) {
        value = collected;
        return res;
    }
    if (read) {
        value = collected;
        return hxResult(moduleName);
    }
    traceNothingRead(debug, function, __LINE__);
    return res;
}

template <class Child, class... Index>
hxResult_t walk(const GenARouterOf<Child>& router, const std::string& text, const uriParameters& p,
                const uriParameters& in, request_rec* r, rapidjson::Value& value, Allocator& a, Index&... index) {
    if (router.check != nullptr) {
        hxResult_t res = router.check(text, p, in);
        if (res.code != 0) return res;
    }
    const bool get = isGet(r);
    // A write names a child or a leaf of the node only by a whole node name.
    if (!get && !p[0].empty() && !isNodeName(p[0])) return hxResult(router.moduleName, 14);
    const bool whole = p[0].empty() && !hasQuery(r) && (get || !router.wholeNeedsGet);
    bool named = false;
    for (size_t i = 0; i < router.count; ++i)
        named = named || (!router.children[i].otherNames && p[0] == router.children[i].name);
    hxResult_t res = hxResult(router.moduleName);
    for (size_t i = 0; i < router.count; ++i) {
        const Child& child = router.children[i];
        if (child.otherNames) {
            if (named) continue;
            uriParameters slots;
            slots[1] = p[0];
            slots.tail = p.tail;
            // A write's name is taken whole from the text's start: what follows it (a key, a
            // further segment) is below it, for the leaves' class to judge.
            if (!get && !p[0].empty() && text.compare(0, p[0].size(), p[0]) == 0)
                slots.tail = text.substr(p[0].size());
            res = callChild(child, slots, r, value, a, index...);
        } else {
            if (p[0] != child.name && !whole) continue;
            res = callChild(child, p, r, value, a, index...);
        }
        if (res.code != 0 && (get || router.stopAlways)) return res;
    }
    return res;
}

template <class Child, class... Index>
hxResult_t route(const GenARouterOf<Child>& router, const uriParameters& in, request_rec* r, rapidjson::Value& value,
                 Allocator& a, Index&... index) {
    const std::string text = in[1];
    uriParameters p = parseLevel(text, router.level);
    if (router.quotedTrace)
        traceSlots(router.debug, router.function, __LINE__, p, router.traceSlots);
    else
        traceGenASlots(router.debug, router.function, __LINE__, p, router.traceSlots);
    if (router.route == GenARoute::Walk) return walk(router, text, p, in, r, value, a, index...);
    if (p[0].empty() && text.empty()) {
        if (!isGet(r)) return answerUnreadWrite(router.moduleName, r);
        return combine(router.moduleName, router.allFunction, router.debug, router.children, router.count,
                       router.combine, p, r, value, a, index...);
    }
    for (size_t i = 0; i < router.count; ++i) {
        const Child& child = router.children[i];
        if (p[0] != child.name || !nameEndsWell(text, p[0], true)) continue;
        // The comma form leaves out a first key of several.
        if (router.keySlots < 2 && text.size() > p[0].size() && text[p[0].size()] == ',') continue;
        if (!keysWell(text, p[0], router.keySlots, router.keys, r) ||
            (router.keys == GenAKeyKind::Name && !decodeNameKeys(p, router.keySlots))) {
            traceFailureCode(router.debug, router.function, __LINE__, 17);
            return hxResult(router.moduleName, 17);
        }
        return callChild(child, p, r, value, a, index...);
    }
    traceFailureCode(router.debug, router.function, __LINE__, 14);
    return hxResult(router.moduleName, 14);
}
}  // namespace genA

// One router level: the child named in slot 0 of the text in slot 1, with its keys; no name:
// a GET reads the whole node (readAllGenA), another method does nothing (0); a name no child
// has: 14. A key after "=" must be decimal numbers separated by "," that fit 32 signed bits
// (17); keys beyond the level's are passed over on a GET and refused (17) on a write.
hxResult_t routeGenA(const GenARouter& router, uriParameters in, request_rec* r, rapidjson::Value& value,
                     Allocator& a);
// The whole node: every child in order, each with a fresh object; lists are left out under a
// "fields" query. The children's results combine as the router says.
hxResult_t readAllGenA(const GenARouter& router, uriParameters p, request_rec* r, rapidjson::Value& value,
                       Allocator& a);
// The same for a level whose children take the path index: the caller's index goes on to the
// child reached (a name key of the level already decoded in its slot, for the child to read).
template <class Index>
hxResult_t routeGenA(const GenAIndexedRouter<Index>& router, uriParameters in, request_rec* r,
                     rapidjson::Value& value, Allocator& a, Index& index) {
    return genA::route(router, in, r, value, a, index);
}
template <class Index>
hxResult_t readAllGenA(const GenAIndexedRouter<Index>& router, uriParameters p, request_rec* r,
                       rapidjson::Value& value, Allocator& a, Index& index) {
    return genA::combine(router.moduleName, router.allFunction, router.debug, router.children, router.count,
                         router.combine, p, r, value, a, index);
}

// A module entry: the data tree, and the operations tree where the module has one (else 14,
// detail "Restconf child resource"); the top node in slot 0 of the path, its router's value
// written under {"<member>": {"<node>": ...}}; no node: a GET writes the whole module
// ({"<member>": ...}, `whole`), another method does nothing; the debug verbs switch or read
// the module's switch (10 with the info text); any other name 14.
struct GenAModule {
    const char* moduleName;
    const char* member;        // "ietf-cfm:"
    const char* dataFunction;  // names the entry's trace
    const char* allFunction;   // names the whole module's read in its trace
    const GenAChild* tops;
    size_t count;
    DebugSwitch& debug;
    GenAMethods whole;
    // How the whole module's read answers.
    Combine combine = Combine::AnySuccess;
    // Names the switch's level-3 line.
    const char* debugSetName = "debugSet";
    // The operations router (none: the module serves no operations): it gets the path after
    // the module name in slot 1 and fills the output, which is written as {"<member>": output}
    // once the operation succeeded; a failed one writes nothing before the error document.
    GenAMethods operations = nullptr;
};
hxResult_t genAModuleEntry(const GenAModule& module, uriParameters params, restconfChildResource kind,
                           request_rec* r);
hxResult_t genAModuleData(const GenAModule& module, uriParameters params, request_rec* r);
hxResult_t genAModuleOperations(const GenAModule& module, uriParameters params, request_rec* r);
// The whole module: every top node's router with slot 1 empty, combined as the module says
// (tops are read under a "fields" query too when they say so: readWithFields).
hxResult_t genAModuleAll(const GenAModule& module, uriParameters p, request_rec* r, rapidjson::Value& value,
                         Allocator& a);
// The module's switch: its level-3 line names `function`; answers 10 with "Debug enable" or
// "Debug disable".
hxResult_t genADebugSet(const char* moduleName, DebugSwitch& debug, bool on, const char* function = "debugSet");

// A key slot of a Gen A class: where the URL has it, the record's field, the code when a write
// lacks it, and the body member that repeats it (a different value there is 43). A number key
// names its `int` field; a name key leaves it null and names its text field `name` (the slot
// holds the text its router decoded).
template <class R>
struct GenAKey {
    unsigned slot;
    int R::*field;
    int missingCode;
    const char* member;
    std::string R::*name = nullptr;
};

// List and scalar classes of the Gen A frame. A class states:
//   sHxModuleName, debug() (the module's switch), leaves(), st_BllData (with `mask`);
//   keys(): its key slots, in the order a write checks them (none: a scalar class);
//   kLeafSlot: the slot of the leaf name (after the router's key slots; 0 in a scalar class);
//   kSubLeafSlot: where a class whose members hold containers takes a member of the container
//   named by the leaf (0: none); it renders through createJsonIn(member, sub-member, data, all,
//   allocator, out), a query's tokens being the members, or with a leaf in the path its
//   sub-members;
//   kNotFoundCode: what _getData answers for an entry the daemon does not hold; a POST goes on
//   only then, a PATCH answers kMissingEntryCode for it (the rest of the read's result kept);
//   kExistsCode, kEmptyListCode (a list read that keeps no entry);
//   _getData(st_BllData&) with its keys set; _getAllData(filter, entries) (the filter holds the
//   defaults and the URL's keys: the class may narrow its daemon query by it; the frame keeps
//   the entries whose keys match every non-zero key of the filter);
//   _create(st_BllData&) (POST), _setValues(st_BllData&) (PATCH), _delete(const st_BllData&)
//   (DELETE: the defaults and the keys the URL gives, a missing key left at its default).
template <class C>
class GenA : public Node<C> {
    using Base = Node<C>;

public:
    static constexpr Form kForm = Form::GenA;
    static constexpr unsigned kMethods = kGet | kPost | kPatch | kDelete;
    static constexpr bool kTraceFailureCodes = true;
    static constexpr bool kBodyNeedsMember = true;
    static constexpr unsigned kLeafSlot = 0;
    static constexpr unsigned kSubLeafSlot = 0;
    static constexpr unsigned kTraceSlots = 4;
    static constexpr int kMissingEntryCode = 0;
    static constexpr int kEmptyListCode = 0;
    // A GET naming every key walks the list too (kept to the key) instead of reading _getData.
    static constexpr bool kFullKeyWalks = false;
    // The list read is kept to the filter's non-zero keys; false: _getAllData keeps what the
    // class's own rules keep.
    static constexpr bool kFrameFilters = true;
    // A DELETE without every key removes what its keys select, and reads no body.
    static constexpr KeylessDeleteBody kKeylessDeleteBody = KeylessDeleteBody::NotRead;

    // What POST and PATCH read first: found, absent (found false, code 0), or a failure that is
    // answered. By default _getData, kNotFoundCode being absent.
    template <class D = C>
    static hxResult_t _find(typename D::st_BllData& data, bool& found) {
        hxResult_t res = C::_getData(data);
        found = res.code == 0;
        if (res.code == C::kNotFoundCode) return Base::result();
        return res;
    }

    // Refusals of a POST once the entry was found absent (an identifier in use elsewhere, say).
    template <class D = C>
    static hxResult_t _checkCreate(typename D::st_BllData&) {
        return Base::result();
    }

    // A scalar class has no keys.
    template <class D = C>
    static const std::vector<GenAKey<typename D::st_BllData>>& keys() {
        static const std::vector<GenAKey<typename D::st_BllData>> none;
        return none;
    }

    static hxResult_t http_methods(uriParameters p, request_rec* r, rapidjson::Value& value, Allocator& a) {
        traceGenASlots(C::debug(), "http_methods", __LINE__, p, C::kTraceSlots);
        return Base::http_methods(p, r, value, a);
    }

    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, Allocator& a, request_rec* r) {
        if (r == nullptr) return Base::fail(10, __LINE__);
        if (hasQuery(r)) return C::http_GET_uriQuery(p, true, value, a, r);
        return C::http_GET_uriParameters(p, false, value, a);
    }

    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a) {
        return readSelected(p, leafSelection(p[C::kLeafSlot], all), value, a);
    }

    // The data is read first; no token: an empty list, an entry without members, or an empty
    // object; a first token other than "fields" is 13; else each token in order (a repeated
    // token repeats its member).
    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                        request_rec* r) {
        std::vector<std::string> tokens;
        return readSelected(p, querySelection(r, all, tokens), value, a);
    }

    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
        for (const auto& key : C::keys())
            if (p[key.slot].empty()) return Base::fail(key.missingCode, __LINE__);
        if (hxResult_t res = checkNoExtraKeys(p); res.code != 0) return res;
        if (r == nullptr) return Base::fail(10, __LINE__);
        BodyText text;
        bool given = false;
        hxResult_t res = readBodyText(C::sHxModuleName, r, text, given);
        if (res.code != 0) return res;
        typename C::st_BllData data{};
        res = startRecord(p, data);
        if (res.code != 0) return res;
        bool found = false;
        res = C::_find(data, found);
        if (res.code != 0) return res;
        if (post) {
            if (found) return Base::fail(C::kExistsCode, __LINE__);
            res = startRecord(p, data);
            if (res.code == 0) res = C::_checkCreate(data);
            if (res.code != 0) {
                traceFailureCode(C::debug(), "http_POST", __LINE__, res.code);
                return res;
            }
        } else if (!found) {
            return Base::fail(C::kMissingEntryCode, __LINE__);
        }
        if (given) {
            rapidjson::Value body;
            res = parseBodyText(C::sHxModuleName, text, body);
            if (res.code == 0 && !body.IsObject()) res = Base::fail(21, __LINE__);
            if (res.code == 0) res = checkBodyKeys(data, body);
            if (res.code == 0) res = C::parseJson(data, body);
            if (res.code != 0) return res;
        }
        res = post ? C::_create(data) : C::_setValues(data);
        if (res.code != 0) traceFailureCode(C::debug(), post ? "http_POST" : "http_PATCH", __LINE__, res.code);
        return res;
    }

    // The leaf in the leaf slot: the dispatch refuses a DELETE of it (12,
    // whatever the keys) before the class's DELETE runs.
    static std::string deleteLeaf(const uriParameters& p) {
        if constexpr (C::kLeafSlot != 0) return firstName(p[C::kLeafSlot]);
        else return std::string();
    }

    // What a POST or PATCH names below the entry: the leaf slot whole ("zz/yy" is no leaf).
    static std::string writeLeaf(const uriParameters& p) {
        if constexpr (C::kLeafSlot != 0) return p[C::kLeafSlot];
        else return std::string();
    }

    // Every key slot given: the URL names one entry (a scalar class's URL too).
    static bool deleteGivesWholeKey(const uriParameters& p) { return fullKey(p); }
    // The entry's node as the router took it.
    static const char* deleteEntryNode(const uriParameters& p) { return p[0].c_str(); }
    // A body wraps the entry under that node's name.
    static const char* bodyEntryName(const uriParameters& p) { return C::deleteEntryNode(p); }

    static hxResult_t http_DELETE(uriParameters p, request_rec* r) {
        if (hxResult_t res = checkNoExtraKeys(p); res.code != 0) return res;
        if (r == nullptr) return Base::fail(10, __LINE__);
        typename C::st_BllData data{};
        hxResult_t res = startRecord(p, data);
        // An entry named by every key: a body naming another is refused (checkBodyKeys).
        if (res.code == 0 && !C::keys().empty() && fullKey(p))
            res = Base::checkDeleteBody(r, [&](rapidjson::Value& body) { return checkBodyKeys(data, body); });
        if (res.code == 0) res = C::_delete(data);
        if (res.code != 0) traceFailureCode(C::debug(), "http_DELETE", __LINE__, res.code);
        return res;
    }

    // Key slots past the class's own (a view with fewer keys than its router takes) name no
    // entry of it: a write there is refused.
    static hxResult_t checkNoExtraKeys(const uriParameters& p) {
        for (unsigned slot = 1; slot < C::kLeafSlot; ++slot) {
            bool own = false;
            for (const auto& key : C::keys()) own = own || key.slot == slot;
            if (!own && !p[slot].empty()) return Base::fail(17, __LINE__);
        }
        return Base::result();
    }

    // Whether a record read with the list has the filter's keys (0 in the filter: any).
    template <class R>
    static bool keysMatch(const R& data, const R& filter) {
        for (const auto& key : C::keys()) {
            if (key.name != nullptr) {
                if (!(filter.*key.name).empty() && data.*key.name != filter.*key.name) return false;
            } else if (filter.*key.field != 0 && data.*key.field != filter.*key.field) {
                return false;
            }
        }
        return true;
    }

    // The list kept to the filter's keys; none kept: kEmptyListCode.
    template <class R>
    static hxResult_t readList(const R& filter, std::vector<R>& kept) {
        std::vector<R> entries;
        hxResult_t res = C::_getAllData(filter, entries);
        if (res.code != 0) return res;
        kept.clear();
        for (auto& entry : entries)
            if (!C::kFrameFilters || keysMatch(entry, filter)) kept.push_back(std::move(entry));
        if (kept.empty()) return Base::fail(C::kEmptyListCode, __LINE__);
        return Base::result();
    }

private:

    // Defaults, then the URL's keys that are given (decimal, within 32 signed bits, else 17).
    template <class R>
    static hxResult_t startRecord(const uriParameters& p, R& data) {
        C::_setDefault(data);
        for (const auto& key : C::keys()) {
            if (p[key.slot].empty()) continue;
            if (key.name != nullptr) {
                data.*key.name = p[key.slot];
                continue;
            }
            unsigned number = 0;
            if (!decodeNumberKey(p[key.slot], number) || number > static_cast<unsigned>(INT_MAX))
                return Base::fail(17, __LINE__);
            data.*key.field = static_cast<int>(number);
        }
        return Base::result();
    }

    // A body member repeating a key must name the URL's entry.
    template <class R>
    static hxResult_t checkBodyKeys(const R& data, rapidjson::Value& body) {
        for (const auto& key : C::keys()) {
            hxResult_t res = Base::result();
            if (key.name != nullptr) {
                std::string text;
                const int answer = hxJson::checkRead_String(key.member, body, text, res, "");
                if (answer == 1) return res;
                if (answer == 0 && text != data.*key.name) return Base::fail(C::kKeyMismatchCode, __LINE__, key.member);
                continue;
            }
            int number = 0;
            const int answer = hxJson::checkRead_Number(key.member, body, number, res, "");
            if (answer == 1) return res;
            if (answer == 0 && number != data.*key.field) return Base::fail(C::kKeyMismatchCode, __LINE__, key.member);
        }
        return Base::result();
    }

    static bool fullKey(const uriParameters& p) {
        for (const auto& key : C::keys())
            if (p[key.slot].empty()) return false;
        return true;
    }

    // A scalar class's one object, a keyed entry in an array of one, or the list filtered by
    // the keys given.
    static hxResult_t readSelected(const uriParameters& p, const Selection& s, rapidjson::Value& value,
                                   Allocator& a) {
        typename C::st_BllData data{};
        hxResult_t res = startRecord(p, data);
        if (res.code != 0) return res;
        if constexpr (C::kLeafSlot == 0 || !C::kFullKeyWalks) {
            if (C::kLeafSlot == 0 || fullKey(p)) {
                res = C::_getData(data);
                if (res.code != 0) return res;
                rapidjson::Value entry(rapidjson::kObjectType);
                res = renderGenA(p, data, s, entry, a);
                if (res.code != 0) return res;
                if (C::kLeafSlot == 0) {
                    value = entry;
                    return res;
                }
                rapidjson::Value array(rapidjson::kArrayType);
                array.PushBack(entry, a);
                value = array;
                return res;
            }
        }
        if constexpr (C::kLeafSlot != 0) {
            std::vector<typename C::st_BllData> entries;
            res = readList(data, entries);
            if (res.code != 0) return res;
            rapidjson::Value array(rapidjson::kArrayType);
            for (const auto& entry : entries) {
                if (s.tokens != nullptr && s.tokens->empty()) continue;
                rapidjson::Value object(rapidjson::kObjectType);
                res = renderGenA(p, entry, s, object, a);
                if (res.code != 0) return res;
                array.PushBack(object, a);
            }
            value = array;
        }
        return Base::result();
    }

    // The URL's leaf or all leaves; with a query its tokens in order, "fields" included.
    template <class R>
    static hxResult_t renderGenA(const uriParameters& p, const R& data, const Selection& s, rapidjson::Value& entry,
                                 Allocator& a) {
        if (s.tokens == nullptr) return renderOne(p, s.leaf, false, data, s.all, entry, a);
        if (s.tokens->empty()) return Base::result();
        if (s.refusedQuery()) return Base::refuseQuery(__LINE__);
        for (const std::string& token : *s.tokens) {
            hxResult_t res = renderOne(p, token, true, data, s.all, entry, a);
            if (res.code != 0) return res;
        }
        return Base::result();
    }

    // A leaf, or (kSubLeafSlot) a member of a container: the path's leaf with the path's or the
    // token's sub-member, or without a leaf in the path the token as the member.
    template <class R>
    static hxResult_t renderOne(const uriParameters& p, const std::string& name, bool token, const R& data,
                                bool all, rapidjson::Value& entry, Allocator& a) {
        if constexpr (C::kSubLeafSlot != 0) {
            const std::string& leaf = p[C::kLeafSlot];
            if (leaf.empty()) return C::createJsonIn(name, "", data, all, a, entry);
            return C::createJsonIn(leaf, token ? name : p[C::kSubLeafSlot], data, all, a, entry);
        } else {
            (void)p;
            (void)token;
            return C::createJson(name, data, all, a, entry);
        }
    }
};

// A module's own switch and daemon handles, one set for each `Module` (a tag the module
// declares: `struct Module : hxNode::GenAModuleOwn<Module>` with its `sHxModuleName`, and
// `kDebugSetName` where the switch's line names another function), so that no two modules
// share a switch or a handle. The module names its functions after these:
// `inline constexpr auto debugSwitch = &Module::debugSwitch;`,
// `inline constexpr auto rpcCfmClient = &Module::client<CFM_PROG>;`.
template <class Module>
struct GenAModuleOwn {
    static constexpr const char* kDebugSetName = "debugSet";
    // Off when the module is loaded.
    static DebugSwitch& debugSwitch() {
        static DebugSwitch flag;
        return flag;
    }
    static hxResult_t debugSet(bool on) {
        return genADebugSet(Module::sHxModuleName, debugSwitch(), on, Module::kDebugSetName);
    }
    static bool debugGet() { return debugSwitch().on; }
    // The module's handle of a daemon program, made on first use and again after a transport
    // failure.
    template <unsigned long Program>
    static CLIENT* client() {
        static yrpc::Handle handle(Program);
        return handle.get();
    }
};

// The classes of a module with one debug switch for all of them: a module states
// `template <class C> using Node = hxNode::GenAOfModule<C, debugSwitch>;`.
template <class C, DebugSwitch& (*Switch)()>
class GenAOfModule : public GenA<C> {
public:
    static DebugSwitch& debug() { return Switch(); }
};

}  // namespace hxNode
