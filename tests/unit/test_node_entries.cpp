// Bodies that name entries (Node::readBodyEntries) and the printable form of traced texts.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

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
        {"", R"({"member":{"list":"a","port":2}})", {21, "", false, {}}},
        {"", R"({"member":[{"list":"a","port":2},7]})", {21, "", true, {"a 2 0"}}},
        {"", R"([{"list":"a","port":2}])", {21, "", false, {}}},
        {"a,x", R"({"weight":1})", {17, "", false, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.key, c.body), c.read) << c.key << " " << c.body;
}

TEST(NodeTraces, ControlCharactersArePrintedAsEscapes) {
    EXPECT_EQ(hxNode::printable("tv\nnews\r\t\x01\x1f\x7f"), "tv\\x0anews\\x0d\\x09\\x01\\x1f\\x7f");
    EXPECT_EQ(hxNode::printable("caf\xc3\xa9 %0A \\x"), "caf\xc3\xa9 %0A \\x");
    EXPECT_EQ(hxNode::printable(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
