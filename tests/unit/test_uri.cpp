/*
 * Tests the URI helpers used while reading RESTCONF requests. These cover regex groups copied into
 * a fixed parameter array, percent decoding that refuses bytes that are not UTF-8, escaping, query
 * tokens, cookie fields, 64-bit hi/lo splitting, empty path segments, and taking the path out of
 * an Apache request. parse_url_groups writes matched groups into successive slots and leaves the
 * rest alone, so tests prefill the slots with markers. A UriWriteScope changes how a path level's
 * name is read while it exists. request_path needs an APR pool on the request.
 */
#include <gtest/gtest.h>

#include <apr_general.h>
#include <apr_pools.h>
#include <httpd.h>

#include "hxUri.h"

namespace {

// Group 1 is an optional module name and group 3 the text after a colon, so "a:b" gives "a" and
// "b".
const char* const kModuleExpr = "([a-zA-Z0-9\\-]+)?(:(.+))?";

// Prefills six slots with "old0" to "old5", so a slot that was written can be told from one left
// alone.
uriParameters marked() {
    uriParameters p;
    for (int i = 0; i < 6; ++i) p[i] = "old" + std::to_string(i);
    return p;
}

// The groups listed fill slots 0 and 1 in order, and slots past the group count keep their
// markers.
TEST(ParseUrlGroups, SplitsModuleAndPath) {
    uriParameters p = marked();
    const unsigned groups[] = {1, 3};
    parse_url_groups("ietf-interfaces:interfaces/interface", kModuleExpr, p, groups, 2);
    EXPECT_EQ(p[0], "ietf-interfaces");
    EXPECT_EQ(p[1], "interfaces/interface");
    EXPECT_EQ(p[2], "old2");
    EXPECT_EQ(p[5], "old5");
}

// For ":x" group 1 matches nothing, so slot 0 keeps its marker while slot 1 takes "x". Matching
// the empty text leaves the default empty slots as they were.
TEST(ParseUrlGroups, GroupsThatDidNotMatchKeepTheirSlot) {
    const unsigned groups[] = {1, 3};
    uriParameters p = marked();
    parse_url_groups(":x", kModuleExpr, p, groups, 2);
    EXPECT_EQ(p[0], "old0");
    EXPECT_EQ(p[1], "x");

    uriParameters empty;
    parse_url_groups("", kModuleExpr, empty, groups, 2);
    EXPECT_EQ(empty[0], "");
    EXPECT_EQ(empty[1], "");
}

// A write's level takes no name its expression found after passing over characters: slot 0
// holds the segment as written and names nothing; a read's level, and any text that is no
// level of a path, take the match where it begins.
TEST(ParseUrlGroups, AWritesLevelNameRunsFromTheTextsStart) {
    // On "_entry=a" the search skips the underscore and matches from "entry". Only a write reading
    // a path level refuses that late start: it keeps the whole segment in slot 0 and leaves the
    // key empty.
    const char* const level = "([a-zA-Z0-9\\-]+)(=([a-z]+))?";
    const unsigned groups[] = {1, 3};
    const struct {
        bool write, urlLevel;
        const char* name;
        const char* key;
    } cases[] = {
        {true, true, "_entry=a", ""},
        {false, true, "entry", "a"},
        {true, false, "entry", "a"},
        {false, false, "entry", "a"},
    };
    for (const auto& c : cases) {
        // The scope lives for one loop pass, so each case sets its own mode.
        const UriWriteScope scope(c.write);
        uriParameters p;
        parse_url_groups("_entry=a", level, p, groups, 2, c.urlLevel);
        EXPECT_EQ(p[0], c.name) << c.write << c.urlLevel;
        EXPECT_EQ(p[1], c.key) << c.write << c.urlLevel;
        uriParameters plain;
        parse_url_groups("entry=a", level, plain, groups, 2, c.urlLevel);
        EXPECT_EQ(plain[0], "entry") << c.write << c.urlLevel;
    }
    // The scope ends with the request.
    uriParameters after;
    // With no scope alive, a path level is read the way a read reads it, taking the match past the
    // underscore.
    parse_url_groups("_entry=a", level, after, groups, 2, true);
    EXPECT_EQ(after[0], "entry");
}

// Seven groups, zero groups, a null group list or an expression that does not compile all leave
// the slots untouched.
TEST(ParseUrlGroups, BadArgumentsTouchNothing) {
    const unsigned seven[] = {0, 1, 2, 3, 4, 5, 6};
    uriParameters p = marked();
    parse_url_groups("a:b", kModuleExpr, p, seven, 7);
    EXPECT_EQ(p[0], "old0");
    parse_url_groups("a:b", kModuleExpr, p, seven, 0);
    EXPECT_EQ(p[0], "old0");
    parse_url_groups("a:b", kModuleExpr, p, nullptr, 2);
    EXPECT_EQ(p[0], "old0");
    parse_url_groups("a:b", "([unclosed", p, seven, 2);
    EXPECT_EQ(p[0], "old0");

    // Out of order: group 3 fills slot 0, then the cursor never meets 1 again.
    const unsigned reversed[] = {3, 1};
    parse_url_groups("a:b", kModuleExpr, p, reversed, 2);
    EXPECT_EQ(p[0], "b");
    EXPECT_EQ(p[1], "old1");
}

// uri_unescape returns an optional. "+" stays as is rather than becoming a space. Empty input
// gives an empty string, not nullopt, while a malformed escape, a decoded NUL or decoded bytes
// that are not UTF-8 give nullopt.
TEST(UriUnescape, DecodesAndRefusesBadEscapes) {
    EXPECT_EQ(uri_unescape("0%2F1"), "0/1");
    EXPECT_EQ(uri_unescape("a+b"), "a+b");
    EXPECT_EQ(uri_unescape("caf%C3%A9"), "caf\xC3\xA9");
    // The empty text decodes, and is told apart from a text that does not.
    EXPECT_EQ(uri_unescape(""), "");
    // Decoded keys that are not UTF-8: a stray byte, an overlong "/", a surrogate, a cut sequence.
    for (const char* bad : {"gpon0%2", "x%zz", "nul%00here", "%", "zz%FF", "%C0%AF", "%ED%A0%80", "ab%C3"})
        EXPECT_EQ(uri_unescape(bad), std::nullopt) << bad;
}

// The same decoding rules, applied to a whole path without keeping the result. The empty path
// counts as decoding.
TEST(UriPathDecodes, EscapesWellFormedNoNulUtf8) {
    for (const char* path : {"/restconf/data/a:b/c=ge0%2F1", "/x/caf%C3%A9", "/x/%E2%82%AC", "", "/x/plain"})
        EXPECT_TRUE(uri_path_decodes(path)) << path;
    for (const char* path : {"/x/%ff", "/x/a%zz", "/x/a%00b", "/x/%C0%AF", "/x/%ED%A0%80", "/x/%C3", "/x/%"})
        EXPECT_FALSE(uri_path_decodes(path)) << path;
}

// Letters, digits and "-", "_", ".", "~" pass through. Everything else becomes an upper-case %XX
// escape, such as "/" to %2F and space to %20.
TEST(UriEscape, EncodesAllButUnreserved) {
    EXPECT_EQ(uri_escape("gpon0/1 a-b_c.d~e"), "gpon0%2F1%20a-b_c.d~e");
}

// Tokens split at "=", ";", "_" and ".". A 100-character token is kept, but a 101-character one
// ends the reading, and every token after it, "z" included, is dropped.
TEST(ParseUrlArgs, TokensAndLengthLimit) {
    std::vector<std::string> t;
    parse_url_args("fields=a;b", t);
    EXPECT_EQ(t, (std::vector<std::string>{"fields", "a", "b"}));

    std::string hundred(100, 'x');
    std::string more(101, 'y');
    t.clear();
    parse_url_args(("a=" + hundred + ";" + more + ";z").c_str(), t);
    EXPECT_EQ(t, (std::vector<std::string>{"a", hundred}));

    t.clear();
    parse_url_args("a_b.c", t);
    EXPECT_EQ(t, (std::vector<std::string>{"a", "b", "c"}));
}

// A zero-initialised request has no query string, which yields no tokens and sets the flag true.
// "fields=x" yields two tokens and sets it false.
TEST(CheckUrlQueryArgs, CountsTokens) {
    request_rec r{};
    std::vector<std::string> t;
    bool single = false;
    check_url_query_args(&r, t, single);
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(single);

    char query[] = "fields=x";
    r.args = query;
    check_url_query_args(&r, t, single);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_FALSE(single);
}

// Returns the text after the first occurrence of start, up to end. An empty end takes the rest,
// later "&" included, and a missing start gives an empty string.
TEST(GetStrBetweenTwoStr, CookieCases) {
    struct Case {
        const char* text;
        const char* start;
        const char* end;
        const char* want;
    } cases[] = {
        {"protection-user=u&protection-pw=p", "protection-user=", "&", "u"},
        {"protection-user=u&protection-pw=p", "protection-pw=", "", "p"},
        {"a&protection-user=u", "protection-user=", "&", "u"},
        {"protection-user=u&protection-pw=p&q", "protection-pw=", "", "p&q"},
        {"protection-pw=p", "protection-user=", "&", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(get_str_between_two_str(c.text, c.start, c.end), c.want) << c.text;
}

// The high word is shifted left 32 bits and added to the low one: 1 * 4294967296 + 2 = 4294967298.
TEST(NumberHelpers, HiLoAndBoundedCopy) {
    EXPECT_EQ(longHiLoToLong64(1, 2), 4294967298ull);
    unsigned long hi = 0, lo = 0;
    long64ToLongHiLo(0x123456789abcdef0ull, hi, lo);
    EXPECT_EQ(hi, 0x12345678ul);
    EXPECT_EQ(lo, 0x9abcdef0ul);

    char buf[4];
    // The return value is the source's length, 6, while the 4-byte buffer receives three
    // characters and a terminating NUL.
    EXPECT_EQ(strlcpy(buf, "abcdef", sizeof buf), 6u);
    EXPECT_STREQ(buf, "abc");
}

}  // namespace

// An empty segment between two separators counts, including one right after the module's colon
// when more follows ("a:/b"). A single trailing "/" or ":" does not count, and neither does a
// colon inside a key value ("b=x:/y").
TEST(UriPathReading, EmptySegments) {
    for (const char* rest : {"a:b//c", "a:b/c//", "a://b", "a:/b", "//"})
        EXPECT_TRUE(uri_has_empty_segment(rest)) << rest;
    for (const char* rest : {"a:b/c", "a:b/c/", "a:", "a:/", "a", "a:b=x:/y"})
        EXPECT_FALSE(uri_has_empty_segment(rest)) << rest;
}

// The path is the target as sent: after a leading "/" nothing is read as a host, and only an
// absolute-form target is taken apart by the URI parser.
TEST(RequestPath, TargetAsSent) {
    // APR must be initialised before a pool exists. The pool is shared by all cases and destroyed
    // once at the end.
    apr_initialize();
    apr_pool_t* pool = nullptr;
    ASSERT_EQ(apr_pool_create(&pool, nullptr), APR_SUCCESS);
    const struct {
        const char* target;
        const char* path;
    } cases[] = {
        {"/restconf/data/m:n=a%2Fb/c?fields=x", "/restconf/data/m:n=a%2Fb/c"},
        {"//restconf/restconf/data/m:n", "//restconf/restconf/data/m:n"},
        {"//restconf/restconf/operations/m:op", "//restconf/restconf/operations/m:op"},
        {"///restconf/data/m:n#f", "///restconf/data/m:n"},
        {"//host:80/restconf/data/m:n?/restconf/x", "//host:80/restconf/data/m:n"},
        {"/restconf/data/m:n/./../x#?", "/restconf/data/m:n/./../x"},
        {"http://127.0.0.1:8080/restconf/data/m:n?q#f", "/restconf/data/m:n"},
        {"http://host//restconf/data/m:n", "//restconf/data/m:n"},
        {"restconf/data/m:n", ""},
        {"x/y://host/restconf/data/m:n", ""},
        {"*", ""},
    };
    // Query and fragment are cut off. An origin-form target keeps its leading slashes and dot
    // segments as sent, and an absolute-form target yields only its path. A target that starts
    // with neither "/" nor a scheme, or is "*", gives an empty path.
    for (const auto& c : cases) {
        request_rec r{};
        r.pool = pool;
        r.unparsed_uri = const_cast<char*>(c.target);
        EXPECT_EQ(request_path(&r), c.path) << c.target;
    }
    apr_pool_destroy(pool);
}
