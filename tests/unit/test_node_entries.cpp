// Bodies that name entries (Node::readBodyEntries), body keys held against the URL's
// (Node::refuseOtherBodyKey) and the printable form of traced texts.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>

#include "hxNodeMib.h"

namespace {

struct Member {
    std::string list;
    unsigned port = 0;
    int weight = 0;
    uint32_t mask = 0;
};

// Members of a list, keyed by the list's name and a port number; a body may name several.
class Members : public hxNode::Mib<Members> {
public:
    static constexpr const char* sHxModuleName = "Members";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Composite;
    static constexpr const hxNode::Expression& kExpression = hxNode::kCompositeListLevel;
    static constexpr const char* kEntryName = "member";
    static constexpr const char* kWrappers[] = {"m:", "m", "members"};
    using st_BllData = Member;

    static const std::vector<hxNode::KeyPart<Member>>& keyParts() {
        static const std::vector<hxNode::KeyPart<Member>> parts = {hxNode::namePart("list", &Member::list, 163),
                                                                   hxNode::numberPart("port", &Member::port, 341)};
        return parts;
    }
    static const std::vector<hxNode::Leaf<Member>>& leaves() {
        static const std::vector<hxNode::Leaf<Member>> l = {hxNode::writable("list", &Member::list),
                                                            hxNode::writable("port", &Member::port),
                                                            hxNode::writable("weight", &Member::weight)};
        return l;
    }
};

struct Read {
    int code;
    std::string detail;
    bool listForm;
    std::vector<std::string> items;  // "list port weight"

    bool operator==(const Read& o) const {
        return code == o.code && detail == o.detail && listForm == o.listForm && items == o.items;
    }
};
std::ostream& operator<<(std::ostream& out, const Read& r) {
    out << r.code << " '" << r.detail << "' " << (r.listForm ? "list" : "object");
    for (const auto& i : r.items) out << " [" << i << "]";
    return out;
}

Read read(const std::string& key, const std::string& body) {
    uriParameters p;
    p[0] = Members::kEntryName;
    p[1] = key;
    rapidjson::Document doc;
    doc.Parse(body.c_str());
    std::vector<Member> items;
    bool listForm = false;
    hxResult_t res = Members::readBodyEntries(p, doc, items, listForm);
    Read out{res.code, res.detail, listForm, {}};
    for (const Member& m : items)
        out.items.push_back(m.list + " " + std::to_string(m.port) + " " + std::to_string(m.weight));
    return out;
}

TEST(NodeBodyEntries, AnObjectOrAListOfObjectsEachKeyedByTheUrlAndTheItem) {
    const struct {
        std::string key;
        std::string body;
        Read read;
    } cases[] = {
        // Without a URL key the items name their entries.
        {"", R"({"list":"a","port":2,"weight":5})", {0, "", false, {"a 2 5"}}},
        {"", R"({"member":[{"list":"a","port":2},{"list":"b","port":3,"weight":1}]})",
         {0, "", true, {"a 2 0", "b 3 1"}}},
        {"", R"({"member":[]})", {0, "", true, {}}},
        // The URL gives what an item leaves out; an item may repeat it.
        {"a", R"({"member":[{"port":2},{"list":"a","port":3}]})", {0, "", true, {"a 2 0", "a 3 0"}}},
        {"a,7", R"({"weight":9})", {0, "", false, {"a 7 9"}}},
        {"a%2Cb,7", R"({"list":"a,b"})", {0, "", false, {"a,b 7 0"}}},
        // An item naming another entry than the URL, or naming none: the part's name and code.
        {"a", R"({"member":[{"port":2},{"list":"b","port":3}]})", {43, "list", true, {"a 2 0"}}},
        {"a,7", R"({"port":8})", {43, "port", false, {}}},
        {"", R"({"member":[{"list":"a","port":2},{"port":3}]})", {163, "list", true, {"a 2 0"}}},
        {"a", R"({"weight":1})", {341, "port", false, {}}},
        // Items read with their leaves' readers; anything but objects refused.
        {"", R"({"list":"a","port":"2"})", {25, "port", false, {}}},
        {"", R"({"member":{"list":"a","port":2}})", {21, "member", false, {}}},
        {"", R"({"member":[{"list":"a","port":2},7]})", {21, "member", true, {"a 2 0"}}},
        {"", R"({"member":[{"list":"a","port":2},[]]})", {21, "member", true, {"a 2 0"}}},
        {"", R"([{"list":"a","port":2}])", {21, "", false, {}}},
        {"a,x", R"({"weight":1})", {17, "", false, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.key, c.body), c.read) << c.key << " " << c.body;
}

// A name-keyed list whose key leaves are read from bodies only to be held against the URL's:
// the name, and a fixed field that the daemon keys by as well.
struct Tagged {
    std::string name;
    char tag[8] = {};
    int level = 0;
    uint32_t mask = 0;
};

class TaggedList : public hxNode::Mib<TaggedList> {
public:
    static constexpr const char* sHxModuleName = "Tagged";
    static constexpr hxNode::KeyKind kKey = hxNode::KeyKind::Name;
    static constexpr const char* kEntryName = "tagged";
    static constexpr const char* kKeyName = "name";
    static constexpr const char* kWrappers[] = {"t:", "t", "tagged-list"};
    using st_BllData = Tagged;
    static constexpr auto kKeyField = &Tagged::name;

    static const std::vector<hxNode::Leaf<Tagged>>& leaves() {
        static const std::vector<hxNode::Leaf<Tagged>> l = {
            hxNode::keyLeaf("name", &Tagged::name), hxNode::fixedTextReadOnly<&Tagged::tag>("tag").asKey(),
            hxNode::writable("level", &Tagged::level)};
        return l;
    }
    static hxResult_t check(const Tagged& url, const Tagged& parsed) { return refuseOtherBodyKey(url, parsed); }
};

TEST(NodeBodyKeys, KeyLeavesAreReadAndHeldAgainstTheUrlsKey) {
    Tagged url;
    url.name = "a";
    std::copy_n("t1\0zz", 6, url.tag);  // compared up to the NUL
    const struct {
        std::string body;
        int code;
        std::string detail;
    } cases[] = {
        {R"({"name":"a","tag":"t1","level":3})", 0, ""},
        {R"({"level":3})", 0, ""},
        {R"({"name":"b","level":3})", 43, "name"},
        {R"({"name":"","level":3})", 43, "name"},
        {R"({"tag":"t12"})", 43, "tag"},
        {R"({"tag":"t1zz"})", 43, "tag"},
        // A key leaf keeps its reader: no number where a text is.
        {R"({"name":5})", 22, "name"},
    };
    for (const auto& c : cases) {
        rapidjson::Document doc;
        doc.Parse(c.body.c_str());
        Tagged parsed = url;
        hxResult_t res = TaggedList::parseJson(parsed, doc);
        if (res.code == 0) res = TaggedList::check(url, parsed);
        EXPECT_EQ(res.code, c.code) << c.body;
        EXPECT_EQ(res.detail, c.detail) << c.body;
    }
}

TEST(NodeTraces, ControlCharactersArePrintedAsEscapes) {
    EXPECT_EQ(hxNode::printable("tv\nnews\r\t\x01\x1f\x7f"), "tv\\x0anews\\x0d\\x09\\x01\\x1f\\x7f");
    EXPECT_EQ(hxNode::printable("caf\xc3\xa9 %0A \\x"), "caf\xc3\xa9 %0A \\x");
    EXPECT_EQ(hxNode::printable(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
