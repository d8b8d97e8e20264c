#include "hxTransfer.h"

#include "hxCommand.h"
#include "hxFile.h"
#include "hxFtplib.h"

#include <regex.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

const char* const kFtpClient = "/usr/bin/ftp";
const char* const kTftpClient = "/usr/bin/tftp";
// The FTP client gives up on a connection that stalls this long (seconds), as the
// library path's connect does.
const char* const kFtpClientStallSeconds = "6";

const char* const kSubdirectoryError = "Subdirectory is not allowed!";
const char* const kConnectError = "Cannot connect to FTP server!\n";
const char* const kLoginError = "Cannot login to FTP!\n";
const char* const kTransferError = "Error transferring file! Possible wrong file name.\n";
const char* const kNoLocalFile = "File does not exist.";

// Whole-URL grammars. An FTP host of four dotted digit groups keeps a following ":port"
// apart; any other FTP host (a name, a bracketed IPv6 literal) takes everything up to the
// "/", so "srv:2121" is a host. A TFTP host never holds a colon and never starts with "-",
// since it reaches the client as an argument of its own.
const char* const kFtpDottedPattern =
    "^ftp://(([a-zA-Z0-9]*)(:([a-zA-Z0-9]*))?@)?([0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+)(:([0-9]*))?"
    "/([a-zA-Z0-9/._-]+)$";
const char* const kFtpNamePattern =
    "^ftp://(([a-zA-Z0-9]*)(:([a-zA-Z0-9]*))?@)?([]a-zA-Z0-9._:[-]+)/([a-zA-Z0-9/._-]+)$";
const char* const kTftpPattern =
    "^tftp://([0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+|[a-zA-Z0-9._][a-zA-Z0-9._-]*)(:([0-9]*))?"
    "/([a-zA-Z0-9/._-]+)$";

class Regex {
public:
    explicit Regex(const char* pattern) : compiled_(regcomp(&re_, pattern, REG_EXTENDED) == 0) {}
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;
    ~Regex() {
        if (compiled_) regfree(&re_);
    }
    bool compiled() const { return compiled_; }
    bool match(const char* text, regmatch_t* groups, std::size_t count) const {
        return regexec(&re_, text, count, groups, 0) == 0;
    }

private:
    regex_t re_;
    bool compiled_;
};

// Copies a matched group into its field; false when it does not fit.
template <std::size_t N>
bool copyGroup(const char* url, const regmatch_t& group, char (&field)[N]) {
    if (group.rm_so < 0) return true;
    const auto length = static_cast<std::size_t>(group.rm_eo - group.rm_so);
    if (length >= N) return false;
    std::memcpy(field, url + group.rm_so, length);
    field[length] = '\0';
    return true;
}

bool copyPort(const char* url, const regmatch_t& group, int& port) {
    if (group.rm_so < 0) return true;
    const std::string digits(url + group.rm_so, url + group.rm_eo);
    if (digits.size() > 5) return false;
    const long value = digits.empty() ? 0 : std::strtol(digits.c_str(), nullptr, 10);
    if (value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

std::string wrongUrl(const std::string& url) {
    return "Error: Wrong URL " + hideUrlPassword(url) + "!\r\n";
}

// A local file name addresses one file in the transfer directory: no other directory.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// A client's output that repeats the URL must not show its password either.
std::string hideCredentials(std::string text, const std::string& password) {
    if (password.empty()) return text;
    const std::string secret = ":" + password + "@";
    for (auto pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 5))
        text.replace(pos, secret.size(), ":***@");
    return text;
}

std::string clientFailure(const std::string& output, const std::string& password) {
    return output.empty() ? std::string(kTransferError) : hideCredentials(output, password);
}

// A unique name in the transfer directory for a file being fetched.
std::string temporaryName(const std::string& fileName) {
    static std::atomic<unsigned long> counter{0};
    return "." + fileName + "." + std::to_string(getpid()) + "." + std::to_string(++counter) +
           ".part";
}

// Gives a fetched file its name once it is complete (a non-empty regular file written by a
// successful transfer); otherwise removes what was written and reports `failure`.
void finishDownload(const std::string& directory, const std::string& temporary,
                    const std::string& fileName, bool transferred, const std::string& failure,
                    std::string& error) {
    const std::string temporaryPath = directory + "/" + temporary;
    struct stat st {};
    const bool complete = transferred && stat(temporaryPath.c_str(), &st) == 0 &&
                          S_ISREG(st.st_mode) && st.st_size > 0;
    if (complete && rename(temporaryPath.c_str(), (directory + "/" + fileName).c_str()) == 0) {
        error.clear();
        return;
    }
    error = complete ? "Cannot store file: " + errnoText(errno) : failure;
    unlink(temporaryPath.c_str());
}

bool fileContains(const char* path, const std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return content.find(text) != std::string::npos;
}

std::string hostWithPort(const urlParams& p) {
    return p.port == -1 ? std::string(p.host) : std::string(p.host) + ":" + std::to_string(p.port);
}

bool lastReplySucceeded(netbuf* control) {
    const char* reply = FtpLastResponse(control);
    return reply != nullptr && reply[0] == '2';
}

// A control connection with the watchdog that bounds everything done on it, its quit included
// (the watchdog is declared first, so it outlives the connection).
struct FtpSession {
    std::unique_ptr<hxFtp::ControlWatchdog> watchdog;
    hxFtp::FtpConnection connection;
};

// Connects and logs in for the library path; on failure sets the error and returns no connection.
FtpSession openFtp(const urlParams& p, std::string& error) {
    FtpSession session;
    netbuf* raw = nullptr;
    if (!hxFtp::FtpConnect(hostWithPort(p).c_str(), &raw)) {
        error = kConnectError;
        return session;
    }
    session.watchdog = std::make_unique<hxFtp::ControlWatchdog>(
        raw, std::chrono::seconds(hxFtp::kOperationTimeoutSeconds));
    session.connection.reset(raw);
    // Data connections inherit this: a transfer idle for that long is given up.
    FtpCallbackOptions idle{};
    idle.cbFunc = [](netbuf*, fsz_t, void*) { return 0; };
    idle.idleTime = hxFtp::kIdleTimeoutSeconds * 1000;
    FtpSetCallback(&idle, session.connection.get());
    if (!FtpLogin(p.user, p.password, session.connection.get())) {
        error = kLoginError;
        session.connection.reset();
    }
    return session;
}

// A transfer's URL must match its grammar whole, and its local name must stay in the
// directory; the error text says which was wrong.
bool acceptUrl(ftpType type, const std::string& url, urlParams& p, std::string& error) {
    if (parseUrl(type, url.c_str(), &p) == 0) return true;
    error = wrongUrl(url);
    return false;
}

bool acceptLocalName(const std::string& name, std::string& error) {
    if (isPlainFileName(name)) return true;
    error = kSubdirectoryError;
    return false;
}

}  // namespace

int parseUrl(ftpType type, const char* url, urlParams* params) {
    if (params == nullptr) return 1;
    std::memset(params, 0, sizeof *params);
    params->port = -1;
    if (url == nullptr) return 2;

    regmatch_t g[9];
    if (type == ftpType_ftp) {
        const Regex dotted(kFtpDottedPattern);
        const Regex named(kFtpNamePattern);
        if (!dotted.compiled() || !named.compiled()) return 1;
        bool ok = false;
        if (dotted.match(url, g, 9))
            ok = copyGroup(url, g[2], params->user) && copyGroup(url, g[4], params->password) &&
                 copyGroup(url, g[5], params->host) && copyPort(url, g[7], params->port) &&
                 copyGroup(url, g[8], params->path);
        else if (named.match(url, g, 7))
            ok = copyGroup(url, g[2], params->user) && copyGroup(url, g[4], params->password) &&
                 copyGroup(url, g[5], params->host) && copyGroup(url, g[6], params->path);
        if (ok) return 0;
    } else if (type == ftpType_tftp) {
        const Regex tftp(kTftpPattern);
        if (!tftp.compiled()) return 1;
        if (tftp.match(url, g, 5) && copyGroup(url, g[1], params->host) &&
            copyPort(url, g[3], params->port) && copyGroup(url, g[4], params->path))
            return 0;
    } else {
        return 1;
    }
    std::memset(params, 0, sizeof *params);
    params->port = -1;
    return 2;
}

std::string hideUrlPassword(const std::string& url) {
    const auto scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    // The last "@" ends the credentials even when the password holds characters that the
    // grammar refuses, such as "/" or "@".
    const auto at = url.rfind('@');
    if (at == std::string::npos || at < start) return url;
    const auto colon = url.find(':', start);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

void downloadFtp(const std::string& directory, const std::string& fileName, const std::string& url,
                 std::string& error) {
    urlParams p;
    if (!acceptUrl(ftpType_ftp, url, p, error)) return;
    const std::string localName = fileName.empty() ? std::string(p.path) : fileName;
    if (!acceptLocalName(localName, error)) return;
    const std::string temporary = temporaryName(localName);

    // A host with a colon (an IPv6 literal, a name with its port) is left to the FTP client.
    if (std::strchr(p.host, ':') != nullptr) {
        std::string output;
        const int rc = executeCommand(
            {kFtpClient, "-g", "-q", kFtpClientStallSeconds, "-o", temporary, url}, directory, output);
        finishDownload(directory, temporary, localName, rc == 0, clientFailure(output, p.password),
                       error);
        return;
    }

    FtpSession session = openFtp(p, error);
    hxFtp::FtpConnection& connection = session.connection;
    if (!connection) return;
    const std::string temporaryPath = directory + "/" + temporary;
    // The library counts a transfer as done when its data connection ends; only the
    // server's final 2xx reply says that the whole file arrived.
    const bool transferred =
        FtpGet(temporaryPath.c_str(), p.path, FTPLIB_ASCII, connection.get()) == 1 &&
        lastReplySucceeded(connection.get());
    connection.reset();
    if (!transferred) {
        unlink(temporaryPath.c_str());
        error = kTransferError;
        return;
    }
    // An empty remote file is a complete transfer on this path.
    if (rename(temporaryPath.c_str(), (directory + "/" + localName).c_str()) != 0) {
        error = "Cannot store file: " + errnoText(errno);
        unlink(temporaryPath.c_str());
        return;
    }
    error.clear();
}

void downloadTftp(const std::string& directory, const std::string& fileName, const std::string& url,
                  std::string& error) {
    urlParams p;
    if (!acceptUrl(ftpType_tftp, url, p, error) || !acceptLocalName(fileName, error)) return;
    const std::string temporary = temporaryName(fileName);
    std::vector<std::string> argv{kTftpClient};
    if (fileContains(kTftpClient, "BusyBox")) {
        argv.insert(argv.end(), {"-g", "-r", p.path, "-l", temporary, p.host});
        if (p.port != -1) argv.push_back(std::to_string(p.port));
    } else {
        argv.push_back(p.host);
        if (p.port != -1) argv.push_back(std::to_string(p.port));
        argv.insert(argv.end(), {"-c", "get", p.path, temporary});
    }
    std::string output;
    const int rc = executeCommand(argv, directory, output);
    // Some TFTP clients exit with 0 after a failed transfer; they say so in their output.
    finishDownload(directory, temporary, fileName, rc == 0 && output.empty(), clientFailure(output, ""),
                   error);
}

void uploadFtp(const std::string& directory, const std::string& fileName, const std::string& url,
               std::string& error) {
    urlParams p;
    if (!acceptUrl(ftpType_ftp, url, p, error) || !acceptLocalName(fileName, error)) return;

    if (std::strchr(p.host, ':') != nullptr) {
        // "./" keeps the client from reading a name as a command ("|...") or as standard
        // input ("-"); -g keeps it from expanding wildcards in it.
        std::string output;
        const int rc = executeCommand(
            {kFtpClient, "-g", "-q", kFtpClientStallSeconds, "-u", url, "./" + fileName}, directory,
            output);
        error = rc == 0 ? std::string() : clientFailure(output, p.password);
        return;
    }

    FtpSession session = openFtp(p, error);
    hxFtp::FtpConnection& connection = session.connection;
    if (!connection) return;
    const std::string localPath = directory + "/" + fileName;
    const bool transferred = FtpPut(localPath.c_str(), p.path, FTPLIB_ASCII, connection.get()) == 1 &&
                             lastReplySucceeded(connection.get());
    connection.reset();
    error = transferred ? std::string() : std::string(kTransferError);
}

void uploadTftp(const std::string& directory, const std::string& fileName, const std::string& url,
                std::string& error) {
    urlParams p;
    if (!acceptUrl(ftpType_tftp, url, p, error) || !acceptLocalName(fileName, error)) return;
    if (!std::ifstream(directory + "/" + fileName)) {
        error = kNoLocalFile;
        return;
    }
    const std::string localName = "./" + fileName;
    std::vector<std::string> argv{kTftpClient};
    if (fileContains(kTftpClient, "BusyBox") || fileContains("/proc/version", "BusyBox")) {
        argv.insert(argv.end(), {"-p", "-l", localName, "-r", p.path, p.host});
        if (p.port != -1) argv.push_back(std::to_string(p.port));
    } else {
        argv.push_back(p.host);
        if (p.port != -1) argv.push_back(std::to_string(p.port));
        argv.insert(argv.end(), {"-c", "put", localName, p.path});
    }
    std::string output;
    const int rc = executeCommand(argv, directory, output);
    error = rc == 0 && output.empty() ? std::string() : clientFailure(output, "");
}
