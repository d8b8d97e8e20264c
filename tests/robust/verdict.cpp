/*
 * Judges each mutated, kept-form and wrapped write from its Outcome, and builds the bodies and
 * names the oracle sends. verdict turns an Outcome into a text of faults, empty where the outcome
 * meets its Want. The tables in the anonymous namespaces hold the exemptions and left-out writes.
 * The lookup functions match them by node path with keys removed, by a path's start, or by member
 * name. keyBodies and wrappedBodies parse a body with rapidjson and return BodyCase variants, each
 * with the Want it must meet, and takenNames gathers the names the wrapper family must skip.
 */
#include "verdict.h"

#include <algorithm>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace robust {

namespace {

// Finds method as a whole word in a space-separated list. A strstr hit counts only where it starts
// the list or follows a space, and ends the list or is followed by a space. For example, "DELETE"
// in "POST DELETE" is found at offset 5, with a space before it and the terminator after it.
bool hasMethod(const char* methods, const std::string& method) {
    const size_t n = method.size();
    // After a hit that is not bounded so, the search goes on from n characters further, so no
    // later occurrence is missed.
    for (const char* p = methods; (p = std::strstr(p, method.c_str())); p += n)
        if ((p == methods || p[-1] == ' ') && (p[n] == '\0' || p[n] == ' ')) return true;
    return false;
}

// A mutated write that may answer 200 with nothing changed: its node, methods and mutation.
struct Exemption {
    // Compared exactly against unkeyed(path), so keys in the request URL never prevent a match.
    const char* node;     // the write's node path, no keys
    const char* methods;  // separated by " "
    Family family;
    // An empty form matches every mutation of the family, through the !*e.form test in
    // harmless200.
    const char* form;     // the mutation's form (UrlMutation::what), "" for each of the family's
    const char* why;
};

// Entries for harmless200: a POST or DELETE at one of these nodes, mutated by the Below family
// into "/<leaf>", may answer 200 with nothing changed and still not be a failure.
const Exemption kHarmless[] = {
    {"ieee802-dot1q-bridge:bridges/bridge", "POST DELETE", Family::Below, "/<leaf>",
     "a POST or DELETE of a leaf of the bridge succeeds and does nothing"},
    {"ieee802-dot1q-bridge:bridges/bridge/component", "POST DELETE", Family::Below, "/<leaf>",
     "a POST or DELETE of a leaf of the component succeeds and does nothing"},
    {"ieee802-dot1q-bridge:bridges/bridge/component/filtering-database", "POST DELETE", Family::Below, "/<leaf>",
     "a POST or DELETE of a leaf of the filtering database succeeds and does nothing"},
    {"ieee802-dot1q-bridge:bridges/bridge/component/filtering-database/filtering-entry", "POST DELETE", Family::Below,
     "/<leaf>", "a POST or DELETE of a leaf of a filtering entry succeeds and does nothing"},
};

// Mutated POSTs and PATCHes that name the node their URL names, and so may make its change.
// The other forms a container keeps (a value after its name, a verb, the storm action without a
// child) are no mutation the families make.
struct Listed {
    // Space-separated, as hasMethod reads them.
    const char* methods;
    Family family;
    const char* form;
    const char* why;
};

// Matched by ownChangeListed on method, family and form only, with no node: any POST or PATCH
// mutated into "/<leaf>" by Below may make the change its own URL makes.
const Listed kOwnChange[] = {
    {"POST PATCH", Family::Below, "/<leaf>", "a leaf of the entry or container after it: the node's own write"},
};

// A write the oracle does not mutate, matched in notMutated by exact method and unkeyed node path.
struct Unmutated {
    const char* method;
    const char* node;
    const char* why;
};

const Unmutated kNotMutated[] = {
    {"PATCH", "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSystem",
     "it sets the node's clock, which runs on and is no state of the stand-in daemons that a put-back restores"},
    {"DELETE", "ietf-access-control-list:acls/acl-stats-report-interval",
     "a leaf whose DELETE reads the value after it (\"/<value>\", \"=<value>\"): every mutation is a value"},
};

// Nodes whose DELETE body selects what is removed, looked up by deleteBodyNamesWhatGoes on the
// unkeyed path.
struct BodyTarget {
    const char* node;
    const char* why;
};

const BodyTarget kDeleteBodyNamesWhatGoes[] = {
    {"ietf-access-control-list:acls/attachment-points/interface",
     "a DELETE body names the ACL sets to take off the interface; one naming none takes none off"},
};

// Gives "no reply" when nothing answered, otherwise the status, followed by " code N" only when a
// code was read. For example, status 400 with code 14 gives "400 code 14".
std::string statusText(const Outcome& o) {
    if (!o.answered) return "no reply";
    return std::to_string(o.status) + (o.code >= 0 ? " code " + std::to_string(o.code) : "");
}

}  // namespace

// Returns "" when the outcome is what its Want asks, otherwise every fault found, joined by "; ".
// Forbidden, Own and Kept are judged and returned inside the switch. Refused and RefusedOrOwn fall
// through to the shared checks below and then to the code check.
std::string verdict(const Outcome& o) {
    // Only an answered 200 counts as taken; any other status, and no reply at all, count as a
    // refusal.
    const bool accepted = o.answered && o.status == 200;
    std::string out;
    auto add = [&](const std::string& text) { out += (out.empty() ? "" : "; ") + text; };
    switch (o.want) {
    // A missing reply is not flagged as a wrong status, only a reply other than 403; a change is a
    // fault in either case.
    case Want::Forbidden:
        if (o.answered && o.status != 403) add("the read-only user's write answered " + statusText(o) + ", not 403");
        if (o.changed) add("the read-only user's write changed the module");
        return out;
    // The write must be taken and must make the same change as its unmutated write; no code check
    // applies to this Want.
    case Want::Own:
        if (!accepted)
            add("refused (" + statusText(o) + ") where the same write without it is taken");
        else if (!o.sameAsOwn)
            add(o.changed ? "made another change than the same write without it"
                          : "answered 200 and did not make the change of the same write without it");
        return out;
    case Want::Kept: {
        // The text tells apart the "/<leaf>/" variant, so each fault names which of the two kept
        // forms failed.
        const std::string form = o.trailingSlash ? "kept form with a trailing '/'" : "kept form";
        if (!accepted)
            add(form + " refused (" + statusText(o) + ")" + (o.changed ? " but changed the module" : ""));
        else if (!o.sameAsOwn)
            add(form + (o.changed ? " made another change than the write without it"
                                  : " answered 200 and did not make the change of the write without it"));
        return out;
    }
    case Want::Refused:
    case Want::RefusedOrOwn:
        break;
    }
    // A refusal is a fault only where the module changed anyway.
    if (!accepted) {
        if (o.changed) add("refused (" + statusText(o) + ") but changed the module");
    } else if (!o.changed) {
        // The harmless flag, set by the caller, lets a listed node's 200 without a change pass.
        if (!o.harmless) add("answered 200 and changed nothing (a failure answered as success)");
    } else if (o.want == Want::Refused) {
        // Refused wants no change at all; the text says whether the change was the same one its
        // own URL makes.
        add(o.sameAsOwn ? "made the change of the write as a client sends it, where it must be refused"
                        : "changed the module");
    } else if (!o.sameAsOwn) {
        // RefusedOrOwn takes a change only if it is the same as its own URL's.
        add("made another change than its own URL's");
    }
    // The code check runs only when wantCode >= 0 and adds to any earlier fault, so one outcome
    // can carry several. It fails on another code, or on the right code that the request core did
    // not give when wantCore is set. For example, wantCode 21 with wantNamed "timers" and a reply
    // of code 21 whose message lacks "'timers'" fails on the naming branch.
    if (o.wantCode >= 0 && (o.code != o.wantCode || (o.wantCore && !o.fromCore)))
        add("answered " + statusText(o) + ", not " + (o.wantCore ? "the request core's " : "") +
            std::to_string(o.wantCode) + (o.wantNamed.empty() ? "" : " naming '" + o.wantNamed + "'"));
    else if (o.wantCode >= 0 && !o.wantNamed.empty() && o.message.find("'" + o.wantNamed + "'") == std::string::npos)
        add("answered " + statusText(o) + " without naming '" + o.wantNamed + "'");
    return out;
}

// Besides node, method, family and form, the mutation must leave at least as many segments intact
// as the node's own path has. A mutation that damaged the node's own segments therefore gets no
// exemption.
bool harmless200(const std::string& method, const std::string& path, const UrlMutation& m) {
    const std::string node = unkeyed(path);
    for (const auto& e : kHarmless)
        if (node == e.node && hasMethod(e.methods, method) && m.family == e.family && (!*e.form || m.what == e.form) &&
            m.intact >= nodeSegments(node).size())
            return true;
    return false;
}

// Only method, family and form are compared, so this holds for a write at any node.
bool ownChangeListed(const std::string& method, const UrlMutation& m) {
    for (const auto& l : kOwnChange)
        if (hasMethod(l.methods, method) && m.family == l.family && (!*l.form || m.what == l.form)) return true;
    return false;
}

// Keys are stripped before the exact comparison, so every entry of a listed node matches.
bool deleteBodyNamesWhatGoes(const std::string& path) {
    const std::string node = unkeyed(path);
    for (const auto& t : kDeleteBodyNamesWhatGoes)
        if (node == t.node) return true;
    return false;
}

// The method is compared exactly here, not through hasMethod, because each entry names one method.
bool notMutated(const std::string& method, const std::string& path) {
    const std::string node = unkeyed(path);
    for (const auto& u : kNotMutated)
        if (method == u.method && node == u.node) return true;
    return false;
}

namespace {

// Serializes without whitespace; GetSize gives the exact byte length, so the text is not cut at an
// embedded NUL.
std::string compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A JSON value changed so that it names something else: a text with "z" added, a number one
// higher, a boolean turned over; false for other kinds.
bool changeValue(rapidjson::Value& v, rapidjson::Document::AllocatorType& alloc) {
    // Int64 is tested before Uint64, so a non-negative number within int64 is raised through the
    // signed branch. Only numbers above the int64 range take the Uint64 branch. Doubles, null,
    // objects and arrays are left as they are, and the function returns false for them.
    if (v.IsString()) {
        const std::string text = std::string(v.GetString(), v.GetStringLength()) + "z";
        // Passing the allocator makes rapidjson copy the text, so the value outlives the local
        // string.
        v.SetString(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), alloc);
    } else if (v.IsInt64()) {
        v.SetInt64(v.GetInt64() + 1);
    } else if (v.IsUint64()) {
        v.SetUint64(v.GetUint64() + 1);
    } else if (v.IsBool()) {
        v.SetBool(!v.GetBool());
    } else {
        return false;
    }
    return true;
}

}  // namespace

// These labels end the descriptions of keyBodies' cases; "?" covers a value outside the enum.
const char* formName(BodyForm form) {
    switch (form) {
    case BodyForm::None:
        return "no body";
    case BodyForm::Flat:
        return "flat";
    case BodyForm::EntryObject:
        return "{\"<Entry>\":{...}}";
    case BodyForm::EntryArray:
        return "{\"<Entry>\":[...]}";
    case BodyForm::Array:
        return "[...]";
    }
    return "?";
}

// For EntryObject and EntryArray, the walk first takes the member entryName of the top object. For
// EntryArray and Array, it then takes the first element of the array. It gives nullptr when a step
// meets the wrong shape or an empty array, or when the result is no object. For Flat and None, it
// gives the body itself if that is an object. For example, {"e":[{"k":1}]} with EntryArray and "e"
// gives {"k":1}.
rapidjson::Value* entryObjectIn(rapidjson::Value& body, BodyForm form, const std::string& entryName) {
    rapidjson::Value* v = &body;
    if (form == BodyForm::EntryObject || form == BodyForm::EntryArray) {
        if (!body.IsObject() || !body.HasMember(entryName.c_str())) return nullptr;
        v = &body[entryName.c_str()];
    }
    if (form == BodyForm::EntryArray || form == BodyForm::Array) {
        if (!v->IsArray() || v->Empty()) return nullptr;
        v = &(*v)[0];
    }
    return v->IsObject() ? v : nullptr;
}

// The first case is the body as it is, which must make its own change (Want::Own). It is followed
// by one Refused case for each member of the entry object that changeValue can alter. wantCode -1
// means verdict makes no code check. The result is empty on a parse error or where no entry object
// is found. For example, the entry {"name":"a","prio":3} gives three cases: as is, then name "az",
// then prio 4.
std::vector<BodyCase> keyBodies(const std::string& body, BodyForm form, const std::string& entry) {
    std::vector<BodyCase> out;
    const std::string name = formName(form);
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !entryObjectIn(doc, form, entry)) return out;
    out.push_back(BodyCase{body, Want::Own, -1, "", "the URL's key, " + name});
    // Members are counted on the original; each deep copy has the same member order, so index i
    // addresses the same member in it.
    const rapidjson::SizeType members = entryObjectIn(doc, form, entry)->MemberCount();
    for (rapidjson::SizeType i = 0; i < members; ++i) {
        rapidjson::Document copy;
        // A fresh deep copy for each member means each variant differs from the body in exactly
        // one value.
        copy.CopyFrom(doc, copy.GetAllocator());
        auto member = entryObjectIn(copy, form, entry)->MemberBegin() + i;
        // Members changeValue cannot alter (doubles, null, objects, arrays) give no case.
        if (!changeValue(member->value, copy.GetAllocator())) continue;
        out.push_back(BodyCase{compact(copy), Want::Refused, -1, "",
                               std::string("another entry: ") + member->name.GetString() + " changed, " + name});
    }
    return out;
}

namespace {

// A name or a path's start, with the reason it is listed.
struct Reasoned {
    // Compared exactly as a name in takenNames, or as a path's start in keptFormsLeftOut.
    const char* text;
    const char* why;
};

// Names the classes take as a body's top-level member where it names a node of their path.
const Reasoned kDeclaredTaken[] = {
    {"port-map", "the bridge port map's DELETE reads its ports under the list's name"},
    {"timers", "the ERP profile's and its timers' PATCH read the timers under their container's name"},
    {"aces", "an ACL's POST reads its ACEs under their container's name"},
    {"action", "storm control's PATCH reads the action under its leaf's name"},
};

// Entries a table's readers take under their node's name, in the shapes they take, where the
// listed bodies give them flat: a write wrapped so is read, not refused.
struct EntryForm {
    const char* entry;
    // With array, this picks which shapes of wrapper takenNames marks as read for this entry.
    bool object;      // {"<entry>":{...}}
    bool array;       // {"<entry>":[...]}
    // writes and deletes choose whether takenNames counts the entry for a POST and PATCH or for a
    // DELETE.
    bool writes;      // POST and PATCH
    bool deletes;     // DELETE
    const char* why;
};
// takenNames puts each entry into the object and/or array set, as its flags say, for the writes or
// deletes it is marked for. For example, the last two entries are taken only as an object, and
// only for a DELETE.
const EntryForm kDeclaredEntryForms[] = {
    {"aclRuleEntry", false, true, true, true, "the ACL rule tables read their rules as a list under the entry"},
    {"aclMacRuleEntry", false, true, true, true, "the ACL rule tables read their rules as a list under the entry"},
    {"msanIpAclRuleEntry", false, true, true, true, "the ACL rule tables read their rules as a list under the entry"},
    {"msanMacAclRuleEntry", false, true, true, true, "the ACL rule tables read their rules as a list under the entry"},
    {"msanOnuCfgAttributeEntry", false, true, true, true, "the ONU attributes are read as a list under the entry"},
    {"msanMulticastProfileStaticGroupEntry", false, true, true, true, "static groups are read as a list under the entry"},
    {"msanMulticastGroupEntry", false, true, true, true, "multicast groups are read as a list under the entry"},
    {"msanMulticastAccessListGroupEntry", false, true, true, true, "ACL groups are read as a list under the entry"},
    {"msanSecurityAclProfileEntry", false, true, true, true, "ACL bindings are read as a list under the entry"},
    {"msanL2cpProfileProtocolEntry", false, true, true, true, "L2CP protocols are read as a list under the entry"},
    {"msanOnuVlanProfileRuleEntry", true, true, true, true, "VLAN profile rules are read under the entry, one or a list"},
    {"msanL2cpProfileEntry", true, false, false, true, "an L2CP profile's DELETE reads the profile under the entry"},
    {"msanOltProtectSwitchPairEntry", true, false, false, true, "an OLT pair's DELETE reads the pair under the entry"},
};

// Listed writes whose URL carries a value, by the start of their path: what follows the node's
// name is no leaf of it.
const Reasoned kKeptFormsLeftOut[] = {
    {"ietf-access-control-list:acls/acl-stats-report-interval", "its URL carries the interval's value"},
    {"ietf-ptp:ptp/enabled=", "its URL carries the value PTP is switched to"},
    {"VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanSnmpGlobal=", "its URL carries the trap receivers' port"},
    {"storm-control:storm-config/storm-control/action", "its URL names the action, the one value it writes"},
};

struct LeafLeftOut {
    // Compared with unkeyed(path) in keptLeafLeftOut, together with the exact leaf name.
    const char* node;  // the write's node path, no keys
    const char* leaf;
    const char* why;
};
const LeafLeftOut kKeptLeavesLeftOut[] = {
    {"ietf-erp:erp-config/rings/ring/instances/instance", "aps-level",
     "an instance's APS level is not a level of the instance's URL: 14, by design"},
};

// Compares the first strlen(prefix) characters; a string shorter than the prefix compares unequal.
bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

}  // namespace

// The module is the text before the first ':' (the whole path if there is none). Names come in
// this order: entryBelow, then the segments from innermost to outermost with any "=keys" cut off.
// Each name is given bare and then module-qualified, followed by "module:" and the bare module.
// Empty names and repeats are dropped, and the first place of each name is kept.
std::vector<std::string> wrapperNames(const std::string& path, const std::string& entryBelow) {
    const std::string module = path.substr(0, path.find(':'));
    std::vector<std::string> nodes;
    if (!entryBelow.empty()) nodes.push_back(entryBelow);
    const std::vector<std::string> segments = nodeSegments(path);
    for (auto s = segments.rbegin(); s != segments.rend(); ++s) nodes.push_back(s->substr(0, s->find('=')));
    std::vector<std::string> out;
    auto add = [&](const std::string& name) {
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    };
    for (const auto& n : nodes) {
        add(n);
        add(module + ":" + n);
    }
    add(module + ":");
    add(module);
    return out;
}

// A name in any is taken in both shapes; any other name only in the set for the shape asked.
bool TakenNames::takes(const std::string& name, bool inArray) const {
    return any.count(name) || (inArray ? array : object).count(name);
}

// The declared names always go into any, and the entry forms go in by their flags for writes or
// for deletes. Then each listed body's top-level members are added by shape: an object value goes
// to object, an array to array, and any other value to any. A scalar-valued name is therefore
// skipped in both shapes. Bodies that fail to parse or are no object add nothing.
TakenNames takenNames(const std::vector<std::string>& listedBodies, bool forDelete) {
    TakenNames out;
    for (const auto& d : kDeclaredTaken) out.any.insert(d.text);
    for (const auto& f : kDeclaredEntryForms) {
        if (!(forDelete ? f.deletes : f.writes)) continue;
        if (f.object) out.object.insert(f.entry);
        if (f.array) out.array.insert(f.entry);
    }
    for (const auto& text : listedBodies) {
        rapidjson::Document body;
        body.Parse(text.c_str(), text.size());
        if (body.HasParseError() || !body.IsObject()) continue;
        for (const auto& m : body.GetObject()) {
            const std::string name(m.name.GetString(), m.name.GetStringLength());
            (m.value.IsObject() ? out.object : m.value.IsArray() ? out.array : out.any).insert(name);
        }
    }
    return out;
}

// For each name, the object shape is tried and then the list shape, and a shape the readers take
// is skipped. Each remaining pair gives one Refused case that must answer 21 naming that name. For
// example, {"x":1} wrapped in "n" gives {"n":{"x":1}} and {"n":[{"x":1}]}. An array body stays an
// array, each element wrapped. A parse error gives no cases.
std::vector<BodyCase> wrappedBodies(const std::string& text, const std::vector<std::string>& names,
                                    const TakenNames& taken) {
    std::vector<BodyCase> out;
    rapidjson::Document body;
    body.Parse(text.c_str(), text.size());
    if (body.HasParseError()) return out;
    for (const auto& name : names) {
        for (const bool inArray : {false, true}) {
            if (taken.takes(name, inArray)) continue;
            auto wrap = [&](const rapidjson::Value& v, rapidjson::Document::AllocatorType& a) {
                // The value is deep-copied into the new document's allocator, because it belongs
                // to the parsed body.
                rapidjson::Value inner(v, a);
                if (inArray) {
                    rapidjson::Value list(rapidjson::kArrayType);
                    list.PushBack(inner, a);
                    // rapidjson assignment moves list into inner, so the wrapper then holds the
                    // one-element array.
                    inner = list;
                }
                rapidjson::Value wrapper(rapidjson::kObjectType);
                wrapper.AddMember(rapidjson::Value(name.c_str(), a), inner, a);
                return wrapper;
            };
            rapidjson::Document doc;
            auto& a = doc.GetAllocator();
            if (body.IsArray()) {
                doc.SetArray();
                for (const auto& e : body.GetArray()) doc.PushBack(wrap(e, a), a);
            } else {
                // CopyFrom gives doc its own copy of the wrapper, which is a temporary built with
                // doc's allocator.
                doc.CopyFrom(wrap(body, a), a);
            }
            const std::string shape = inArray ? "[...]" : "{...}";
            out.push_back(BodyCase{compact(doc), Want::Refused, 21, name,
                                   (body.IsArray() ? "each element wrapped in " : "wrapped in ") + name + " " + shape});
        }
    }
    return out;
}

// The leaves are the top-level members whose values are neither objects nor arrays of objects, so
// scalar leaf-lists stay. An empty array is skipped, because it could be a list of entries. A node
// that is no object gives nothing.
std::vector<std::string> nodeLeaves(const rapidjson::Value& node) {
    std::vector<std::string> out;
    if (!node.IsObject()) return out;
    for (const auto& m : node.GetObject()) {
        if (m.value.IsObject() || (m.value.IsArray() && (m.value.Empty() || m.value[0].IsObject()))) continue;
        out.emplace_back(m.name.GetString(), m.name.GetStringLength());
    }
    return out;
}

// The first listed path start that matches gives its reason; "" means the write is sent its kept
// forms.
std::string keptFormsLeftOut(const std::string& path) {
    for (const auto& l : kKeptFormsLeftOut)
        if (startsWith(path, l.text)) return l.why;
    return "";
}

// Both the unkeyed node and the leaf must match exactly; "" means the leaf is sent its kept forms.
std::string keptLeafLeftOut(const std::string& path, const std::string& leaf) {
    const std::string node = unkeyed(path);
    for (const auto& l : kKeptLeavesLeftOut)
        if (node == l.node && leaf == l.leaf) return l.why;
    return "";
}

namespace {

// The values of a round-trip exemption: those listed, all but those listed, or the negatives.
enum class Covers { Listed, AllBut, Negatives };

// Members whose documented writes do something else than store the number as sent, for the
// values the reason covers; the member's other values are judged.
struct ValueExemption {
    const char* member;
    // Decides how values is read in roundTripExemption; Negatives ignores values.
    Covers covers;
    std::set<std::string> values;
    const char* reason;
};
// Only the first entry for a member is ever consulted, because roundTripExemption returns on the
// first member that matches. An AllBut entry with an empty set, as for the two rule indexes,
// covers every value.
const std::vector<ValueExemption> kRoundTripExemptions = {
    // Flags whose writes map every number onto two values.
    {"msanMulticastProfileIgmpProxy", Covers::AllBut, {"0", "1"}, "any number but 0 switches the proxy on, shown as 1"},
    {"msanMulticastProfileIgmpSnoopingFastLeave", Covers::AllBut, {"0", "1"}, "any number but 0 switches it on, shown as 1"},
    {"msanMulticastProfileIgmpSnoopingSuppression", Covers::AllBut, {"0", "1"},
     "any number but 0 switches it on, shown as 1"},
    {"msanMulticastProfileMvr", Covers::AllBut, {"0", "1"}, "any number but 0 switches it on, shown as 1"},
    {"msanSecurityProfileIpSgFilteringMode", Covers::AllBut, {"1", "2"},
     "1 switches the filter on, any other number off (shown as 2)"},
    {"msanServiceFlowProfileMatchUsAny", Covers::AllBut, {"1", "2"}, "1 matches any, any other number does not (shown as 2)"},
    {"msanServiceFlowProfileMatchDsAny", Covers::AllBut, {"1", "2"}, "1 matches any, any other number does not (shown as 2)"},
    {"msanServiceFlowProfileMatchUsVlanProfile", Covers::AllBut, {"1", "2"},
     "1 matches the VLAN profile, any other number does not (shown as 2)"},
    {"msanServiceFlowProfileMatchDsVlanProfile", Covers::AllBut, {"1", "2"},
     "1 matches the VLAN profile, any other number does not (shown as 2)"},
    {"aclRuleAction", Covers::AllBut, {"1", "2"}, "1 sets the rule's accept flag, any other number clears it (shown as 2)"},
    {"aclMacRuleAction", Covers::AllBut, {"1", "2"},
     "1 sets the rule's accept flag, any other number clears it (shown as 2)"},
    // Members whose writes act on the entry or drop the number.
    {"aclRuleIndex", Covers::AllBut, {}, "a new rule takes the number the bridge assigns, whatever the body says"},
    {"aclMacRuleIndex", Covers::AllBut, {}, "a new rule takes the number the bridge assigns, whatever the body says"},
    {"agentSntpClientPort", Covers::AllBut, {"123"},
     "the client's port is fixed: a write of it sends nothing, and the GET shows 123"},
    {"msanVlanProfileSVid", Covers::Listed, {"0"},
     "0 asks for the external S-VID: the GET shows -1 with msanVlanProfileSVidExternal 1"},
    {"msanUplinkPortVlanMode", Covers::Listed, {"0"}, "mode 0 removes the forced VLAN, so its entry is no longer shown"},
    {"guard", Covers::Negatives, {}, "a negative ring timer is not sent: the timer keeps its value"},
    {"wtr", Covers::Negatives, {}, "a negative ring timer is not sent: the timer keeps its value"},
    {"hold-off", Covers::Negatives, {}, "a negative ring timer is not sent: the timer keeps its value"},
};

// Apart from -1 and 0, the values come in pairs at the ends of the unsigned 8-bit and 16-bit
// ranges and the signed and unsigned 32-bit ranges. Each pair is the largest value of its range
// and the next number.
const std::vector<std::string> kRoundTripValues = {"-1",         "0",          "255",        "256",        "65535",
                                                   "65536",      "2147483647", "2147483648", "4294967295", "4294967296"};

}  // namespace

const std::vector<std::string>& roundTripValues() { return kRoundTripValues; }

// The reason is returned only when the value is covered, and "" otherwise. For example, for
// msanMulticastProfileIgmpProxy (AllBut {"0","1"}), "256" is covered and "1" is not. A Negatives
// entry covers any value starting with '-', such as "-1".
std::string roundTripExemption(const std::string& member, const std::string& value) {
    for (const auto& e : kRoundTripExemptions) {
        if (member != e.member) continue;
        const bool listed = e.values.count(value) > 0;
        const bool covered = e.covers == Covers::Listed    ? listed
                             : e.covers == Covers::AllBut ? !listed
                                                          : !value.empty() && value[0] == '-';
        return covered ? e.reason : "";
    }
    return "";
}

}  // namespace robust
