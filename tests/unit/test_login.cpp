// The login texts of the session cookie.
#include <string>

#include <gtest/gtest.h>

#include "hxAuthCache.h"

namespace {

TEST(ReadLoginTexts, SplitsTheCookieOrRefusesIt) {
    const std::string sixteen(16, 'u'), thirtyTwo(32, 'p');
    const struct {
        std::string cookie;
        bool read;
        const char* user;  // when read
        std::string password;
    } cases[] = {
        {"protection-user=admin&protection-pw=Gp0n-admin!", true, "admin", "Gp0n-admin!"},
        {"protection-user=u&protection-pw=p&q=1", true, "u", "p&q=1"},
        // The user text ends at the "&" after its marker, not at one before it.
        {"a&protection-user=u&protection-pw=p", true, "u", "p"},
        // No marker: empty texts, which the daemon refuses.
        {"theme=dark", true, "", ""},
        {"protection-user=u", true, "u", ""},
        // The longest texts a user record holds.
        {"protection-user=" + sixteen + "&protection-pw=" + thirtyTwo, true, sixteen.c_str(), thirtyTwo},
        // One more character, or a text of kilobytes, can name no user.
        {"protection-user=" + sixteen + "u&protection-pw=p", false, "", ""},
        {"protection-user=u&protection-pw=" + thirtyTwo + "p", false, "", ""},
        {"protection-user=" + std::string(4096, 'u') + "&protection-pw=" + std::string(4096, 'p'), false, "", ""},
        // A user text that reaches the password: with its "&" escaped, short enough for a
        // name, or after the password's marker.
        {"protection-user=admin%26protection-pw=Gp0n-admin!", false, "", ""},
        {"protection-user=protection-pw=ab", false, "", ""},
        {"protection-user=xprotection-pw=&protection-pw=p", false, "", ""},
        {"protection-pw=bob&protection-user=bob", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string user = "unset", password = "unset";
        EXPECT_EQ(readLoginTexts(c.cookie, user, password), c.read) << c.cookie;
        EXPECT_EQ(user, c.read ? c.user : "unset") << c.cookie;
        EXPECT_EQ(password, c.read ? c.password : "unset") << c.cookie;
    }
}

}  // namespace
