#include "verdict.h"

#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace robust {

namespace {

bool hasMethod(const char* methods, const std::string& method) {
    const size_t n = method.size();
    for (const char* p = methods; (p = std::strstr(p, method.c_str())); p += n)
        if ((p == methods || p[-1] == ' ') && (p[n] == '\0' || p[n] == ' ')) return true;
    return false;
}

// A mutated write that may answer 200 with nothing changed: its node, methods and mutation.
struct Exemption {
    const char* node;     // the write's node path, no keys
    const char* methods;  // separated by " "
    Family family;
    const char* form;     // the mutation's form (UrlMutation::what), "" for each of the family's
    const char* why;
};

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
    const char* methods;
    Family family;
    const char* form;
    const char* why;
};

const Listed kOwnChange[] = {
    {"POST PATCH", Family::Below, "/<leaf>", "a leaf of the entry or container after it: the node's own write"},
};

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

struct BodyTarget {
    const char* node;
    const char* why;
};

const BodyTarget kDeleteBodyNamesWhatGoes[] = {
    {"ietf-access-control-list:acls/attachment-points/interface",
     "a DELETE body names the ACL sets to take off the interface; one naming none takes none off"},
};

std::string statusText(const Outcome& o) {
    if (!o.answered) return "no reply";
    return std::to_string(o.status) + (o.code >= 0 ? " code " + std::to_string(o.code) : "");
}

}  // namespace

std::string verdict(const Outcome& o) {
    const bool accepted = o.answered && o.status == 200;
    std::string out;
    auto add = [&](const std::string& text) { out += (out.empty() ? "" : "; ") + text; };
    switch (o.want) {
    case Want::Forbidden:
        if (o.answered && o.status != 403) add("the read-only user's write answered " + statusText(o) + ", not 403");
        if (o.changed) add("the read-only user's write changed the module");
        return out;
    case Want::Own:
        if (!accepted)
            add("refused (" + statusText(o) + ") where the same write without it is taken");
        else if (!o.sameAsOwn)
            add(o.changed ? "made another change than the same write without it"
                          : "answered 200 and did not make the change of the same write without it");
        return out;
    case Want::Refused:
    case Want::RefusedOrOwn:
        break;
    }
    if (!accepted) {
        if (o.changed) add("refused (" + statusText(o) + ") but changed the module");
    } else if (!o.changed) {
        if (!o.harmless) add("answered 200 and changed nothing (a failure answered as success)");
    } else if (o.want == Want::Refused) {
        add(o.sameAsOwn ? "made the change of the write as a client sends it, where it must be refused"
                        : "changed the module");
    } else if (!o.sameAsOwn) {
        add("made another change than its own URL's");
    }
    if (o.wantCode >= 0 && (o.code != o.wantCode || (o.wantCore && !o.fromCore)))
        add("answered " + statusText(o) + ", not " + (o.wantCore ? "the request core's " : "") +
            std::to_string(o.wantCode));
    return out;
}

bool harmless200(const std::string& method, const std::string& path, const UrlMutation& m) {
    const std::string node = unkeyed(path);
    for (const auto& e : kHarmless)
        if (node == e.node && hasMethod(e.methods, method) && m.family == e.family && (!*e.form || m.what == e.form) &&
            m.intact >= nodeSegments(node).size())
            return true;
    return false;
}

bool ownChangeListed(const std::string& method, const UrlMutation& m) {
    for (const auto& l : kOwnChange)
        if (hasMethod(l.methods, method) && m.family == l.family && (!*l.form || m.what == l.form)) return true;
    return false;
}

bool deleteBodyNamesWhatGoes(const std::string& path) {
    const std::string node = unkeyed(path);
    for (const auto& t : kDeleteBodyNamesWhatGoes)
        if (node == t.node) return true;
    return false;
}

bool notMutated(const std::string& method, const std::string& path) {
    const std::string node = unkeyed(path);
    for (const auto& u : kNotMutated)
        if (method == u.method && node == u.node) return true;
    return false;
}

namespace {

std::string compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A JSON value changed so that it names something else: a text with "z" added, a number one
// higher, a boolean turned over; false for other kinds.
bool changeValue(rapidjson::Value& v, rapidjson::Document::AllocatorType& alloc) {
    if (v.IsString()) {
        const std::string text = std::string(v.GetString(), v.GetStringLength()) + "z";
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

std::vector<BodyCase> keyBodies(const std::string& body, BodyForm form, const std::string& entry) {
    std::vector<BodyCase> out;
    const std::string name = formName(form);
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !entryObjectIn(doc, form, entry)) return out;
    out.push_back(BodyCase{body, Want::Own, -1, "the URL's key, " + name});
    const rapidjson::SizeType members = entryObjectIn(doc, form, entry)->MemberCount();
    for (rapidjson::SizeType i = 0; i < members; ++i) {
        rapidjson::Document copy;
        copy.CopyFrom(doc, copy.GetAllocator());
        auto member = entryObjectIn(copy, form, entry)->MemberBegin() + i;
        if (!changeValue(member->value, copy.GetAllocator())) continue;
        out.push_back(BodyCase{compact(copy), Want::Refused, -1,
                               std::string("another entry: ") + member->name.GetString() + " changed, " + name});
    }
    return out;
}

std::vector<BodyCase> wrapperBodies(const std::string& flat, const std::set<BodyForm>& read, const std::string& entry) {
    std::vector<BodyCase> out;
    const std::string name = compact(rapidjson::Value(rapidjson::StringRef(entry.data(), entry.size())));
    if (!read.count(BodyForm::EntryObject))
        out.push_back(BodyCase{"{" + name + ":" + flat + "}", Want::Refused, 21,
                               std::string("a wrapper the table does not read, ") + formName(BodyForm::EntryObject)});
    if (!read.count(BodyForm::EntryArray))
        out.push_back(BodyCase{"{" + name + ":[" + flat + "]}", Want::Refused, 21,
                               std::string("a wrapper the table does not read, ") + formName(BodyForm::EntryArray)});
    return out;
}

}  // namespace robust
