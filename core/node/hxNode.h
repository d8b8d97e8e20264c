// The node class template. Every container and list class of the YANG modules is
//
//     class item : public hxNode::Node<item> { ...its variation points... };
//
// and states only what varies: names, key kind, methods, its leaf table (YANG name, member,
// JSON type from the member's type, writability, display text, setter), the daemon calls of
// its hooks (_getData, _getNext, _delete, _createNew), codes and output wrappers. The steps
// below are written once for all of them; core/README.md shows how a class is written.
//
// Hooks a class provides, by key kind (only those its methods reach):
//   None:      _getData(st_BllData&)
//   Name:      _getData(const std::string&, st_BllData&), _getNext(const std::string& prev, std::string& next),
//              _delete(const std::string&)
//   Number:    _getData(unsigned, st_BllData&), _getNext(unsigned found, unsigned& number, std::string& name),
//              _delete(unsigned)
//   Interface: _getData(unsigned index, st_BllData&), _getNext(unsigned position, unsigned& index, std::string& name),
//              _delete(unsigned index)
//   Composite: _getData(const Key&, st_BllData&), _getNext(const Key& previous, Key& next), _delete(const Key&),
//              and keyParts(): the parts in URL order (hxNodeKey.h)
//   any:       _setDefault(st_BllData&), _createNew(st_BllData&) (POST, before the setters), _checkWrite
// The record st_BllData has a `uint32_t mask`; leaf i of the table owns bit 1 << i.
#pragma once

#include <syslog.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "client.h"
#include "hxBll.h"
#include "hxJson.h"
#include "hxNodeCore.h"
#include "hxNodeKey.h"
#include "hxNodeLeaf.h"

namespace hxNode {

enum class WriteForm { OneObject, SingleMultiple };
// What a single/multiple class does with an array body.
enum class ArrayBody { Ignore, Multiple, Refuse };
enum class Form { GenA, GenB };
// What a "fields" query without any token answers for each entry.
enum class QueryNoTokens { AllLeaves, EmptyEntry };
// How a list is read without a key:
//   Next:     _getNext after _getNext (the key kind gives its form), each entry then read by _getData;
//   Vector:   _getDataAll(std::vector<st_BllData>&) reads every entry at once, in the daemon's order;
//   Position: as Vector, each entry's kIndexField set to its position (0, 1, ...) in the vector;
//   Nested:   composite keys of two parts: _getNextOuter(previous, next) walks the first part and,
//             for each, _getNextInner(previous, next) the second; each level ends at kEndCode.
enum class Walk { Next, Vector, Position, Nested };
// A GET naming one entry: _getData of that key (its failure is the answer), or the list read
// as without a key and filtered by it (no such entry: an empty list).
enum class KeyedGet { ReadEntry, FilterList };
// The slot traces while the debug switch is on: four slots at every level, or (MIB classes)
// three at a table's level and two at a container's method selection.
enum class Trace { FourSlots, Mib };
// Whether a class's DELETE reads a body where its URL gives no key or only part of it:
//   WithoutAnyKey: only where the URL gives no key at all (the template's DELETE by body), none
//                  where it gives part of a composite key;
//   Read:          wherever the URL lacks a part (the body names the entries);
//   NotRead:       never; the URL alone says what goes.
enum class KeylessDeleteBody { WithoutAnyKey, Read, NotRead };
// Where a body may name its entry besides the flat object: the object or the array under the
// member named after the entry node ({"<entry>": {...}}, {"<entry>": [...]}). Flags.
enum BodyForms : unsigned { kFlatBody = 0, kEntryObjectBody = 1, kEntryListBody = 2 };

// One-leaf selection of a GET, or the tokens of a query (tokens set: the request has one).
struct Selection {
    std::string leaf;
    bool all = false;
    const std::vector<std::string>* tokens = nullptr;

    // A query whose first token is not "fields": it shows nothing (13).
    bool refusedQuery() const { return tokens != nullptr && !tokens->empty() && (*tokens)[0] != "fields"; }
};

// The selection of a GET without a query: the URL's leaf, or every leaf when it names none.
inline Selection leafSelection(const std::string& leaf, bool all) {
    Selection s;
    s.leaf = leaf;
    s.all = all || s.leaf.empty();
    return s;
}

// The selection of a GET with a query: the request's tokens, read into `tokens`, which the
// selection points to (so they live as long as the caller's vector).
inline Selection querySelection(request_rec* r, bool all, std::vector<std::string>& tokens) {
    check_url_query_args(r, tokens, all);
    Selection s;
    s.all = all;
    s.tokens = &tokens;
    return s;
}

namespace detail {
template <class C, class = void>
struct HasKeyParts : std::false_type {};
template <class C>
struct HasKeyParts<C, std::void_t<decltype(C::keyParts())>> : std::true_type {};
template <class C, class = void>
struct HasKeyField : std::false_type {};
template <class C>
struct HasKeyField<C, std::void_t<decltype(C::kKeyField)>> : std::true_type {};
template <class R, class = void>
struct HasMask : std::false_type {};
template <class R>
struct HasMask<R, std::void_t<decltype(std::declval<R&>().mask = 0u)>> : std::true_type {};
template <class C, class = void>
struct HasLeaves : std::false_type {};
template <class C>
struct HasLeaves<C, std::void_t<decltype(C::leaves())>> : std::true_type {};
template <class C, class = void>
struct HasIndexField : std::false_type {};
template <class C>
struct HasIndexField<C, std::void_t<decltype(C::kIndexField)>> : std::true_type {};

// Whether a leaf is bound to `field` (a member pointer of its record, or null).
template <class L, class F>
bool boundTo(const L& leaf, F field) {
    if (field == nullptr) return false;
    return std::visit(
        [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), F>) return member == field;
            else return false;
        },
        leaf.member);
}

// Whether a member holds nothing: an empty text, or 0.
template <class T>
bool blank(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) return value.empty();
    else return value == T{};
}

// Whether a leaf reads into a member of its record (a computed leaf holds none).
template <class L>
bool holdsMember(const L& leaf) {
    return std::visit(
        [](auto member) {
            if constexpr (std::is_pointer_v<decltype(member)> || std::is_member_pointer_v<decltype(member)>)
                return member != nullptr;
            else return true;
        },
        leaf.member);
}

// One member of two records alike: fixed character fields up to their first NUL.
template <class L, class R>
bool sameMember(const L& leaf, const R& a, const R& b, bool emptyIsNone) {
    return std::visit(
        [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), FixedText<R>>) {
                const char* x = member.field(const_cast<R&>(a));
                const char* y = member.field(const_cast<R&>(b));
                return (emptyIsNone && y[0] == '\0') || std::strncmp(x, y, member.size) == 0;
            } else {
                if (member == nullptr) return true;  // a computed leaf holds no member
                return (emptyIsNone && blank(b.*member)) || a.*member == b.*member;
            }
        },
        leaf.member);
}
}  // namespace detail

template <class C>
class Node {
public:
    // Defaults of the variation points; a class restates those that differ.
    static constexpr Form kForm = Form::GenB;
    static constexpr KeyKind kKey = KeyKind::None;
    static constexpr unsigned kMethods = kGet;
    static constexpr int kEndCode = 135;
    static constexpr WriteForm kWriteForm = WriteForm::OneObject;
    static constexpr ArrayBody kArrayBody = ArrayBody::Refuse;
    static constexpr int kExistsCode = 0;        // POST of an existing entry; 0: not checked
    static constexpr int kNotFoundCode = 40;     // _getData of a missing entry
    static constexpr int kMissingKeyCode = 41;
    static constexpr int kKeyMismatchCode = 43;
    // A body key other than the URL's is refused naming the key's member; false: no detail.
    static constexpr bool kKeyMismatchNamed = true;
    // A body key member holding an empty text (a number: 0) names no entry, so the URL's stands.
    static constexpr bool kEmptyBodyKeyIsNone = false;
    static constexpr int kInvalidKeyCode = 17;
    static constexpr int kParamMissingCode = 16;  // single form without a body
    static constexpr int kMethodNotServedCode = 12;
    // PATCH reads the current entry and sends it with the body's members over it; false for
    // daemons that apply only the members given (the setters still run only for those).
    static constexpr bool kPatchReadsCurrent = true;
    // "<entry>=" followed by nothing the expression takes: 17, or (true) no key at all, so
    // that a GET lists the table and a write answers kMissingKeyCode.
    static constexpr bool kUntakenKeyIsNoKey = false;
    // Composite keys: a GET with every part reads that entry; true walks the table filtered by
    // the parts instead. A GET with some parts always walks filtered by them.
    static constexpr bool kFullKeyWalks = false;
    static constexpr QueryNoTokens kQueryNoTokens = QueryNoTokens::AllLeaves;
    // Interface keys: a query walks the list filtered by the URL key's name after looking the
    // interface up (an unknown one answers the look-up's failure); false filters by the name
    // alone, so that a name no interface has selects nothing.
    static constexpr bool kQueryLooksUpInterface = true;
    // A query whose first token is not "fields" is refused (13) for each entry after reading
    // it; true refuses it before, so that no daemon is asked for an entry never shown.
    static constexpr bool kQueryRefusedBeforeRead = false;
    // Setter order by leaf name where it differs from the leaf (output) order; leaves not
    // named follow in leaf order.
    static constexpr std::array<const char*, 0> kSetterOrder{};
    static constexpr const char* kEntryName = "";  // list entry node name
    static constexpr const char* kKeyName = "";    // leaf holding the key (bodies, DELETE)
    static constexpr Walk kWalk = Walk::Next;
    static constexpr KeyedGet kKeyedGet = KeyedGet::ReadEntry;
    // A failed read of one walked entry leaves that entry out instead of ending the GET.
    static constexpr bool kUnreadableEntrySkipped = false;
    // A query whose first token is not "fields".
    static constexpr int kQueryRefusedCode = 13;
    // A query under a key reads what the same URL without the query reads (the key's entry);
    // false walks the list and keeps the key's entries.
    static constexpr bool kQueryReadsKeyEntry = false;
    // Containers: a PATCH reads the body first; an empty one sets nothing and asks no daemon,
    // another has the current values read before it is parsed (a read failure wins over bad JSON).
    static constexpr bool kReadsCurrentAfterBody = false;
    // Containers: a leaf in the URL wins over a query; a query reads the daemons again for each
    // token ("fields" included), after checking its first token.
    static constexpr bool kReadsPerToken = false;
    // The debug verbs as children of the level (lists) or of the container's own name.
    static constexpr bool kDebugChildren = true;
    static constexpr Trace kTrace = Trace::FourSlots;
    // MIB tables: the slots of the level's trace, which shows the node name, the key as decoded
    // (each part of a composite key, an absent one empty) and the leaf, then empty slots up to
    // this count (3, 4 or 5).
    static constexpr unsigned kTraceSlots = 3;
    // Bodies that name entries (readBodyEntries): an object body, no list, writes the level-3
    // line "parseJson:<line> not array" whatever the debug switch.
    static constexpr bool kObjectBodyLogged = false;
    // Results of a list's level carry the table's name (the last wrapper), not the entry's;
    // "debugGet" too, while the switch's own answers carry the entry's.
    static constexpr bool kTableNamesLevelResults = false;
    // The name the switch's log line gives its setter (the class's own set function).
    static constexpr const char* kDebugSetName = nullptr;
    // Number keys above this are no key (17).
    static constexpr unsigned kNumberKeyMax = 0xFFFFFFFFu;
    // A failed step's trace names its code ("%s:%d resHxCode=%d"), as the Gen A frame writes it.
    static constexpr bool kTraceFailureCodes = false;
    // A body must carry at least one member the class reads; one without any is 21.
    static constexpr bool kBodyNeedsMember = false;
    // A DELETE whose URL names a leaf of an entry changes nothing: 12 with the leaf as detail,
    // or (true) a plain success, where the class's model makes such a DELETE harmless.
    static constexpr bool kLeafDeleteIsNoOp = false;
    // The level takes no slot for a name below its entry and leaves it in its tail (routers
    // whose level holds key parts only): a write names the tail's first segment (writeLeaf),
    // and only what follows it is below the entry.
    static constexpr bool kLeafInTail = false;
    // Where a DELETE's URL gives no key or only part of it, whether the class reads a body there;
    // where it reads none, a body is refused (refuseKeylessDeleteBody).
    static constexpr KeylessDeleteBody kKeylessDeleteBody = KeylessDeleteBody::WithoutAnyKey;
    // The forms a POST's or PATCH's body, and a DELETE's (those of the writes unless the class
    // says otherwise), may name the entry in besides the flat object (BodyForms); a member named
    // kEntryName in another form is 21 naming it.
    static constexpr unsigned kBodyForms = kFlatBody;
    static constexpr unsigned kDeleteBodyForms = C::kBodyForms;
    // The body members the class's readers take although a node of its path has their name
    // (the bridge's port map, "port-map"): never read as a wrapper. The entry forms above and,
    // after "/<leaf>", the leaf's own member are taken without being listed; any other member
    // naming the node a write is sent to, one above it or the module is 21 (takesNodeMember).
    static constexpr std::array<const char*, 0> kBodyNodeMembers{};
    // Classes whose requests stand on one daemon read through a wrapper (the whole record a
    // write changes, say): the failures of a POST's or PATCH's body itself (10, 11, 21 for a
    // body unreadable, not JSON or no object) and of a query's first token (13) carry that
    // read's name (the address of the wrapper's name) and detail. nullptr: the class's own.
    static constexpr const char* const* kLeadReadName = nullptr;
    static constexpr const char* kLeadReadDetail = "";

    static hxResult_t result(const char* detail = "") {
        hxResult_t r = hxResult(C::sHxModuleName);
        r.detail = detail;
        return r;
    }

    // The class's own handle of a daemon program (one per class and program), made on first
    // use and again after a transport failure: `return programClient<ONUQOS_PROG>();`.
    template <unsigned long Program>
    static CLIENT* programClient() {
        static yrpc::Handle handle(Program);
        return handle.get();
    }

    // ---- URL walk ----------------------------------------------------------------------

    // The level of a list: "<entry>=<key>/<leaf>", "<entry>", or a debug verb.
    // `function` names the table's URL function in its trace.
    static hxResult_t listLevel(uriParameters in, request_rec* r, const char* function = __builtin_FUNCTION()) {
        const std::string text = in[1];
        uriParameters p = parseLevel(text, C::kExpression);
        traceLevel(p, function, __LINE__);
        if (C::kDebugChildren && isDebugVerb(p[0])) return answerVerb(p[0]);
        if (!p[0].empty() && p[0] != C::kEntryName) return levelFail(14, __LINE__);
        // "<entry>=" with nothing the expression takes as a key names no entry: never the
        // list, unless the class reads it as no key at all (then a write has no key).
        if (p[1].empty() && text.compare(0, p[0].size() + 1, p[0] + "=") == 0) {
            if constexpr (!C::kUntakenKeyIsNoKey) return levelFail(17, __LINE__);
            if (isWrite(r)) {
                const Key none;
                if constexpr (C::kKey == KeyKind::Composite) return checkComplete(none);
                return fail(C::kMissingKeyCode, __LINE__, C::kKeyName);
            }
        }
        p[0] = C::kEntryName;
        if (!p[1].empty()) {
            // A key taken only in part would name a shorter key: refused for writes, and for
            // numbers always, as "12x" is no number.
            if ((isWrite(r) || C::kKey == KeyKind::Number) && !keyTakenWhole(p)) return levelFail(17, __LINE__);
            if constexpr (C::kKey == KeyKind::Name || C::kKey == KeyKind::Interface) {
                if (!decodeNameKey(p[1])) return levelFail(17, __LINE__);
            } else if constexpr (C::kKey == KeyKind::Number) {
                // A percent-encoded digit is a digit; the key goes on in its plain form.
                unsigned n = 0;
                if (!decodeNameKey(p[1]) || !decodeNumberKey(p[1], n) || n > C::kNumberKeyMax)
                    return levelFail(17, __LINE__);
                p[1] = std::to_string(n);
            } else if constexpr (C::kKey == KeyKind::Composite) {
                // Slot 1 keeps the raw key: a decoded part may hold a comma. Its numbers keep
                // within kNumberKeyMax as a number key does.
                Key key;
                if (!splitKey(p[1], key) || !numbersWithinMax(key)) return levelFail(17, __LINE__);
            }
        }
        // A write of anything below the entry, a name the expression takes as no leaf included,
        // is no write of the entry: asked here too, for a class that restates http_methods.
        if (isWrite(r) && (methodOf(r) != kDelete || C::deleteLeaf(p).empty())) {
            if (const auto answer = C::answerBelowEntry(p, r)) return *answer;
            if (const auto answer = C::refuseBodyNamedAfterPath(p, r, methodOf(r))) return *answer;
        }
        return C::http_methods(p, r);
    }

    // The level of a container with leaves: "<leaf>", nothing, or a debug verb.
    static hxResult_t containerLevel(uriParameters in, request_rec* r) {
        uriParameters p = parseLevel(in[1], kLeafLevel);
        traceSlots(C::debug(), __func__, __LINE__, p, 4);
        if (C::kDebugChildren && isDebugVerb(p[0])) return answerVerb(p[0]);
        if (!p[0].empty() && !hasLeaf(p[0])) return fail(14, __LINE__);
        uriParameters own;
        own[1] = p[0];
        // A name after the leaf is below it, as what the expression left is.
        own.tail = p[1].empty() ? p.tail : "/" + p[1] + p.tail;
        return C::http_methods(own, r);
    }

    // ---- method selection --------------------------------------------------------------

    // Gen B: the class builds and writes its own document.
    static hxResult_t http_methods(uriParameters p, request_rec* r) {
        if constexpr (C::kKey == KeyKind::None && C::kTrace == Trace::Mib) {
            // A MIB container is called by its module's router: its name, then its leaf, which
            // the router took up to the path's end.
            traceSlots(C::debug(), __func__, __LINE__, p, 2);
            if constexpr (C::kDebugChildren) {
                if (p[0] != std::end(C::kWrappers)[-1]) return fail(14, __LINE__);
                if (isDebugVerb(p[1])) return answerVerb(p[1]);
            }
        }
        if (r == nullptr) return fail(10, __LINE__);
        if constexpr ((C::kMethods & kGet) != 0) {
            if (methodOf(r) == kGet)
                return writeWrapped(r, std::begin(C::kWrappers), std::size(C::kWrappers),
                                    [&](rapidjson::Value& value, Allocator& a) { return C::http_GET(p, value, a, r); });
        }
        return writeMethods(p, r);
    }

    // Gen A: the level fills its parent's value; the module entry writes.
    static hxResult_t http_methods(uriParameters p, request_rec* r, rapidjson::Value& parent, Allocator& a) {
        if (r == nullptr) return fail(10, __LINE__);
        if constexpr ((C::kMethods & kGet) != 0) {
            if (methodOf(r) == kGet) return C::http_GET(p, parent, a, r);
        }
        return writeMethods(p, r);
    }

    static DebugSwitch& debug() {
        static DebugSwitch flag;
        return flag;
    }
    static hxResult_t debugSet(bool on) {
        return setDebug(C::sHxModuleName, C::debug(), on, C::kDebugSetName != nullptr ? C::kDebugSetName : __func__);
    }
    static bool debugGet() { return C::debug().on; }

    // ---- GET ---------------------------------------------------------------------------

    static hxResult_t http_GET(uriParameters p, rapidjson::Value& value, Allocator& a, request_rec* r) {
        if (r == nullptr) return fail(10, __LINE__);
        if constexpr (C::kReadsPerToken) {
            if (p[1].empty() && hasQuery(r)) return readPerToken(value, a, r);
            return C::http_GET_uriParameters(p, false, value, a);
        }
        if (hasQuery(r)) return C::http_GET_uriQuery(p, true, value, a, r);
        return C::http_GET_uriParameters(p, false, value, a);
    }

    static hxResult_t http_GET_uriParameters(uriParameters p, bool all, rapidjson::Value& value, Allocator& a) {
        return readByKey(p[1], leafSelection(C::kKey == KeyKind::None ? p[1] : p[2], all), value, a);
    }

    static hxResult_t http_GET_uriQuery(uriParameters p, bool all, rapidjson::Value& value, Allocator& a,
                                        request_rec* r) {
        std::vector<std::string> tokens;
        const Selection s = querySelection(r, all, tokens);
        if constexpr (C::kQueryReadsKeyEntry) return readByKey(p[1], s, value, a);
        if constexpr (C::kKey != KeyKind::None) {
            if (!p[1].empty()) {
                Key key;
                key.text = p[1];
                const bool lookUp = C::kKey != KeyKind::Interface || C::kQueryLooksUpInterface;
                hxResult_t res = lookUp ? toKey(p[1], key) : result();
                if (res.code != 0) return res;
                if constexpr (C::kForm == Form::GenA) return readOne(key, s, value, a);
                if (key.present()) return read(&key, s, value, a);
            }
        }
        return read(nullptr, s, value, a);
    }

    // The list's walk, one _getNext after another and at most kMaxWalkSteps steps: the end
    // code ends it with success, 137 and 31 pass an entry over, any other failure ends it with
    // that result. `visit` sees each entry's key in order and may end the walk with a failure.
    // A nested walk takes each level up to kMaxWalkSteps steps and passes over the first parts
    // that `filter` does not give.
    template <class Visit>
    static hxResult_t walkKeys(Visit&& visit, const Key* filter = nullptr) {
        if constexpr (C::kWalk == Walk::Nested) {
            return walkNested(visit, filter);
        } else {
            (void)filter;
            Key previous;
            unsigned found = 0;
            for (unsigned step = 0; step < kMaxWalkSteps; ++step) {
                Key key;
                hxResult_t res;
                if constexpr (C::kKey == KeyKind::Name) {
                    res = C::_getNext(previous.text, key.text);
                    previous = key;
                } else if constexpr (C::kKey == KeyKind::Composite) {
                    res = C::_getNext(static_cast<const Key&>(previous), key);
                    previous = key;
                } else if constexpr (C::kKey == KeyKind::Number) {
                    res = C::_getNext(found, key.number, key.text);
                } else {
                    res = C::_getNext(step, key.number, key.text);
                }
                if (res.code == C::kEndCode) break;
                if (isSkipCode(res.code)) continue;
                if (res.code != 0) return res;
                ++found;
                res = visit(static_cast<const Key&>(key));
                if (res.code != 0) return res;
            }
            return result();
        }
    }

    template <class D = C>
    static hxResult_t createJson(std::string leaf, typename D::st_BllData data, bool all, Allocator& a,
                                 rapidjson::Value& out) {
        const auto& leaves = C::leaves();
        for (const auto& l : leaves)
            if ((all || leaf == l.name) && !renderLeaf(l, data, out, a)) return fail(20, __LINE__, l.shownValueText());
        return result();
    }

    // ---- POST and PATCH ----------------------------------------------------------------

    static hxResult_t http_POST(uriParameters p, request_rec* r) { return C::http_POST_PATCH(true, p, r); }
    static hxResult_t http_PATCH(uriParameters p, request_rec* r) { return C::http_POST_PATCH(false, p, r); }

    static hxResult_t http_POST_PATCH(bool post, uriParameters p, request_rec* r) {
        // Only the form the class uses is compiled: the other may need members it lacks.
        if constexpr (C::kWriteForm == WriteForm::SingleMultiple) {
            return writeSingleMultiple(post, p, r);
        } else {
            if constexpr (C::kForm == Form::GenA) {
                if (post) return createGenA(p, r);
            }
            return writeOneObject(post, p, r);
        }
    }

    static hxResult_t http_POST_PATCH_single(bool post, uriParameters p, bool given, rapidjson::Value& body) {
        typename C::st_BllData data{};
        Key key;
        if (hxResult_t res = startWrite(p, data, key); res.code != 0) return res;
        if (!given) return fail(C::kParamMissingCode, __LINE__);
        hxResult_t res = C::parseJson(data, body);
        if (res.code != 0) return res;
        res = reconcileKey(true, key, data);
        if (res.code != 0) return res;
        if (!post) {
            res = overCurrent(key, data, body);
            if (res.code != 0) return res;
            return C::_setValues(data);
        }
        return createAndSet(data);
    }

    // The elements in order, each as one write (http_POST_PATCH_single), every one of them
    // checked first (checkArrayElement).
    static hxResult_t http_POST_PATCH_multiple(bool post, uriParameters p, rapidjson::Value& array) {
        return applyCheckedArray(
            array, [&](rapidjson::Value& element) { return C::checkArrayElement(post, p, element); },
            [&](rapidjson::Value& element) { return C::http_POST_PATCH_single(post, p, true, element); });
    }

    // ---- array bodies --------------------------------------------------------------------

    // An array body is checked whole before its first element is applied, so that no write is
    // left half done for a body that could never have been applied whole: `check(element)` runs
    // for every element first, reading it as its write would (its shape, member types, texts,
    // required members, and a body key held against the URL's) without asking any daemon, and
    // the first refusal it finds is the answer with nothing applied. Then `apply(element)` runs
    // in order; a refusal there (a daemon's) ends the request with the elements before it
    // applied. The template's array loops and the classes' own use this one step.
    template <class Check, class Apply>
    static hxResult_t applyCheckedArray(rapidjson::Value& array, Check&& check, Apply&& apply) {
        for (auto& element : array.GetArray()) {
            hxResult_t res = check(element);
            if (res.code != 0) return res;
        }
        hxResult_t res = result();
        for (auto& element : array.GetArray()) {
            res = apply(element);
            if (res.code != 0) return res;
        }
        return res;
    }

    // The check of one element of an array POST or PATCH (applyCheckedArray): the element read
    // as http_POST_PATCH_single reads it, over the defaults (21 for no object, the readers'
    // codes), and its key taken as that write takes it (the URL's key, which the element must
    // not contradict, kKeyMismatchCode; else the element's, kMissingKeyCode, or 136 for an
    // interface, without one). An interface is held as its text: it is looked up when the
    // element is applied. A class whose single write reads otherwise restates this; so does one
    // with a composite key (a part may be an interface).
    template <class D = C>
    static hxResult_t checkArrayElement(bool, const uriParameters& p, rapidjson::Value& element) {
        static_assert(C::kKey != KeyKind::Composite, "a composite key: the class states its own checkArrayElement");
        typename D::st_BllData data{};
        if constexpr (C::kKey == KeyKind::Interface) {
            C::_setDefault(data);
            hxResult_t res = parseAtUrlKey(data, element, p[1]);
            if (res.code != 0 || !p[1].empty()) return res;
            if ((data.mask & keyBit()) == 0) return fail(136, __LINE__);
            // An empty name is refused without asking the daemon.
            unsigned index = 0;
            if ((data.*C::kKeyField).empty()) return hxBll::interfaces::interface_stringToId(data.*C::kKeyField, index);
            return res;
        } else {
            Key key;
            hxResult_t res = startWrite(p, data, key);
            if (res.code == 0) res = C::parseJson(data, element);
            if (res.code == 0) res = reconcileKey(true, key, data);
            return res;
        }
    }

    // A write's body read over `data` (parseJson), each key member it gave then held against the
    // URL's key as the level decoded it (refuseOtherBodyKey; an empty `urlKey`, no key in the
    // URL, holds nothing against it). For name and interface keys, compared as texts; no daemon
    // is asked. A refusal is traced under the caller's name and line.
    template <class R>
    static hxResult_t parseAtUrlKey(R& data, rapidjson::Value& body, const std::string& urlKey,
                                    const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) {
        static_assert(C::kKey == KeyKind::Name || C::kKey == KeyKind::Interface, "a key held as its text");
        hxResult_t res = C::parseJson(data, body);
        if (res.code != 0 || urlKey.empty()) return res;
        Key url;
        url.text = urlKey;
        return refuseOtherBodyKey(url, data, function, line);
    }

    template <class D = C>
    static hxResult_t parseJson(typename D::st_BllData& data, rapidjson::Value& body) {
        hxResult_t res = result();
        res.code = 21;
        if (!body.IsObject()) return res;
        data.mask = 0;
        const auto& leaves = C::leaves();
        for (size_t i = 0; i < leaves.size(); ++i) {
            if (!leaves[i].readFromBodies()) continue;
            int answer = readLeaf(leaves[i], data, body, res);
            if (answer == 1) return res;
            if (answer == 0) data.mask |= 1u << i;
        }
        if (C::kBodyNeedsMember && data.mask == 0) return res;
        res.code = 0;
        return res;
    }

    template <class D = C>
    static hxResult_t _setDefault(typename D::st_BllData& data) {
        data = typename D::st_BllData{};
        return result();
    }

    template <class D = C>
    static hxResult_t _createNew(typename D::st_BllData&) {
        return result();
    }

    // Refusals a class makes before a body is read (an entry attached elsewhere, say).
    template <class D = C>
    static hxResult_t _checkWrite(const typename D::st_BllData&) {
        return result();
    }

    // The setters in leaf order, each only for a leaf the body gave; the first failure stops. A
    // setter shared by several leaves (an address and its mask, say) runs once, at its first leaf.
    template <class D = C>
    static hxResult_t _setValues(typename D::st_BllData& data) {
        const auto& leaves = C::leaves();
        std::vector<decltype(leaves[0].setter)> called;
        for (size_t i : setterOrder()) {
            const auto setter = leaves[i].setter;
            if (setter == nullptr || leaves[i].key || (data.mask & (1u << i)) == 0) continue;
            if (std::find(called.begin(), called.end(), setter) != called.end()) continue;
            called.push_back(setter);
            hxResult_t res = setter(data);
            if (res.code != 0) {
                if (res.detail.empty()) res.detail = leaves[i].display;
                traceFailure(C::debug(), __func__, __LINE__);
                return res;
            }
        }
        return result();
    }

    // ---- bodies that name entries -------------------------------------------------------

    // A write whose body names one entry or several: the body object itself, or the array
    // under the member kEntryName ({"<entry>": [...]}). Each item is read by parseJson over the
    // defaults; it takes its key as a one-object write does: where the URL gives a part, an item
    // naming it otherwise is refused (kKeyMismatchCode, the part's name as detail), a part the
    // URL lacks comes from the item, and a part neither gives answers its own code. Every item
    // is read before the class writes any. `listForm`: the body was the array form.
    template <class D = C>
    static hxResult_t readBodyEntries(const uriParameters& p, rapidjson::Value& body,
                                      std::vector<typename D::st_BllData>& items, bool& listForm) {
        items.clear();
        listForm = false;
        if (!body.IsObject()) return fail(21, __LINE__);
        typename D::st_BllData defaults{};
        Key urlKey;
        hxResult_t res = startWrite(p, defaults, urlKey);
        if (res.code != 0) return res;
        return readBodyItems(body, listForm, [&](rapidjson::Value& item) {
            typename D::st_BllData data = defaults;
            Key key = urlKey;
            hxResult_t step = C::parseJson(data, item);
            if (step.code == 0) step = reconcileKey(true, key, data);
            if (step.code == 0) items.push_back(data);
            return step;
        });
    }

    // The same items over the defaults alone, for a class that files them by their keys itself.
    template <class D = C>
    static hxResult_t readBodyEntries(rapidjson::Value& body, std::vector<typename D::st_BllData>& items,
                                      bool& listForm) {
        items.clear();
        typename D::st_BllData defaults{};
        C::_setDefault(defaults);
        return readBodyItems(body, listForm, [&](rapidjson::Value& item) {
            typename D::st_BllData data = defaults;
            hxResult_t step = C::parseJson(data, item);
            if (step.code == 0) items.push_back(data);
            return step;
        });
    }

    // The items of a body that names entries, each handed to `read` in order, the first failure
    // the answer: the body object itself, or each element of the array under kEntryName. A body
    // that is no object is 21; a list that is no array, or an element that is no object, is 21
    // naming the list, never passed over. `kObjectBodyLogged`: an object body writes the level-3
    // line "parseJson:<line> not array" whatever the switch.
    // The walk is readBodyForms' for the array form; this adds the lines the items' readers log.
    template <class Read>
    static hxResult_t readBodyItems(rapidjson::Value& body, bool& listForm, Read read) {
        if (body.IsObject()) {
            const auto list = body.FindMember(C::kEntryName);
            if (list == body.MemberEnd()) {
                if (C::kObjectBodyLogged) hxSyslog(LOG_ERR, "%s:%d not array \n", "parseJson", __LINE__);
            } else if (!list->value.IsArray()) {
                trace(C::debug(), "%s:%d Invalid array \n", __func__, __LINE__);
            } else {
                trace(C::debug(), "%s:%d array, size: %u \n", __func__, __LINE__,
                      static_cast<unsigned>(list->value.Size()));
            }
        }
        return readBodyForms(kEntryListBody, body, listForm, read);
    }

    // ---- DELETE ------------------------------------------------------------------------

    // The leaf a DELETE's URL names below an entry, empty for none: a list level's slot 2,
    // where the template's GET reads it too. A class whose level puts it elsewhere restates this.
    static std::string deleteLeaf(const uriParameters& p) {
        if constexpr (C::kKey == KeyKind::None) return std::string();
        else return p[2];
    }

    // Whether `name` is, whole, a leaf of the class's leaf table (none without one).
    template <class D = C>
    static bool inLeafTable(const std::string& name) {
        if constexpr (detail::HasLeaves<D>::value) {
            for (const auto& l : D::leaves())
                if (name == l.name) return true;
        }
        return false;
    }

    // What a POST's or PATCH's URL names below the entry, empty for none: the leaf a DELETE
    // would name, a container's slot 1 (the rest of its URL), or where the level leaves that
    // name in its tail (kLeafInTail) the tail's first segment. A class whose own write reads
    // that text (a value in the URL) restates this.
    static std::string writeLeaf(const uriParameters& p) {
        if constexpr (C::kLeafInTail) return firstName(p.tail);
        else if constexpr (C::kKey == KeyKind::None) return p[1];
        else return C::deleteLeaf(p);
    }

    // The leaves and leaf-lists an entry's GET shows beyond those of its leaf table, for a class
    // that renders its members itself (its own createJson): each member holding no object and
    // no array of objects, whether a given entry holds it or not. None by default.
    static const std::vector<std::string>& shownLeaves() {
        static const std::vector<std::string> none;
        return none;
    }

    // Whether `name` is, whole, a leaf of the entry: one of its leaf table, or one the class
    // declares its GET shows (shownLeaves). It is declared, never rendered nor asked of a
    // daemon: a leaf is one whatever the entry holds. A name holding a "/" is none.
    template <class D = C>
    static bool isEntryLeaf(const std::string& name) {
        if (name.empty() || name.find('/') != std::string::npos) return false;
        if (inLeafTable<D>(name)) return true;
        for (const std::string& shown : D::shownLeaves())
            if (name == shown) return true;
        return false;
    }

    static hxResult_t http_DELETE(uriParameters p, request_rec* r) {
        if (!p[1].empty() || C::kForm == Form::GenA) {
            Key key;
            if constexpr (C::kForm == Form::GenA) {
                if (p[1].empty()) return fail(C::kMissingKeyCode, __LINE__, C::kKeyName);
                if (!decodeNumberKey(p[1], key.number)) return fail(C::kInvalidKeyCode, __LINE__, C::kKeyName);
                key.text = p[1];
                hxResult_t res = C::checkDeleteBodyKey(key, r);
                if (res.code != 0) return res;
            } else {
                // A body naming another entry is refused before any daemon is asked (an
                // interface's look-up included).
                Key url;
                if (urlWholeKey(p[1], url)) {
                    hxResult_t res = C::checkDeleteBodyKey(url, r);
                    if (res.code != 0) return res;
                }
                hxResult_t res = toKey(p[1], key);
                if (res.code != 0) return res;
                res = checkComplete(key);
                if (res.code != 0) return res;
            }
            return deleteKey(key);
        }
        rapidjson::Document doc;
        rapidjson::Value body;
        bool given = false;
        hxResult_t res = readBody(C::sHxModuleName, r, given, doc, body);
        if (res.code != 0) return res;
        if (!given) return fail(16, __LINE__);
        if (body.IsArray()) {
            // Every element's key is read before the first entry goes; an element without the
            // key is passed over.
            return applyCheckedArray(
                body,
                [&](rapidjson::Value& element) {
                    Key key;
                    hxResult_t read = result();
                    return readBodyKey(element, key, read) == 1 ? read : result();
                },
                [&](rapidjson::Value& element) {
                    Key key;
                    hxResult_t step = result();
                    const int answer = keyFromBody(element, key, step);
                    if (answer == 2) return result();
                    if (answer == 1) return step;
                    return deleteKey(key);
                });
        }
        Key key;
        int answer = body.IsObject() ? keyFromBody(body, key, res) : 2;
        if (answer == 1) return res;
        if (answer == 2) return fail(20, __LINE__);
        return deleteKey(key);
    }

    // The key a DELETE body object names, as it reads: its members by their readers, a number
    // key decoded (17); no daemon is asked, so an interface is not looked up (keyFromBody does
    // that). 0 read, 1 unusable (res set), 2 a key member absent.
    static int readBodyKey(rapidjson::Value& object, Key& key, hxResult_t& res) {
        if constexpr (C::kKey == KeyKind::Composite) {
            const auto& parts = C::keyParts();
            for (size_t i = 0; i < partKinds().count; ++i) {
                std::string text;
                unsigned number = 0;
                int answer = parts[i].kind == PartKind::Number
                                 ? hxJson::checkRead_Number(parts[i].name, object, number, res, "")
                                 : hxJson::checkRead_String(parts[i].name, object, text, res, "");
                if (answer != 0) return answer;
                key.set(i, parts[i].kind == PartKind::Number ? std::to_string(number) : text, number);
            }
        } else {
            std::string name;
            int answer = hxJson::checkRead_String(C::kKeyName, object, name, res, "");
            if (answer != 0) return answer;
            key.text = name;
            if constexpr (C::kKey == KeyKind::Number) {
                if (!decodeNumberKey(name, key.number)) {
                    res = fail(17, __LINE__);
                    return 1;
                }
            }
        }
        return 0;
    }

    // Whether a DELETE's URL gives every part of the class's key, so that it names one entry:
    // a container has none to give; a composite key needs all its parts. A class whose level
    // puts its key elsewhere restates this.
    static bool deleteGivesWholeKey(const uriParameters& p) {
        if constexpr (C::kKey == KeyKind::None) {
            (void)p;
            return true;
        } else {
            Key key;
            return urlWholeKey(p[1], key);
        }
    }

    // The node a refused DELETE body names: the class's entry.
    static const char* deleteEntryNode(const uriParameters&) { return C::kEntryName; }
    // The member a body names the entry by, wrapping it ({"<entry>":{...}} or [...]): kEntryName;
    // in the Gen A frame the node its router took.
    static const char* bodyEntryName(const uriParameters&) { return C::kEntryName; }

    // A DELETE whose URL gives no key or only part of it removes what the URL alone selects,
    // often several entries; where the class reads no body there (kKeylessDeleteBody), a body
    // would have named what to delete, so one of a byte or more is refused (21, the entry's
    // node as detail) before anything is called. None without a body, or where the class reads
    // it. The method dispatch asks this before any class's DELETE runs.
    static std::optional<hxResult_t> refuseKeylessDeleteBody(const uriParameters& p, request_rec* r) {
        if (C::kKeylessDeleteBody == KeylessDeleteBody::Read || C::deleteGivesWholeKey(p)) return std::nullopt;
        if (C::kKeylessDeleteBody == KeylessDeleteBody::WithoutAnyKey && p[1].empty()) return std::nullopt;
        const char* body = nullptr;
        long length = 0;
        if (read_body(r, &body, &length) != 0) return fail(11, __LINE__);
        if (length <= 0) return std::nullopt;
        return fail(21, __LINE__, C::deleteEntryNode(p));
    }

    // A DELETE body where the URL names one entry: none, or a JSON object (21) whose entry
    // objects, in the forms the class's DELETE reads (readBodyForms, kDeleteBodyForms), are each
    // handed to `check` (the key it may repeat held against the URL's). The body is read with
    // the core's readers: its text (10, 11; not UTF-8 21, a NUL in a text 27), then its JSON.
    template <class Check>
    static hxResult_t checkDeleteBody(request_rec* r, Check&& check) {
        BodyText text;
        bool given = false;
        hxResult_t res = readBodyText(C::sHxModuleName, r, text, given);
        if (res.code != 0 || !given) return res;
        rapidjson::Value body;
        res = parseBodyText(C::sHxModuleName, text, body);
        if (res.code != 0) return res;
        bool listForm = false;
        return readBodyForms(C::kDeleteBodyForms, body, listForm, check);
    }

    // The entry objects of a body in the forms `forms` allows, each handed to `visit` in order,
    // the first failure the answer: the flat object itself, or the object or each element of
    // the array under the member kEntryName. A body that is no object is 21; a member kEntryName
    // in a form not allowed, or an element that is no object, is 21 naming it. The writes'
    // check (refuseUntakenBodyForm), the DELETE's (checkDeleteBody) and the items' readers
    // (readBodyItems) read bodies through this.
    template <class Visit>
    static hxResult_t readBodyForms(unsigned forms, rapidjson::Value& body, bool& listForm, Visit&& visit,
                                    const char* entryName = C::kEntryName) {
        listForm = false;
        if (!body.IsObject()) return fail(21, __LINE__);
        const auto entry = entryName[0] == '\0' ? body.MemberEnd() : body.FindMember(entryName);
        if (entry == body.MemberEnd()) return visit(body);
        rapidjson::Value& inner = entry->value;
        if (inner.IsObject() && (forms & kEntryObjectBody) != 0) return visit(inner);
        if (!inner.IsArray() || (forms & kEntryListBody) == 0) return fail(21, __LINE__, entryName);
        listForm = true;
        for (auto& item : inner.GetArray()) {
            if (!item.IsObject()) return fail(21, __LINE__, entryName);
            hxResult_t res = visit(item);
            if (res.code != 0) return res;
        }
        return result();
    }

    // A write whose body names the entry in a form the class's readers do not take (a member
    // kEntryName holding what kBodyForms, or for a DELETE kDeleteBodyForms, does not allow) is
    // refused with 21 naming it before anything is called: the body was meant for the entry,
    // and reading it flat would write the entry with none of it. Only a body whose text may
    // hold the name is parsed here; a body the readers refuse is left to the class's steps.
    static std::optional<hxResult_t> refuseUntakenBodyForm(const uriParameters& p, request_rec* r, unsigned method) {
        const char* entryName = C::bodyEntryName(p);
        if (entryName == nullptr || entryName[0] == '\0') return std::nullopt;
        const char* raw = nullptr;
        long length = 0;
        if (read_body(r, &raw, &length) != 0 || length <= 0 || raw == nullptr) return std::nullopt;
        const std::string_view view(raw, static_cast<size_t>(length));
        if (view.find(entryName) == std::string_view::npos && view.find("\\u") == std::string_view::npos)
            return std::nullopt;
        BodyText text;
        bool given = false;
        if (readBodyText(C::sHxModuleName, r, text, given).code != 0 || !given) return std::nullopt;
        rapidjson::Value body;
        if (parseBodyText(C::sHxModuleName, text, body).code != 0 || !body.IsObject()) return std::nullopt;
        bool listForm = false;
        const unsigned forms = method == kDelete ? C::kDeleteBodyForms : C::kBodyForms;
        const hxResult_t res =
            readBodyForms(forms, body, listForm, [](rapidjson::Value&) { return result(); }, entryName);
        if (res.code != 0) return res;
        return std::nullopt;
    }

    // Whether the class's readers take a body member `name` that a node of the write's path
    // has: the entry under its node's name (bodyEntryName) at the body's top in a form the
    // method's forms allow (refuseUntakenBodyForm judges the form), a name kBodyNodeMembers
    // lists, or after "/<leaf>" that leaf's own member (at the top or in an element). `element`:
    // the member stands in an element of an array body.
    static bool takesNodeMember(const uriParameters& p, const std::string& name, unsigned method, bool element) {
        for (const char* listed : C::kBodyNodeMembers)
            if (name == listed) return true;
        // The leaf's member in an array's element too: the elements are entries.
        std::string leaf = C::writeLeaf(p);
        if (leaf.size() > 1 && leaf.back() == '/') leaf.pop_back();
        // A leaf named by more than one segment ("timers/wtr") has the last one's member.
        if (!leaf.empty() && name == leaf.substr(leaf.find_last_of('/') + 1) && C::isEntryLeaf(leaf)) return true;
        if (element) return false;
        const unsigned forms = method == kDelete ? C::kDeleteBodyForms : C::kBodyForms;
        const char* entry = C::bodyEntryName(p);
        return entry != nullptr && name == entry && (forms & (kEntryObjectBody | kEntryListBody)) != 0;
    }

    // A write whose body wraps itself in the node it is sent to, one above it on the path, the
    // module, or the entry a URL stopping at a table names, in a member the class's readers do
    // not take (takesNodeMember), at its top or in an element of a top-level array, is refused
    // with 21 naming the member before anything is called: read as it stands, the body would
    // act as one without its members. The method dispatch asks this (bodyMemberNamingPath).
    static std::optional<hxResult_t> refuseBodyNamedAfterPath(const uriParameters& p, request_rec* r, unsigned method) {
        const auto member = bodyMemberNamingPath(r, C::bodyEntryName(p), [&](const std::string& name, bool element) {
            return C::takesNodeMember(p, name, method, element);
        });
        if (!member) return std::nullopt;
        return fail(21, __LINE__, member->c_str());
    }

    // The key members a body gives, each by its reader, into `data` with their mask bits: every
    // key leaf that holds a member (keyLeaves), writable, read-only or read only as a key; the
    // other members are not read. The first unusable one is the answer. A class reading its key
    // members otherwise restates this.
    template <class R>
    static hxResult_t parseBodyKey(R& data, rapidjson::Value& body) {
        hxResult_t res = result();
        data.mask = 0;
        const auto& leaves = C::leaves();
        for (const KeyLeaf& k : keyLeaves()) {
            if (!detail::holdsMember(leaves[k.leaf]) && leaves[k.leaf].fromText == nullptr) continue;
            const int answer = readLeaf(leaves[k.leaf], data, body, res);
            if (answer == 1) return res;
            if (answer == 0) data.mask |= 1u << k.leaf;
        }
        res.code = 0;
        return res;
    }

    // The template's DELETE under every key part: the body held against the URL's key. A class
    // whose key members are no leaves restates this (checkDeleteBody with its own comparison).
    static hxResult_t checkDeleteBodyKey(const Key& url, request_rec* r) { return refuseOtherDeleteBodyKey(url, r); }

    // A DELETE acts only on the entry its URL names (every key part, `url` as the level gave
    // it, interfaces not looked up): a body may be empty, an object without key members, or
    // one repeating the URL's key; one naming another entry is refused (refuseOtherBodyKey:
    // kKeyMismatchCode with the key member), and a key member of the wrong type gets its
    // reader's code. Only the key leaves are read; no daemon is asked. A class whose DELETE is
    // its own calls this once the URL's own key is checked, before its first daemon call.
    static hxResult_t refuseOtherDeleteBodyKey(const Key& url, request_rec* r,
                                               const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) {
        return refuseOtherDeleteBodyKey(
            r, [&](typename C::st_BllData& record) { setKey(url, record); }, function, line);
    }
    // The same, `url` the record holding every key member as the URL gives it.
    template <class R>
    static hxResult_t refuseOtherDeleteBodyKey(const R& url, request_rec* r,
                                               const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) {
        return refuseOtherDeleteBodyKey(
            r, [&](R& record) { record = url; }, function, line);
    }
    // The same, `putUrlKey(record)` putting the URL's key into a record, so that the key
    // members the URL does not give compare alike. Each entry object the body names is read over
    // a record that holds the URL's key, as the writes read theirs.
    template <class PutUrlKey>
    static hxResult_t refuseOtherDeleteBodyKey(request_rec* r, PutUrlKey&& putUrlKey,
                                               const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) {
        return checkDeleteBody(r, [&](rapidjson::Value& body) {
            typename C::st_BllData parsed{};
            C::_setDefault(parsed);
            putUrlKey(parsed);
            hxResult_t res = C::parseBodyKey(parsed, body);
            if (res.code != 0) return res;
            auto url = parsed;
            putUrlKey(url);
            return refuseOtherBodyKey(url, parsed, function, line);
        });
    }

    // A DELETE whose URL names a leaf of an entry (`leaf` not empty) deletes nothing: a leaf is
    // no entry, and removing the entry for it would remove more than asked (12, the leaf as
    // detail). The method dispatch asks this before any class's DELETE runs; a router that
    // reaches a DELETE outside the dispatch asks it itself.
    static hxResult_t refuseLeafDelete(const std::string& leaf) {
        if (leaf.empty()) return result();
        return fail(12, __LINE__, leaf.c_str());
    }

    // A write of what its level left below the segments the level took (the parse's tail, a
    // trailing "/" alone aside) acts on nothing: a DELETE is 12 with the tail's first segment,
    // whole, as detail (or the harmless success of kLeafDeleteIsNoOp), a POST or PATCH the
    // level's 14. No daemon is called. The method dispatch asks this before any class's write
    // runs, after the class's own leaf (deleteLeaf); so does a list level. A router that hands
    // the rest of its level to a child entry's class hands the child's parse, so that the check
    // stands at the child.
    static std::optional<hxResult_t> answerBelowEntry(const uriParameters& p, request_rec* r) {
        // A POST or PATCH naming below the entry what is no leaf of it (an unknown name, or
        // more than one segment) would write the entry for it.
        // A level that leaves that name in its tail (kLeafInTail) has it read here: below it is
        // what follows it.
        std::string below = p.tail;
        if (methodOf(r) != kDelete) {
            std::string leaf = C::writeLeaf(p);
            if (leaf.size() > 1 && leaf.back() == '/') leaf.pop_back();
            if (!leaf.empty() && !C::isEntryLeaf(leaf)) return fail(14, __LINE__);
            if constexpr (C::kLeafInTail) below = afterFirstName(p.tail);
        }
        if (below.empty() || below == "/") return std::nullopt;
        if (methodOf(r) == kDelete) return answerLeafDelete(firstName(p.tail));
        return fail(14, __LINE__);
    }

    // A DELETE naming `leaf` (not empty) below an entry does nothing: 12, or a success where
    // the class says such a DELETE is harmless.
    static hxResult_t answerLeafDelete(const std::string& leaf) {
        if constexpr (C::kLeafDeleteIsNoOp) return result();
        else return refuseLeafDelete(leaf);
    }

    // Whether the parsed body gave the leaf `name`: its mask bit is set (a name no leaf has:
    // false). For a write's own checks, beyond the setters the template runs.
    template <class R>
    static bool bodyGave(const R& data, const char* name) {
        return (data.mask & leafBit(name)) != 0;
    }

    // The parts of the composite key a list's level left in slot 1, decoded (the level has
    // checked that they split and decode); an empty slot gives no part.
    static Key compositeKey(const std::string& raw) {
        Key key;
        if (!raw.empty()) splitKey(raw, key);
        return key;
    }

protected:
    // A write acts only on the entry its URL names: each key leaf the parsed body gave (its
    // mask bit set) must hold what `url` holds, else kKeyMismatchCode naming the key member
    // (kKeyMismatchNamed). Key leaves: those of the key's parts in part order (a leaf named as
    // a part, or bound to a part's field: the part's name is the detail), then in leaf order
    // the leaf named kKeyName, any bound to kKeyField or kIndexField, and those marked as keys
    // (keyLeaf, asKey). A leaf named as a part compares the part's field (its number for a
    // number part, else its text), one named kKeyName but bound to no key field the key kind's
    // field (kIndexField for a number key, else kKeyField), the others their own member; with
    // kEmptyBodyKeyIsNone an empty body key is no key. `url` is the parsed record with the
    // URL's key in it, so that what the URL does not give compares alike. A refusal is traced
    // under the caller's name and line.
    template <class R>
    static hxResult_t refuseOtherBodyKey(const R& url, const R& parsed, const char* function = __builtin_FUNCTION(),
                                         int line = __builtin_LINE()) {
        const auto& leaves = C::leaves();
        for (const KeyLeaf& k : keyLeaves()) {
            if ((parsed.mask & (1u << k.leaf)) == 0) continue;
            if (bodyKeyAlike(k, leaves[k.leaf], url, parsed)) continue;
            return fail(C::kKeyMismatchCode, line, C::kKeyMismatchNamed ? k.detail : "", function);
        }
        return result();
    }
    // The same, the URL's key given as the level decoded it (the parts it lacks compare alike).
    template <class R>
    static hxResult_t refuseOtherBodyKey(const Key& url, const R& parsed, const char* function = __builtin_FUNCTION(),
                                         int line = __builtin_LINE()) {
        R expected = parsed;
        setKey(url, expected);
        return refuseOtherBodyKey(static_cast<const R&>(expected), parsed, function, line);
    }

    // The debug verbs: the switch set through the class's set function, or read.
    static hxResult_t answerVerb(const std::string& verb) {
        const DebugVerb v = debugVerbOf(verb);
        if (C::kDebugSetName != nullptr && v != DebugVerb::Get) return C::debugSet(v == DebugVerb::Enable);
        hxResult_t r = answerDebugVerb(C::sHxModuleName, verb, C::debug());
        if constexpr (C::kTableNamesLevelResults && C::kKey != KeyKind::None) {
            if (v == DebugVerb::Get) r.moduleName = std::end(C::kWrappers)[-1];
        }
        return r;
    }

    // A failure of a list's level: under the table's name where the class says so.
    static hxResult_t levelFail(int code, int line, const char* function = __builtin_FUNCTION()) {
        hxResult_t r = fail(code, line, "", function);
        if constexpr (C::kTableNamesLevelResults) r.moduleName = std::end(C::kWrappers)[-1];
        return r;
    }

    static hxResult_t fail(int code, int line, const char* detail = "", const char* function = __builtin_FUNCTION()) {
        if constexpr (C::kTraceFailureCodes) traceFailureCode(C::debug(), function, line, code);
        else traceFailure(C::debug(), function, line);
        hxResult_t r = result(detail);
        r.code = code;
        return r;
    }

    // A failure of a write's body or of a query, under the class's lead read (kLeadReadName).
    static hxResult_t asLeadRead(hxResult_t r) {
        if constexpr (C::kLeadReadName != nullptr) {
            // Only these: a text refused inside the body (27) names its member.
            if (r.code == 10 || r.code == 11 || r.code == 21 || r.code == C::kQueryRefusedCode) {
                r.moduleName = *C::kLeadReadName;
                r.detail = C::kLeadReadDetail;
            }
        }
        return r;
    }

    // The class's parseJson; a body that is no object fails as the lead read's (a member's own
    // refusal stays the class's).
    template <class R>
    static hxResult_t parseBody(R& data, rapidjson::Value& body) {
        hxResult_t res = C::parseJson(data, body);
        return res.code != 0 && !body.IsObject() ? asLeadRead(res) : res;
    }

    // A query whose first token is not "fields".
    static hxResult_t refuseQuery(int line, const char* function = __builtin_FUNCTION()) {
        return asLeadRead(fail(C::kQueryRefusedCode, line, "", function));
    }

private:
    // A leaf that holds the key, what compares it and what a refusal names.
    enum class KeyHold { Leaf, Part, Field };
    struct KeyLeaf {
        size_t leaf;
        KeyHold hold;
        size_t part;
        const char* detail;
    };

    static const std::vector<KeyLeaf>& keyLeaves() {
        static const std::vector<KeyLeaf> list = [] {
            const auto& leaves = C::leaves();
            std::vector<KeyLeaf> out;
            std::vector<bool> taken(leaves.size(), false);
            if constexpr (detail::HasKeyParts<C>::value) {
                size_t p = 0;
                for (const auto& part : C::keyParts()) {
                    for (size_t i = 0; i < leaves.size(); ++i) {
                        if (taken[i]) continue;
                        const bool named = std::string(leaves[i].name) == part.name;
                        const bool bound =
                            detail::boundTo(leaves[i], part.text) || detail::boundTo(leaves[i], part.number);
                        if (!named && !bound) continue;
                        taken[i] = true;
                        out.push_back({i, named ? KeyHold::Part : KeyHold::Leaf, p, part.name});
                    }
                    ++p;
                }
            }
            for (size_t i = 0; i < leaves.size(); ++i) {
                if (taken[i]) continue;
                const bool named = std::string(leaves[i].name) == C::kKeyName;
                const bool bound = boundToKeyField(leaves[i]);
                if (named && !bound && keyFieldKnown()) out.push_back({i, KeyHold::Field, 0, leaves[i].name});
                else if (named || bound || leaves[i].key) out.push_back({i, KeyHold::Leaf, 0, leaves[i].name});
            }
            return out;
        }();
        return list;
    }

    // Whether the class names its key's field as its key kind reads it.
    static constexpr bool keyFieldKnown() {
        if constexpr (C::kKey == KeyKind::Number) return detail::HasIndexField<C>::value;
        else if constexpr (C::kKey == KeyKind::Name || C::kKey == KeyKind::Interface)
            return detail::HasKeyField<C>::value;
        else return false;
    }

    template <class L>
    static bool boundToKeyField(const L& leaf) {
        bool bound = false;
        if constexpr (detail::HasKeyField<C>::value) bound = bound || detail::boundTo(leaf, C::kKeyField);
        if constexpr (detail::HasIndexField<C>::value) bound = bound || detail::boundTo(leaf, C::kIndexField);
        return bound;
    }

    // A key leaf's value alike in the URL's record and the parsed one.
    template <class L, class R>
    static bool bodyKeyAlike(const KeyLeaf& k, const L& leaf, const R& url, const R& parsed) {
        constexpr bool none = C::kEmptyBodyKeyIsNone;
        if (k.hold == KeyHold::Part) {
            if constexpr (detail::HasKeyParts<C>::value) {
                const auto& part = C::keyParts()[k.part];
                if (part.kind == PartKind::Number && part.number != nullptr)
                    return (none && parsed.*part.number == 0) || url.*part.number == parsed.*part.number;
                if (part.kind != PartKind::Number && part.text != nullptr)
                    return (none && (parsed.*part.text).empty()) || url.*part.text == parsed.*part.text;
            }
        } else if (k.hold == KeyHold::Field) {
            if constexpr (C::kKey == KeyKind::Number && detail::HasIndexField<C>::value) {
                return (none && detail::blank(parsed.*C::kIndexField)) || url.*C::kIndexField == parsed.*C::kIndexField;
            } else if constexpr (detail::HasKeyField<C>::value) {
                return (none && detail::blank(parsed.*C::kKeyField)) || url.*C::kKeyField == parsed.*C::kKeyField;
            }
        }
        return detail::sameMember(leaf, url, parsed, none);
    }

    // POST, PATCH and DELETE where the class serves them; any other method is 12.
    static hxResult_t writeMethods(const uriParameters& p, request_rec* r) {
        const unsigned m = methodOf(r) & C::kMethods;
        if (m == 0) return fail(C::kMethodNotServedCode, __LINE__);
        // Checked here, so that no class's own write can act on an entry for its leaf, nor for
        // anything else its URL writes below the entry.
        if constexpr ((C::kMethods & kDelete) != 0) {
            if (m == kDelete) {
                const std::string leaf = C::deleteLeaf(p);
                if (!leaf.empty()) return answerLeafDelete(leaf);
            }
        }
        if (const auto answer = C::answerBelowEntry(p, r)) return *answer;
        if (const auto answer = refuseUntakenBodyForm(p, r, m)) return *answer;
        if (const auto answer = C::refuseBodyNamedAfterPath(p, r, m)) return *answer;
        if constexpr ((C::kMethods & kPost) != 0) {
            if (m == kPost) return C::http_POST(p, r);
        }
        if constexpr ((C::kMethods & kPatch) != 0) {
            if (m == kPatch) return C::http_PATCH(p, r);
        }
        if constexpr ((C::kMethods & kDelete) != 0) {
            if (m == kDelete) {
                if (const auto answer = C::refuseKeylessDeleteBody(p, r)) return *answer;
                return C::http_DELETE(p, r);
            }
        }
        return fail(C::kMethodNotServedCode, __LINE__);
    }

    static bool hasLeaf(const std::string& name) {
        for (const auto& l : C::leaves())
            if (name == l.name) return true;
        return false;
    }

    // The setters' order: the class's kSetterOrder names first, then the other leaves.
    static const std::vector<size_t>& setterOrder() {
        static const std::vector<size_t> order = [] {
            const auto& leaves = C::leaves();
            std::vector<size_t> o;
            for (const char* name : C::kSetterOrder)
                for (size_t i = 0; i < leaves.size(); ++i)
                    if (std::string(leaves[i].name) == name) o.push_back(i);
            for (size_t i = 0; i < leaves.size(); ++i)
                if (std::find(o.begin(), o.end(), i) == o.end()) o.push_back(i);
            return o;
        }();
        return order;
    }

    // The types of a composite key's parts, in URL order.
    struct PartKinds {
        PartKind kinds[kMaxKeyParts] = {};
        size_t count = 0;
    };
    static const PartKinds& partKinds() {
        static const PartKinds k = [] {
            PartKinds out;
            const auto& parts = C::keyParts();
            out.count = std::min(parts.size(), kMaxKeyParts);
            for (size_t i = 0; i < out.count; ++i) out.kinds[i] = parts[i].kind;
            return out;
        }();
        return k;
    }

    static bool splitKey(const std::string& raw, Key& key) {
        return splitCompositeKey(raw, partKinds().kinds, partKinds().count, key);
    }

    static bool numbersWithinMax(const Key& key) {
        for (size_t i = 0; i < partKinds().count; ++i)
            if (partKinds().kinds[i] == PartKind::Number && key.has(i) && key.numbers[i] > C::kNumberKeyMax)
                return false;
        return true;
    }

    // A list level's trace while the switch is on: the level's slots as parsed, or (MIB tables)
    // the node name, the key decoded part by part (a key that does not decode as given) and the
    // leaf, in kTraceSlots slots.
    static void traceLevel(const uriParameters& p, const char* function, int line) {
        if (!C::debug().on) return;
        if constexpr (C::kTrace != Trace::Mib) {
            traceSlots(C::debug(), function, line, p, 4);
        } else {
            uriParameters shown;
            size_t n = 0;
            shown[n++] = p[0];
            std::string key = p[1];
            if constexpr (C::kKey == KeyKind::Composite) {
                Key parts;
                if (splitKey(p[1], parts)) {
                    for (size_t i = 0; i < partKinds().count; ++i) shown[n++] = parts.parts[i];
                } else {
                    shown[n++] = key;
                }
            } else {
                shown[n++] = decodeNameKey(key) ? key : p[1];
            }
            shown[n] = p[2];
            traceSlots(C::debug(), function, line, shown, C::kTraceSlots);
        }
    }

    // The URL's key as its text gives it, no daemon asked: a number decoded, a composite key's
    // parts split (an interface part keeps its text); false for none, one that does not read,
    // or one that lacks a part.
    static bool urlWholeKey(const std::string& text, Key& key) {
        if (text.empty()) return false;
        key.text = text;
        bool read = true;
        if constexpr (C::kKey == KeyKind::Number) read = decodeNumberKey(text, key.number);
        else if constexpr (C::kKey == KeyKind::Composite) read = splitKey(text, key);
        return read && keyComplete(key);
    }

    // The URL key decoded by the level; an interface becomes its index.
    static hxResult_t toKey(const std::string& text, Key& key) {
        key.text = text;
        if constexpr (C::kKey == KeyKind::Interface) return hxBll::interfaces::interface_stringToId(text, key.number);
        if constexpr (C::kKey == KeyKind::Number) {
            if (!decodeNumberKey(text, key.number)) return fail(17, __LINE__);
        }
        if constexpr (C::kKey == KeyKind::Composite) {
            if (!splitKey(text, key)) return fail(17, __LINE__);
            return interfaceIndexes(key);
        }
        return result();
    }

    // Composite keys: interface parts given as text get their index.
    static hxResult_t interfaceIndexes(Key& key) {
        const auto& parts = C::keyParts();
        for (size_t i = 0; i < partKinds().count; ++i) {
            if (parts[i].kind != PartKind::Interface || !key.has(i)) continue;
            hxResult_t res = hxBll::interfaces::interface_stringToId(key.parts[i], key.numbers[i]);
            if (res.code != 0) return res;
        }
        return result();
    }

    static bool keyComplete(const Key& key) {
        if constexpr (C::kKey == KeyKind::Composite) return key.given == (1u << partKinds().count) - 1;
        else return key.present();
    }

    // A composite key that names one entry has every part; the first missing one is named.
    static hxResult_t checkComplete(const Key& key) {
        if constexpr (C::kKey == KeyKind::Composite) {
            const auto& parts = C::keyParts();
            for (size_t i = 0; i < partKinds().count; ++i)
                if (!key.has(i)) return fail(parts[i].missingCode, __LINE__, parts[i].name);
        }
        (void)key;
        return result();
    }

    static bool matches(const Key& key, const Key& filter) {
        if constexpr (C::kKey == KeyKind::Composite) {
            return keyMatches(key, filter, partKinds().kinds, partKinds().count);
        } else {
            return key.text == filter.text;
        }
    }

    template <class R>
    static hxResult_t getData(const Key& key, R& data) {
        if constexpr (C::kKey == KeyKind::None) return C::_getData(data);
        else if constexpr (C::kKey == KeyKind::Name) return C::_getData(key.text, data);
        else if constexpr (C::kKey == KeyKind::Composite) return C::_getData(key, data);
        else return C::_getData(key.number, data);
    }

    template <class R>
    static void setKey(const Key& key, R& data) {
        if constexpr (C::kKey == KeyKind::Name || C::kKey == KeyKind::Interface) data.*C::kKeyField = key.text;
        if constexpr (C::kKey == KeyKind::Number || C::kKey == KeyKind::Interface) data.*C::kIndexField = key.number;
        if constexpr (C::kKey == KeyKind::Composite) {
            const auto& parts = C::keyParts();
            for (size_t i = 0; i < partKinds().count; ++i) {
                if (!key.has(i)) continue;
                if (parts[i].text != nullptr) data.*(parts[i].text) = key.parts[i];
                if (parts[i].number != nullptr) data.*(parts[i].number) = key.numbers[i];
            }
        }
    }

    static hxResult_t deleteKey(const Key& key) {
        if constexpr (C::kKey == KeyKind::Name) return C::_delete(key.text);
        else if constexpr (C::kKey == KeyKind::Composite) return C::_delete(key);
        else return C::_delete(key.number);
    }

    // The key of a DELETE body object, read (readBodyKey) and its interfaces looked up: 0 read,
    // 1 unusable (res set), 2 a key member absent.
    static int keyFromBody(rapidjson::Value& object, Key& key, hxResult_t& res) {
        const int answer = readBodyKey(object, key, res);
        if (answer != 0) return answer;
        if constexpr (C::kKey == KeyKind::Composite) res = interfaceIndexes(key);
        else res = toKey(key.text, key);
        return res.code == 0 ? 0 : 1;
    }

    // One entry, answered inside an array of one.
    static hxResult_t readOne(const Key& key, const Selection& s, rapidjson::Value& value, Allocator& a) {
        rapidjson::Value entry(rapidjson::kObjectType);
        hxResult_t res = readEntry(key, s, entry, a);
        if (res.code != 0) return res;
        if constexpr (C::kKey == KeyKind::None) {
            value = entry;
            return res;
        }
        rapidjson::Value array(rapidjson::kArrayType);
        array.PushBack(entry, a);
        place(array, value, a);
        return res;
    }

    // One entry read from the daemons and rendered: defaults, its key, _getData, the leaves.
    static hxResult_t readEntry(const Key& key, const Selection& s, rapidjson::Value& entry, Allocator& a) {
        if (C::kQueryRefusedBeforeRead && s.refusedQuery()) return refuseQuery(__LINE__);
        typename C::st_BllData data{};
        hxResult_t res = loadEntry(key, data);
        if (res.code != 0) return res;
        return render(data, s, entry, a);
    }

    template <class R>
    static hxResult_t loadEntry(const Key& key, R& data) {
        if constexpr (C::kKey != KeyKind::None) {
            C::_setDefault(data);
            setKey(key, data);
        }
        return getData(key, data);
    }

protected:
    // The leaves of one entry: the URL's leaf or all; with a query, its tokens, checked for
    // each entry so that a query over an empty list answers the empty list.
    template <class R>
    static hxResult_t render(const R& data, const Selection& s, rapidjson::Value& entry, Allocator& a) {
        if (s.refusedQuery()) return refuseQuery(__LINE__);
        if (s.tokens == nullptr) return C::createJson(s.leaf, data, s.all, a, entry);
        if (s.tokens->empty()) {
            if (C::kQueryNoTokens == QueryNoTokens::EmptyEntry) return result();
            return C::createJson("", data, true, a, entry);
        }
        for (const std::string& token : *s.tokens) {
            hxResult_t res = C::createJson(token, data, s.all, a, entry);
            if (res.code != 0) return res;
        }
        return result();
    }

    static void place(rapidjson::Value& array, rapidjson::Value& value, Allocator& a) {
        if constexpr (C::kForm == Form::GenA) {
            value = array;
        } else {
            if (!value.IsObject()) value.SetObject();
            value.AddMember(rapidjson::StringRef(C::kEntryName), array, a);
        }
    }

private:
    // A container's data, or the walk of a list (keyed queries keep only the URL's entry).
    static hxResult_t read(const Key* filter, const Selection& s, rapidjson::Value& value, Allocator& a) {
        if constexpr (C::kKey == KeyKind::None) {
            const Key none;
            return readOne(none, s, value, a);
        } else if constexpr (C::kWalk == Walk::Vector || C::kWalk == Walk::Position) {
            std::vector<typename C::st_BllData> entries;
            hxResult_t res = C::_getDataAll(entries);
            if (res.code != 0) return res;
            rapidjson::Value array(rapidjson::kArrayType);
            for (size_t i = 0; i < entries.size(); ++i) {
                if constexpr (C::kWalk == Walk::Position) entries[i].*C::kIndexField = static_cast<unsigned>(i);
                if (filter != nullptr && !recordMatches(entries[i], *filter)) continue;
                rapidjson::Value entry(rapidjson::kObjectType);
                res = render(entries[i], s, entry, a);
                if (res.code != 0) return res;
                array.PushBack(entry, a);
            }
            place(array, value, a);
            return res;
        } else {
            rapidjson::Value array(rapidjson::kArrayType);
            hxResult_t res = walkKeys(
                [&](const Key& key) {
                    if (filter != nullptr && !matches(key, *filter)) return result();
                    if (C::kQueryRefusedBeforeRead && s.refusedQuery()) return refuseQuery(__LINE__);
                    typename C::st_BllData data{};
                    hxResult_t step = loadEntry(key, data);
                    if (step.code != 0) return C::kUnreadableEntrySkipped ? result() : step;
                    rapidjson::Value entry(rapidjson::kObjectType);
                    step = render(data, s, entry, a);
                    if (step.code == 0) array.PushBack(entry, a);
                    return step;
                },
                filter);
            if (res.code != 0) return res;
            place(array, value, a);
            return res;
        }
    }

    // The URL's key read as the class reads it: its entry, or the list kept to its entries;
    // without a key the whole list (or the container).
    static hxResult_t readByKey(const std::string& rawKey, const Selection& s, rapidjson::Value& value, Allocator& a) {
        if constexpr (C::kKey != KeyKind::None) {
            if (!rawKey.empty()) {
                Key key;
                hxResult_t res = toKey(rawKey, key);
                if (res.code != 0) return res;
                if constexpr (C::kKeyedGet == KeyedGet::ReadEntry && !C::kFullKeyWalks) {
                    if (keyComplete(key)) return readOne(key, s, value, a);
                }
                if (key.present()) return read(&key, s, value, a);
            }
        }
        return read(nullptr, s, value, a);
    }

    // A container read once per query token, each rendering that token into one object.
    static hxResult_t readPerToken(rapidjson::Value& value, Allocator& a, request_rec* r) {
        std::vector<std::string> tokens;
        bool all = true;
        check_url_query_args(r, tokens, all);
        const uriParameters noLeaf;
        if (tokens.empty()) return C::http_GET_uriParameters(noLeaf, true, value, a);
        if (tokens[0] != "fields") return refuseQuery(__LINE__);
        rapidjson::Value object(rapidjson::kObjectType);
        for (const std::string& token : tokens) {
            typename C::st_BllData data{};
            const Key none;
            hxResult_t res = getData(none, data);
            if (res.code != 0) return res;
            res = C::createJson(token, data, all, a, object);
            if (res.code != 0) return res;
        }
        value = object;
        return result();
    }

    static bool isSkipCode(int code) { return code == 137 || code == 31; }

    // Two walks, one inside the other, each bounded on its own.
    template <class Visit>
    static hxResult_t walkNested(Visit& visit, const Key* filter) {
        Key outerPrevious;
        for (unsigned step = 0; step < kMaxWalkSteps; ++step) {
            Key outer;
            hxResult_t res = C::_getNextOuter(static_cast<const Key&>(outerPrevious), outer);
            if (res.code == C::kEndCode) break;
            if (isSkipCode(res.code)) continue;
            if (res.code != 0) return res;
            outerPrevious = outer;
            if (filter != nullptr && filter->has(0) && !keyMatches(outer, firstPartOf(*filter), partKinds().kinds, 1))
                continue;
            Key previous = outer;
            for (unsigned inner = 0; inner < kMaxWalkSteps; ++inner) {
                Key key;
                res = C::_getNextInner(static_cast<const Key&>(previous), key);
                if (res.code == C::kEndCode) break;
                if (isSkipCode(res.code)) continue;
                if (res.code != 0) return res;
                previous = key;
                res = visit(static_cast<const Key&>(key));
                if (res.code != 0) return res;
            }
        }
        return result();
    }

    static Key firstPartOf(const Key& key) {
        Key first;
        first.set(0, key.parts[0], key.numbers[0]);
        return first;
    }

    // Whether a record read with the whole list is the filter's entry.
    template <class R>
    static bool recordMatches(const R& data, const Key& filter) {
        if constexpr (C::kKey == KeyKind::Name) return data.*C::kKeyField == filter.text;
        else if constexpr (C::kKey == KeyKind::Number) return data.*C::kIndexField == filter.number;
        else if constexpr (C::kKey == KeyKind::Interface) return data.*C::kKeyField == filter.text;
        else {
            static_assert(C::kKey != KeyKind::Composite, "a composite list is walked by its keys");
            return false;
        }
    }

    // Key of a write: the URL's, or the body's where the URL has none; a body key that differs
    // from the URL's is refused (refuseOtherBodyKey), so a write acts only on the URL's entry.
    template <class R>
    static hxResult_t reconcileKey(bool bodyGiven, Key& key, R& data) {
        if constexpr (C::kKey == KeyKind::None) {
            return result();
        } else if constexpr (C::kKey == KeyKind::Composite) {
            // Each part from the URL, or from the body where the URL lacks it. The parts the URL
            // gives before the first part that neither gives are held against the body first,
            // so that the refusals come in part order.
            const auto& parts = C::keyParts();
            const size_t count = partKinds().count;
            auto inBody = [&](size_t i) { return bodyGiven && (data.mask & leafBit(parts[i].name)) != 0; };
            size_t missing = count;
            for (size_t i = 0; i < count && missing == count; ++i)
                if (!key.has(i) && !inBody(i)) missing = i;
            if (bodyGiven) {
                Key before;
                for (size_t i = 0; i < missing; ++i)
                    if (key.has(i)) before.set(i, key.parts[i], key.numbers[i]);
                hxResult_t res = refuseOtherBodyKey(before, data);
                if (res.code != 0) return res;
            }
            if (missing < count) return fail(parts[missing].missingCode, __LINE__, parts[missing].name);
            for (size_t i = 0; i < count; ++i) {
                if (key.has(i)) continue;
                const auto& part = parts[i];
                if (part.kind == PartKind::Number) key.set(i, std::to_string(data.*part.number), data.*part.number);
                else key.set(i, data.*part.text);
            }
            hxResult_t res = interfaceIndexes(key);
            if (res.code == 0) setKey(key, data);
            return res;
        } else {
            if (!key.present()) {
                const bool interface = C::kKey == KeyKind::Interface;
                const bool bodyHasKey = bodyGiven && (data.mask & keyBit()) != 0;
                if (!bodyHasKey)
                    return fail(interface ? 136 : C::kMissingKeyCode, __LINE__, interface ? "" : C::kKeyName);
                std::string bodyKey;
                if constexpr (C::kKey == KeyKind::Number) bodyKey = std::to_string(data.*C::kIndexField);
                else bodyKey = data.*C::kKeyField;
                hxResult_t res = toKey(bodyKey, key);
                if (res.code == 0) setKey(key, data);
                return res;
            }
            if (bodyGiven) {
                hxResult_t res = refuseOtherBodyKey(key, data);
                if (res.code != 0) return res;
            }
            setKey(key, data);
            return result();
        }
    }

    // POST creates only what is not there; a read that failed is no answer to that.
    static hxResult_t checkAbsent(const Key& key) {
        typename C::st_BllData scratch{};
        hxResult_t res = getData(key, scratch);
        if (res.code == 0) return fail(C::kExistsCode, __LINE__, C::kKeyName);
        if (res.code != C::kNotFoundCode) return res;
        return result();
    }

    static uint32_t keyBit() { return leafBit(C::kKeyName); }
    static uint32_t leafBit(const char* name) {
        const auto& leaves = C::leaves();
        for (size_t i = 0; i < leaves.size(); ++i)
            if (std::string(leaves[i].name) == name) return 1u << i;
        return 0;
    }

    // PATCH: the body's members over the entry's current values (where the class reads them
    // first), so nothing the body omits is sent uninitialised; the mask holds what the body gave.
    template <class R>
    static hxResult_t overCurrent(const Key& key, R& data, rapidjson::Value& body) {
        if constexpr (C::kPatchReadsCurrent) {
            hxResult_t res = getData(key, data);
            if (res.code != 0) return res;
            res = C::parseJson(data, body);
            if (res.code != 0) return res;
        }
        (void)body;
        setKey(key, data);
        return result();
    }

    template <class R>
    static hxResult_t createAndSet(R& data) {
        hxResult_t res = C::_createNew(data);
        if (res.code != 0) return res;
        return C::_setValues(data);
    }

    // One-object form: defaults (POST) or the current entry (PATCH) under the body's members.
    // A write's record from the defaults, and the URL's key.
    template <class R>
    static hxResult_t startWrite(const uriParameters& p, R& data, Key& key) {
        C::_setDefault(data);
        if (p[1].empty()) return result();
        return toKey(p[1], key);
    }

    // A container's PATCH that reads the daemons only for a body, between reading and parsing it.
    static hxResult_t writeAfterBody(request_rec* r) {
        typename C::st_BllData data{};
        C::_setDefault(data);
        BodyText text;
        bool given = false;
        hxResult_t res = asLeadRead(readBodyText(C::sHxModuleName, r, text, given));
        if (res.code != 0 || !given) return res;
        const Key none;
        if constexpr (C::kPatchReadsCurrent) {
            res = getData(none, data);
            if (res.code != 0) return res;
        }
        rapidjson::Value body;
        res = asLeadRead(parseBodyText(C::sHxModuleName, text, body));
        if (res.code != 0) return res;
        res = parseBody(data, body);
        if (res.code != 0) return res;
        return C::_setValues(data);
    }

    static hxResult_t writeOneObject(bool post, uriParameters p, request_rec* r) {
        if constexpr (C::kKey == KeyKind::None && C::kReadsCurrentAfterBody) {
            if (!post) return writeAfterBody(r);
        }
        typename C::st_BllData data{};
        Key key;
        if (hxResult_t res = startWrite(p, data, key); res.code != 0) return res;
        if (p[1].empty() && C::kKey == KeyKind::Interface) return fail(136, __LINE__);
        if (!post && C::kPatchReadsCurrent && (keyComplete(key) || C::kKey == KeyKind::None)) {
            hxResult_t res = getData(key, data);
            if (res.code != 0) return res;
        }
        rapidjson::Document doc;
        rapidjson::Value body;
        bool given = false;
        hxResult_t res = asLeadRead(readBody(C::sHxModuleName, r, given, doc, body));
        if (res.code != 0) return res;
        res = C::_checkWrite(data);
        if (res.code != 0) return res;
        if (given) {
            res = parseBody(data, body);
            if (res.code != 0) return res;
        } else {
            data.mask = 0;
        }
        const bool keyFromBody = !keyComplete(key);
        res = reconcileKey(given, key, data);
        if (res.code != 0) return res;
        if (!post && keyFromBody && C::kKey != KeyKind::None) {
            // The entry named by the body: its current values under the body's members.
            res = overCurrent(key, data, body);
            if (res.code != 0) return res;
        }
        if (!post) return C::_setValues(data);
        if (C::kExistsCode != 0) {
            res = checkAbsent(key);
            if (res.code != 0) return res;
        }
        return createAndSet(data);
    }

    static hxResult_t writeSingleMultiple(bool post, uriParameters p, request_rec* r) {
        rapidjson::Document doc;
        rapidjson::Value body;
        bool given = false;
        hxResult_t res = asLeadRead(readBody(C::sHxModuleName, r, given, doc, body));
        if (res.code != 0) return res;
        if (!given || body.IsObject()) return C::http_POST_PATCH_single(post, p, given, body);
        if (!body.IsArray()) return asLeadRead(fail(21, __LINE__));
        // Only what the class does with arrays is compiled: the multiple form checks its elements
        // by steps a class without arrays may lack.
        if constexpr (C::kArrayBody == ArrayBody::Ignore) return result();
        else if constexpr (C::kArrayBody == ArrayBody::Multiple) return C::http_POST_PATCH_multiple(post, p, body);
        else return fail(18, __LINE__);
    }

    // Gen A creation of a numbered entry: refused when it exists, then created and set.
    static hxResult_t createGenA(uriParameters p, request_rec* r) {
        typename C::st_BllData data{};
        C::_setDefault(data);
        if (p[1].empty()) return fail(C::kMissingKeyCode, __LINE__, C::kKeyName);
        Key key;
        if (!decodeNumberKey(p[1], key.number)) return fail(C::kInvalidKeyCode, __LINE__, C::kKeyName);
        key.text = p[1];
        rapidjson::Document doc;
        rapidjson::Value body;
        bool given = false;
        hxResult_t res = asLeadRead(readBody(C::sHxModuleName, r, given, doc, body));
        if (res.code != 0) return res;
        res = checkAbsent(key);
        if (res.code != 0) return res;
        if (given) {
            res = parseBody(data, body);
            if (res.code != 0) return res;
        }
        res = reconcileKey(given, key, data);
        if (res.code != 0) return res;
        return createAndSet(data);
    }
};

}  // namespace hxNode
