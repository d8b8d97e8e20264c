// The names a write's body could wrap itself in, read from the path it is sent to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hxRequest.h"

namespace {

using Names = std::vector<std::string>;

TEST(PathNodeNames, ModuleThenEachNodeBareAndQualified) {
    const struct {
        std::string rest;
        Names names;
    } cases[] = {
        {"ietf-system:system", {"ietf-system:", "ietf-system", "system", "ietf-system:system"}},
        {"ietf-system:system/contact",
         {"ietf-system:", "ietf-system", "system", "ietf-system:system", "contact", "ietf-system:contact"}},
        // A MIB's top container has the module's name; a key and a trailing "/" name no node.
        {"M-MIB:M-MIB/tTable/tEntry=a%2Fb,1/",
         {"M-MIB:", "M-MIB", "M-MIB:M-MIB", "tTable", "M-MIB:tTable", "tEntry", "M-MIB:tEntry"}},
        // Values in the URL are no nodes.
        {"acl:acls/acl-stats-report-interval/300",
         {"acl:", "acl", "acls", "acl:acls", "acl-stats-report-interval", "acl:acl-stats-report-interval"}},
        {"ptp:ptp/enabled=true", {"ptp:", "ptp", "ptp:ptp", "enabled", "ptp:enabled"}},
        // The module's root, with or without its ":".
        {"ietf-cfm:", {"ietf-cfm:", "ietf-cfm"}},
        {"ietf-cfm", {"ietf-cfm:", "ietf-cfm"}},
        {"ietf-cfm/", {"ietf-cfm:", "ietf-cfm"}},
        // A node repeated on the path is named once.
        {"m:a/b=1/a", {"m:", "m", "a", "m:a", "b", "m:b"}},
        // Nothing that names no module.
        {"", {}},
        {"1x:y", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(hxRequest::pathNodeNames(c.rest), c.names) << c.rest;
}

TEST(PathNodeNames, ScopeHoldsTheDispatchedPath) {
    EXPECT_TRUE(hxRequest::dispatchedPathNames().empty());
    {
        const hxRequest::PathScope outer("m:a");
        EXPECT_EQ(hxRequest::dispatchedPathNames(), (Names{"m:", "m", "a", "m:a"}));
        {
            const hxRequest::PathScope inner("n:");
            EXPECT_EQ(hxRequest::dispatchedPathNames(), (Names{"n:", "n"}));
        }
        EXPECT_EQ(hxRequest::dispatchedPathNames(), (Names{"m:", "m", "a", "m:a"}));
    }
    EXPECT_TRUE(hxRequest::dispatchedPathNames().empty());
}

}  // namespace
