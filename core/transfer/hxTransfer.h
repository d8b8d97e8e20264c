// Fetching and sending files by "ftp://" and "tftp://" URLs, for the ONU default
// configuration files. Each transfer reports through `error`: empty on success, the reason
// otherwise. Passwords inside URLs are never repeated in an error text.
#pragma once

#include <string>

enum ftpType : int {
    ftpType_ftp = 0,   // ftp://[user[:password]@]host[:port]/path
    ftpType_tftp = 1,  // tftp://host[:port]/path
};

// The parts of a parsed URL; zero-filled before parsing, every text NUL-terminated.
struct urlParams {
    char user[40];
    char password[40];
    char host[50];
    int port;        // -1 when the URL has none; 0 for an empty one after ":"
    char path[100];  // after the first "/" that follows the host, without it
};

// 0: the whole URL matches the grammar of its type and the parts are stored.
// 1: unknown type, or a pattern that does not compile.
// 2: the URL does not match, a part is longer than its field, or the port is above 65535.
int parseUrl(ftpType type, const char* url, urlParams* params);

// The URL with the password of its credentials shown as "***".
std::string hideUrlPassword(const std::string& url);

// Fetch the URL's file into directory/fileName (for FTP, the URL's path when fileName is
// empty). The file is written under a temporary name and takes its own name only after a
// complete transfer, so a failed fetch leaves an existing file of that name untouched.
void downloadFtp(const std::string& directory, const std::string& fileName, const std::string& url,
                 std::string& error);
void downloadTftp(const std::string& directory, const std::string& fileName, const std::string& url,
                  std::string& error);

// Send directory/fileName to the URL.
void uploadFtp(const std::string& directory, const std::string& fileName, const std::string& url,
               std::string& error);
void uploadTftp(const std::string& directory, const std::string& fileName, const std::string& url,
                std::string& error);
