#include "verdict.h"

#include <cstring>

namespace robust {

namespace {

// A path without its keys: "a=1/b=x%2Fy/c" -> "a/b/c".
std::string withoutKeys(const std::string& path) {
    std::string out;
    bool key = false;
    for (char c : path) {
        if (c == '/') key = false;
        if (c == '=') key = true;
        if (!key) out += c;
    }
    return out;
}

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
    {"DELETE", "ietf-access-control-list:acls/acl-stats-report-interval",
     "a leaf whose DELETE reads the value after it (\"/<value>\", \"=<value>\"): every mutation is a value"},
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
        add(o.sameAsOwn ? "made its own URL's change where it names no node of it" : "changed the module");
    } else if (!o.sameAsOwn) {
        add("made another change than its own URL's");
    }
    if (o.wantCode >= 0 && (o.code != o.wantCode || (o.wantCore && !o.fromCore)))
        add("answered " + statusText(o) + ", not " + (o.wantCore ? "the request core's " : "") +
            std::to_string(o.wantCode));
    return out;
}

bool harmless200(const std::string& method, const std::string& path, const UrlMutation& m) {
    const std::string node = withoutKeys(path);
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

bool notMutated(const std::string& method, const std::string& path) {
    const std::string node = withoutKeys(path);
    for (const auto& u : kNotMutated)
        if (method == u.method && node == u.node) return true;
    return false;
}

}  // namespace robust
