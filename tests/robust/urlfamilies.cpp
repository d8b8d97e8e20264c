/*
 * Builds the mutated targets of a URL. mutateUrl makes a Builder from a PathShape, which splits
 * the path into the module's name and its node segments. It also seeds seen with the URL and its
 * trailing-slash form. Each family's step then adds targets through add, which keeps a target only
 * the first time it appears. A target made by two families therefore belongs to the step that runs
 * first, and the steps run in the fixed order of the steps table. nodeSegments and unkeyed are the
 * path helpers the steps and the oracle share.
 */
#include "urlfamilies.h"

#include <iterator>
#include <utility>

namespace robust {

namespace {

// The characters put before a name or between it and its separator.
const char* const kInserted[] = {"_", "x", ".", ":", "%20"};

// join("M", {"T", "Entry=a,1"}) gives "M:T/Entry=a,1"; with no segments it gives "M:".
std::string join(const std::string& module, const std::vector<std::string>& segments) {
    std::string out = module + ":";
    for (size_t i = 0; i < segments.size(); ++i) out += (i ? "/" : "") + segments[i];
    return out;
}

struct Builder {
    const PathShape& shape;
    std::string module;
    std::vector<std::string> segments;
    std::set<std::string> seen;
    std::vector<UrlMutation> out;

    explicit Builder(const PathShape& s) : shape(s) {
        // With no ":" in the path, find gives npos and module is the whole path.
        module = s.path.substr(0, s.path.find(':'));
        segments = nodeSegments(s.path);
        const std::string self = s.prefix + s.path;
        // Seeding seen drops any mutation that is the URL itself or the URL with a trailing "/".
        seen = {self, self + "/"};
    }

    void add(Family family, const std::string& target, size_t intact, const std::string& what) {
        // intact counts the leading node segments left unchanged; a repeated target is dropped
        // silently.
        if (seen.insert(target).second) out.push_back(UrlMutation{family, target, intact, what});
    }
    // A data path in place of the shape's, under the same prefix.
    void addPath(Family family, const std::string& path, size_t intact, const std::string& what) {
        add(family, shape.prefix + path, intact, what);
    }
    std::vector<std::string> with(size_t at, const std::string& segment) const {
        // at must be below segments.size(); the copy has that one segment replaced.
        std::vector<std::string> s = segments;
        s[at] = segment;
        return s;
    }

    // Names after the node: unknown ones always, and a leaf of it (alone, with a segment after
    // it, or behind an empty segment) where the shape gives one.
    void below() {
        const std::string& leaf = shape.leaf;
        const std::string& p = shape.path;
        const size_t n = segments.size();
        // Every Below target keeps all n segments. The leaf forms are made only where the shape
        // names a leaf.
        if (!leaf.empty()) addPath(Family::Below, p + "/" + leaf, n, "/<leaf>");
        addPath(Family::Below, p + "/noSuchLeaf", n, "/noSuchLeaf");
        addPath(Family::Below, p + "/%ff", n, "/%ff");
        if (!leaf.empty()) addPath(Family::Below, p + "/" + leaf + "/x", n, "/<leaf>/x");
        addPath(Family::Below, p + "/_x", n, "/_x");
        addPath(Family::Below, p + "/%20x", n, "/%20x");
        addPath(Family::Below, p + "/.x", n, "/.x");
        if (!leaf.empty()) addPath(Family::Below, p + "//" + leaf, n, "//<leaf>");
        addPath(Family::Below, p + "/zz/yy", n, "/zz/yy");
    }

    void emptySegment() {
        // The prefix already ends in "/", so this yields "/restconf/data//M:T/Entry=a,1", with
        // intact 0.
        add(Family::EmptySegment, shape.prefix + "/" + shape.path, 0, "before the module's name");
        if (segments.empty()) return;
        addPath(Family::EmptySegment, module + ":/" + shape.path.substr(module.size() + 1), 0, "after the module's \":\"");
        for (size_t i = 1; i < segments.size(); ++i) {
            std::vector<std::string> s = segments;
            // An empty segment inserted at i gives "//" before segment i. i starts at 1 because
            // the slot before segment 0 is the "module:/" form above; intact is i.
            s.insert(s.begin() + static_cast<long>(i), "");
            addPath(Family::EmptySegment, join(module, s), i, "before segment " + std::to_string(i));
        }
        addPath(Family::EmptySegment, shape.path + "//", segments.size(), "at the end");
    }

    void moduleUnderscore() {
        if (segments.empty()) return;
        addPath(Family::ModuleUnderscore, join(module, with(0, "_" + segments[0])), 0, "\"_\" before the first node name");
    }

    void character() {
        const std::string rest = shape.path.substr(module.size() + 1);
        for (const char* c : kInserted) {
            add(Family::Character, shape.prefix + c + shape.path, 0, std::string("\"") + c + "\" before the module's name");
            addPath(Family::Character, module + c + ":" + rest, 0, std::string("\"") + c + "\" after the module's name");
        }
        addPath(Family::Character, module + "=x:" + rest, 0, "\"=x\" after the module's name");
        for (size_t i = 0; i < segments.size(); ++i) {
            const std::string& seg = segments[i];
            // The name ends at the first "="; key keeps the "=". "Entry=a,1" splits into "Entry"
            // and "=a,1", so the "after" insertion gives "Entry_=a,1".
            const size_t eq = seg.find('=');
            const std::string name = seg.substr(0, eq);
            const std::string key = eq == std::string::npos ? "" : seg.substr(eq);
            const std::string at = " segment " + std::to_string(i) + " (" + name + ")";
            for (const char* c : kInserted) {
                addPath(Family::Character, join(module, with(i, c + seg)), i, std::string("\"") + c + "\" before" + at);
                addPath(Family::Character, join(module, with(i, name + c + key)), i, std::string("\"") + c + "\" after" + at);
            }
            if (!key.empty()) continue;  // never after a key: "acl=a_" may name another entry
            // A plain name gets "=x". A keyless list's name instead gets the absent key, if there
            // is one: "M:T/Entry" with keylessLists {1} and absentKey "zz" gives "M:T/Entry=zz".
            if (!shape.keylessLists.count(i)) {
                addPath(Family::Character, join(module, with(i, name + "=x")), i, "\"=x\" after" + at);
            } else if (!shape.absentKey.empty()) {
                addPath(Family::Character, join(module, with(i, name + "=" + shape.absentKey)), i,
                        "an absent key after" + at);
            }
        }
    }

    void duplicate() {
        for (size_t i = 0; i < segments.size(); ++i) {
            std::vector<std::string> s = segments;
            // Segment i is inserted before itself, so the first i+1 segments stand:
            // "M:T/Entry=a,1" gives "M:T/T/Entry=a,1" with intact 1.
            s.insert(s.begin() + static_cast<long>(i), segments[i]);
            addPath(Family::Duplicate, join(module, s), i + 1, "segment " + std::to_string(i) + " twice");
        }
    }

    // The last keyed segment again: as it is, after another name, and, where the path ends at
    // it, with a key that no entry holds.
    void repeatKeyed() {
        const size_t n = segments.size();
        // Walks back from the last segment and returns after the first keyed one found, so only
        // the last keyed segment is repeated. The absent-key form replaces the value after its "="
        // only where that segment ends the path.
        for (size_t i = n; i-- > 0;) {
            const size_t eq = segments[i].find('=');
            if (eq == std::string::npos) continue;
            addPath(Family::RepeatKeyed, shape.path + "/" + segments[i], n, "/" + segments[i] + " again");
            addPath(Family::RepeatKeyed, shape.path + "/x/" + segments[i], n, "/x/" + segments[i]);
            if (i + 1 == n && !shape.absentKey.empty())
                addPath(Family::RepeatKeyed, shape.path + "/" + segments[i].substr(0, eq + 1) + shape.absentKey, n,
                        "another entry below it");
            return;
        }
    }

    void append() {
        addPath(Family::Append, shape.path + "/x=1", segments.size(), "/x=1");
        addPath(Family::Append, shape.path + "//x=1", segments.size(), "//x=1");
    }

    // The target is "/restconf/x?" followed by the whole prefix and path, with no node segment in
    // place.
    void query() { add(Family::Query, "/restconf/x?" + shape.prefix + shape.path, 0, "the path in the query"); }

    // Apache routes these as the target with one leading "/"; none names a node.
    void leadingSlashes() {
        // The prefix starts with "/", so the three targets begin "//restconf", "//restconf/…" and
        // "///restconf/…", each with intact 0.
        add(Family::LeadingSlashes, "//restconf" + shape.prefix + shape.path, 0, "\"//restconf\" before the target");
        add(Family::LeadingSlashes, "/" + shape.prefix + shape.path, 0, "\"//\" in place of the leading \"/\"");
        add(Family::LeadingSlashes, "//" + shape.prefix + shape.path, 0, "\"///\" in place of the leading \"/\"");
    }

    void moduleSlash() {
        if (segments.empty()) return;
        addPath(Family::ModuleSlash, module + "/" + shape.path.substr(module.size() + 1), 0, "\"module/\"");
    }

    // Text after a name that takes no key, read by a router that reads "=" as "/".
    void textAfterNode() {
        for (size_t i = 0; i < segments.size(); ++i) {
            // Keyed segments are skipped, and so are keyless lists, which the Character step
            // already sends an absent key.
            if (segments[i].find('=') != std::string::npos || shape.keylessLists.count(i)) continue;
            const std::string at = " after segment " + std::to_string(i) + " (" + segments[i] + ")";
            addPath(Family::TextAfterNode, join(module, with(i, segments[i] + "=x,y")), i, "\"=x,y\"" + at);
            addPath(Family::TextAfterNode, join(module, with(i, segments[i] + "=,x")), i, "\"=,x\"" + at);
        }
        // "/x" is appended only where the last segment is a plain name and not a keyless list.
        if (!segments.empty() && segments.back().find('=') == std::string::npos &&
            !shape.keylessLists.count(segments.size() - 1))
            addPath(Family::TextAfterNode, shape.path + "/x", segments.size(), "\"/x\" at the end");
    }
};

}  // namespace

const char* familyName(Family family) {
    switch (family) {
    case Family::Below:
        return "below the entry";
    case Family::EmptySegment:
        return "empty segment";
    case Family::ModuleUnderscore:
        return "\"_\" before the first node";
    case Family::Character:
        return "character at a name";
    case Family::Duplicate:
        return "segment twice";
    case Family::RepeatKeyed:
        return "keyed segment again";
    case Family::Append:
        return "x=1 appended";
    case Family::Query:
        return "path in the query";
    case Family::LeadingSlashes:
        return "leading slashes";
    case Family::ModuleSlash:
        return "\"module/\"";
    case Family::TextAfterNode:
        return "text after a node without a key";
    }
    // The result for a value outside the enum's cases.
    return "?";
}

std::vector<std::string> nodeSegments(const std::string& path) {
    std::vector<std::string> out;
    const size_t colon = path.find(':');
    // Empty when there is no ":" or nothing follows it.
    if (colon == std::string::npos || colon + 1 >= path.size()) return out;
    size_t start = colon + 1;
    // An empty segment is kept as "": "M:a//b" gives "a", "", "b", and a trailing "/" gives a
    // trailing "".
    for (size_t p; (p = path.find('/', start)) != std::string::npos; start = p + 1) out.push_back(path.substr(start, p - start));
    out.push_back(path.substr(start));
    return out;
}

std::vector<UrlMutation> mutateUrl(const PathShape& shape) {
    using Step = void (Builder::*)();
    // This order decides the output order and which family owns a target that two steps make.
    static const std::pair<Family, Step> steps[] = {
        {Family::Below, &Builder::below},         {Family::EmptySegment, &Builder::emptySegment},
        {Family::ModuleUnderscore, &Builder::moduleUnderscore}, {Family::Character, &Builder::character},
        {Family::RepeatKeyed, &Builder::repeatKeyed}, {Family::Duplicate, &Builder::duplicate},
        {Family::Append, &Builder::append},       {Family::Query, &Builder::query},
        {Family::LeadingSlashes, &Builder::leadingSlashes}, {Family::ModuleSlash, &Builder::moduleSlash},
        {Family::TextAfterNode, &Builder::textAfterNode},
    };
    // Checks only the count, so a family added to kFamilies without a step fails to compile, but
    // the order is not checked.
    static_assert(std::size(steps) == std::size(kFamilies));
    Builder b(shape);
    for (const auto& [family, step] : steps) (b.*step)();  // in the order of kFamilies
    return std::move(b.out);
}

std::string unkeyed(const std::string& path) {
    std::string out;
    bool key = false;
    for (char c : path) {
        if (c == '=') key = true;
        if (c == '/') key = false;
        // Characters from an "=" up to the next "/" are dropped and the "/" is kept. An encoded
        // "%2F" is no "/", so "b=x%2Fy" becomes "b".
        if (!key) out += c;
    }
    return out;
}

}  // namespace robust
