// The login: the texts of the session cookie, and the login cache (users whose password the
// user accounting daemon accepted lately, with their access mode). The cache holds a keyed hash
// of the password (HMAC-SHA-256 under a key drawn at random for the process), never the
// password itself.
#pragma once

#include <cstdint>
#include <string>

struct AuthInfo_st {
    std::string password;  // HMAC of the password that last passed the check
    int64_t tv_sec = 0;    // when that check was made
    bool readWrite = false;
};

constexpr int kAuthCacheSeconds = 120;
constexpr int kAuthCacheMaxUsers = 20;

// Inserts the user or replaces its entry. Returns true.
bool authenticationAdd(const std::string& user, const std::string& password, int64_t tv_sec, bool readWrite);
// Erases the user if present (also when its password changes or it is deleted). Returns true.
bool authenticationRemove(const std::string& user);
// True and the entry when the user is cached; `tv_sec` is the caller's time, for the trace.
bool authenticationGet(const std::string& user, AuthInfo_st& entry, int64_t tv_sec);
int authenticationGetCurrListNr();
// Whether a password is the one an entry was made with (constant time).
bool authenticationPasswordMatches(const AuthInfo_st& entry, const std::string& password);

// The texts of the session cookie, "protection-user=<user>&protection-pw=<password>".
// The user text runs from its marker to the next "&", the password from its marker to the end
// of the cookie; a marker the cookie lacks gives an empty text, which names nobody. False, with
// neither text set, when they cannot be a login: the user text reaches the password's marker (a
// malformed cookie, whose user text would carry the password), the user table would not take it
// as a user name, or the password is longer than the daemon's user record holds. Nothing of
// such a cookie may be logged.
bool readLoginTexts(const std::string& cookie, std::string& user, std::string& password);
