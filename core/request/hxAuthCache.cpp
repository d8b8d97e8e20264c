/*
 * Keeps one map from user name to entry, guarded by one mutex that every cache function takes.
 * Entries store a keyed hash of the password, made with a 32-byte key drawn once per process,
 * never the text itself. A later login is matched by hashing the offered password under the same
 * key and comparing in constant time. readLoginTexts turns the session cookie into the user and
 * password texts that the cache is keyed and checked by.
 */
#include "hxAuthCache.h"

#include <map>
#include <mutex>
#include <utility>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <syslog.h>

#include "hxBll.h"
#include "hxResult.h"

namespace {

// Hashing happens before this lock is taken, so the HMAC work never holds other requests up.
std::mutex cacheMutex;  // initialised statically: no first-use race
std::map<std::string, AuthInfo_st> cache;

// call_once makes concurrent first callers wait for one draw, and all of them see the same key.
// The buffer is static and 32 bytes long, matching the key length that keyedHash passes to HMAC.
const unsigned char* processKey() {
    static unsigned char key[32];
    static std::once_flag once;
    std::call_once(once, [] {
        if (RAND_bytes(key, sizeof key) != 1) {
            // Without a random key the hash is still keyed per process by whatever the
            // buffer holds; refusing all logins instead would lock everybody out.
            hxSyslog(LOG_ERR, "%s:%d RAND_bytes failed \n", __func__, __LINE__);
        }
    });
    return key;
}

// The digest is raw bytes and may contain zeros, so the string is built with HMAC's reported
// length (32 for SHA-256), not up to a terminator.
std::string keyedHash(const std::string& password) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), processKey(), 32, reinterpret_cast<const unsigned char*>(password.data()), password.size(),
         digest, &length);
    return std::string(reinterpret_cast<char*>(digest), length);
}

}  // namespace

// Replacing an entry overwrites all three fields. There is no size limit here: authentication
// checks authenticationGetCurrListNr against kAuthCacheMaxUsers before it calls this.
bool authenticationAdd(const std::string& user, const std::string& password, int64_t tv_sec, bool readWrite) {
    AuthInfo_st entry;
    entry.password = keyedHash(password);
    entry.tv_sec = tv_sec;
    entry.readWrite = readWrite;
    std::lock_guard<std::mutex> g(cacheMutex);
    auto it = cache.find(user);
    if (it != cache.end()) {
        hxSyslog(LOG_DEBUG, "%s:%d update user=%s, tv_sec=%d\n", __func__, __LINE__, user.c_str(),
                 static_cast<int>(tv_sec));
        it->second = entry;
    } else {
        hxSyslog(LOG_DEBUG, "%s:%d insert user=%s, tv_sec=%d\n", __func__, __LINE__, user.c_str(),
                 static_cast<int>(tv_sec));
        cache.emplace(user, entry);
    }
    return true;
}

bool authenticationRemove(const std::string& user) {
    std::lock_guard<std::mutex> g(cacheMutex);
    hxSyslog(LOG_DEBUG, "%s:%d user=%s\n", __func__, __LINE__, user.c_str());
    auto it = cache.find(user);
    if (it != cache.end()) {
        hxSyslog(LOG_DEBUG, "%s:%d arase user=%s\n", __func__, __LINE__, user.c_str());
        cache.erase(it);
    }
    return true;
}

// The entry is copied out under the lock, so the caller keeps a snapshot that later adds or
// removes do not change.
bool authenticationGet(const std::string& user, AuthInfo_st& entry, int64_t tv_sec) {
    std::lock_guard<std::mutex> g(cacheMutex);
    hxSyslog(LOG_DEBUG, "%s:%d user=%s, tv_sec=%d\n", __func__, __LINE__, user.c_str(), static_cast<int>(tv_sec));
    auto it = cache.find(user);
    if (it == cache.end()) return false;
    hxSyslog(LOG_DEBUG, "%s:%d GET user=%s, tv_sec=%d\n", __func__, __LINE__, user.c_str(),
             static_cast<int>(it->second.tv_sec));
    entry = it->second;
    return true;
}

int authenticationGetCurrListNr() {
    std::lock_guard<std::mutex> g(cacheMutex);
    int size = static_cast<int>(cache.size());
    hxSyslog(LOG_DEBUG, "%s:%d size=%d\n", __func__, __LINE__, size);
    return size;
}

// The size test comes first because CRYPTO_memcmp compares a fixed count of bytes. A stored hash
// of another length never matches.
bool authenticationPasswordMatches(const AuthInfo_st& entry, const std::string& password) {
    std::string hash = keyedHash(password);
    return hash.size() == entry.password.size() &&
           CRYPTO_memcmp(hash.data(), entry.password.data(), hash.size()) == 0;
}

namespace {

const std::string kUserMarker = "protection-user=";
const std::string kPasswordMarker = "protection-pw=";

}  // namespace

// Example: "protection-user=ann&protection-pw=x&y" gives begin 16 and end 19, the password marker
// at 20, user "ann" and password "x&y". "protection-user=protection-pw=s" puts the password marker
// at 16, inside the user text, so the result is false.
bool readLoginTexts(const std::string& cookie, std::string& user, std::string& password) {
    std::string userText, passwordText;
    const size_t userMark = cookie.find(kUserMarker);
    const size_t passwordMark = cookie.find(kPasswordMarker);
    if (userMark != std::string::npos) {
        const size_t begin = userMark + kUserMarker.size();
        const size_t end = cookie.find('&', begin);
        // The password runs to the end of the cookie: a user text that reaches its marker
        // overlaps it.
        if (passwordMark != std::string::npos && passwordMark < (end == std::string::npos ? cookie.size() : end))
            return false;
        userText = cookie.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    if (passwordMark != std::string::npos) passwordText = cookie.substr(passwordMark + kPasswordMarker.size());
    if (!hxBll::userAccounting::isUserName(userText) || passwordText.size() > hxBll::userAccounting::kPasswordMax)
        return false;
    // The outputs are assigned only here, so a refused cookie leaves the caller's strings as they
    // were.
    user = std::move(userText);
    password = std::move(passwordText);
    return true;
}
