// Leaves of a node class as JSON members and from bodies.
#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "hxNodeLeaf.h"

namespace {

// One member for each C++ type the leaf helpers bind (text, signed and unsigned widths, bool,
// enumerated int), so each leaf form is checked against its own JSON type.
struct Record {
    std::string name;
    std::string password;
    int level = 0;
    long offset = 0;
    unsigned char priority = 0;
    unsigned short vlan = 0;
    unsigned counter = 0;
    bool enabled = false;
    int mode = 0;
    uint32_t mask = 0;
};

// Value-to-text pairs for the mode leaf; a stored mode with no pair has no text either way.
const hxNode::EnumText kModes[] = {{0, "off"}, {1, "on"}};

// Built anew on each call. The order matters: output follows it, and the body test picks leaves by
// index (0 name, 1 password, 4 priority, 8 mode).
std::vector<hxNode::Leaf<Record>> leaves() {
    return {hxNode::writable("name", &Record::name),
            hxNode::secret("password", &Record::password, "Password"),
            hxNode::writable("level", &Record::level),
            hxNode::writable("offset", &Record::offset),
            hxNode::writable("priority", &Record::priority),
            hxNode::writable("vlan", &Record::vlan),
            hxNode::readOnly("counter", &Record::counter),
            hxNode::writable("enabled", &Record::enabled),
            hxNode::enumeration("mode", &Record::mode, kModes, 163, "Mode"),
            hxNode::computed<Record>("double-level", [](const Record& r, rapidjson::Value& v, hxNode::Allocator&) {
                v.SetInt(2 * r.level);
            })};
}

// Renders every leaf of r into one object in table order, taking only the allocator from the
// document, and writes it compactly with no spaces, which the exact string comparisons rely on.
std::string render(const Record& r) {
    rapidjson::Document doc;
    rapidjson::Value out(rapidjson::kObjectType);
    for (const auto& l : leaves()) hxNode::renderLeaf(l, r, out, doc.GetAllocator());
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    out.Accept(w);
    return b.GetString();
}

// Expected output: the password leaves no member although it is set, the quotes in the name are
// escaped, 4294967295 stays unsigned, and double-level is computed as 2 * -3 = -6.
TEST(NodeLeaves, EachTypeAsItsJsonTypePasswordsNever) {
    Record r;
    r.name = "gold \"x\"";
    r.password = "s3cret";
    r.level = -3;
    r.offset = -70000;
    r.priority = 255;
    r.vlan = 4094;
    r.counter = 4294967295u;
    r.enabled = true;
    r.mode = 1;
    EXPECT_EQ(render(r), R"({"name":"gold \"x\"","level":-3,"offset":-70000,"priority":255,"vlan":4094,)"
                         R"("counter":4294967295,"enabled":true,"mode":"on","double-level":-6})");
    r.mode = 7;  // a value without a text is left out, never shown as another
    EXPECT_EQ(render(r).find("mode"), std::string::npos);
}

// readLeaf answers 0 when it read the member into r, 1 when it refused it and set res, and 2 when
// the body has no such member. One body feeds several leaves, and each leaf reads only its own
// member.
TEST(NodeLeaves, BodyMembersByTheirReaders) {
    rapidjson::Document body;
    body.Parse(R"({"password": "new", "mode": "off", "priority": 256, "counter": 5})");
    Record r;
    r.mode = 1;
    hxResult_t res = hxResult("X");
    const auto table = leaves();
    // A secret leaf is still read from a body, although it is never rendered.
    EXPECT_EQ(hxNode::readLeaf(table[1], r, body, res), 0);
    EXPECT_EQ(r.password, "new");
    // The text "off" maps back to 0 through kModes.
    EXPECT_EQ(hxNode::readLeaf(table[8], r, body, res), 0);
    EXPECT_EQ(r.mode, 0);
    // 256 does not fit the unsigned char priority, so the member is refused with code 32.
    EXPECT_EQ(hxNode::readLeaf(table[4], r, body, res), 1);
    EXPECT_EQ(res.code, 32);
    // The body has no "name", so the answer is 2.
    EXPECT_EQ(hxNode::readLeaf(table[0], r, body, res), 2);

    body.Parse(R"({"mode": "sometimes"})");
    // res is reset so that its code and detail come from this read alone.
    res = hxResult("X");
    EXPECT_EQ(hxNode::readLeaf(table[8], r, body, res), 1);
    // "sometimes" has no pair in kModes, so the code is the 163 given to enumeration, and the
    // detail is the member name "mode", not its label.
    EXPECT_EQ(res.code, 163);
    EXPECT_EQ(res.detail, "mode");
}

// A leaf bound to a fixed field of a daemon record: never read past the field, and a text that
// does not fit refused whole, leaving the field as it was.
TEST(NodeLeaves, FixedFieldsAreReadWithinAndNeverOverrun) {
    // guard lies right after name, so any write past name's 8 bytes would show up as a changed
    // guard.
    struct Daemon {
        unsigned char name[8] = {};
        char guard[4] = {'g', 'g', 'g', 'g'};
        uint32_t mask = 0;
    };
    // The field is bound through a member-pointer template argument. labelled sets the detail that
    // refusals report, and tooLong sets the code for a text that does not fit.
    const auto leaf = hxNode::fixedText<&Daemon::name>("name", "Name").labelled("Name").tooLong(63);
    Daemon d;
    // With no NUL in the field, the render must stop at its 8 bytes, giving "aaaaaaaa".
    for (int i = 0; i < 8; ++i) d.name[i] = 'a';  // no NUL in the field
    rapidjson::Document doc;
    rapidjson::Value out(rapidjson::kObjectType);
    hxNode::renderLeaf(leaf, d, out, doc.GetAllocator());
    EXPECT_EQ(std::string(out["name"].GetString()), "aaaaaaaa");

    // The cases run in order on the same d, so each expected field is what the earlier cases left:
    // the refused "abcdefgh" keeps "abcdefg", "" empties the field, and the refused 5 and the
    // absent member keep it empty.
    const struct {
        const char* body;
        int answer;
        int code;
        const char* field;
    } cases[] = {
        {R"({"name": "abcdefg"})", 0, 0, "abcdefg"},       // 7 characters and the NUL
        {R"({"name": "abcdefgh"})", 1, 63, "abcdefg"},     // one too many: refused, field kept
        {R"({"name": ""})", 0, 0, ""},
        {R"({"name": 5})", 1, 22, ""},
        {R"({})", 2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        rapidjson::Document body;
        body.Parse(c.body);
        hxResult_t res = hxResult("X");
        EXPECT_EQ(hxNode::readLeaf(leaf, d, body, res), c.answer);
        EXPECT_EQ(res.code, c.code);
        // The label is checked only when the body has the member; an absent member sets no detail.
        if (c.answer != 2) {
            EXPECT_EQ(res.detail, "Name");
        }
        // Reading name as a C string relies on each accepted read leaving a NUL inside the field.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.name)), c.field);
        EXPECT_EQ(std::string(d.guard, 4), "gggg");
    }
}

// A 64-bit counter keeps its top bit as a count (never a negative number) and no body sets it.
TEST(NodeLeaves, Counters64AreShownUnsignedAndNeverRead) {
    struct Stats {
        uint64_t octets = 0;
    };
    // A counter64 leaf is not writable.
    const auto leaf = hxNode::counter64("octets", &Stats::octets);
    Stats st;
    st.octets = UINT64_MAX;
    rapidjson::Document doc;
    rapidjson::Value out(rapidjson::kObjectType);
    hxNode::renderLeaf(leaf, st, out, doc.GetAllocator());
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    out.Accept(w);
    // UINT64_MAX is written as 18446744073709551615, not as -1.
    EXPECT_STREQ(b.GetString(), R"({"octets":18446744073709551615})");

    rapidjson::Document body;
    body.Parse(R"({"octets": 5})");
    hxResult_t res = hxResult("X");
    EXPECT_FALSE(leaf.writable);
    // A leaf that is not writable answers 2, as for an absent member, and the stored value stays
    // UINT64_MAX.
    EXPECT_EQ(hxNode::readLeaf(leaf, st, body, res), 2);
    EXPECT_EQ(st.octets, UINT64_MAX);
}

}  // namespace
