// Transfers against a real vsftpd and tftpd-hpa on loopback, through the FTP client
// library, the FTP client program and the TFTP client program.
#include "hxFtplib.h"
#include "hxTransfer.h"
#include "test_servers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const char* const kTransferError = "Error transferring file! Possible wrong file name.\n";

// Several lines, more than one 8192-byte block of the library.
std::string bigText() {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "onu-profile " + std::to_string(i) + " vlan 100 gem 7\n";
    return text;
}

std::set<std::string> entries(const std::string& directory) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(directory)) out.insert(e.path().filename());
    return out;
}

struct Servers {
    TempDir base{"hxtransfer-"};
    std::string ftpRoot = base / "ftp";
    std::string tftpRoot = base / "tftp";
    std::unique_ptr<FtpServer> ftp;
    std::unique_ptr<TftpServer> tftp;

    Servers() {
        mkdir(ftpRoot.c_str(), 0755);
        mkdir((ftpRoot + "/incoming").c_str(), 0777);
        chmod((ftpRoot + "/incoming").c_str(), 0777);
        mkdir(tftpRoot.c_str(), 0777);
        chmod(tftpRoot.c_str(), 0777);
        for (const std::string& root : {ftpRoot, tftpRoot}) {
            writeFile(root + "/big.txt", bigText());
            writeFile(root + "/empty.txt", "");
        }
        ftp = std::make_unique<FtpServer>(ftpRoot, base.path());
        tftp = std::make_unique<TftpServer>(tftpRoot, base.path());
    }
};

class TransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The web server ignores SIGPIPE; so must a test that talks to servers that hang up.
        signal(SIGPIPE, SIG_IGN);
        skipReason() = serversUnavailableReason();
        if (skipReason().empty()) servers() = std::make_unique<Servers>();
    }
    static void TearDownTestSuite() { servers().reset(); }

    void SetUp() override {
        if (!skipReason().empty()) GTEST_SKIP() << skipReason();
    }

    static std::string& skipReason() {
        static std::string reason;
        return reason;
    }
    static std::unique_ptr<Servers>& servers() {
        static std::unique_ptr<Servers> s;
        return s;
    }

    // The library path takes dotted hosts; a host with its port goes to the FTP client.
    static std::string libraryUrl(const std::string& path, const std::string& credentials = "anonymous:pw1") {
        return "ftp://" + credentials + "@127.0.0.1:" + std::to_string(servers()->ftp->port()) + "/" + path;
    }
    static std::string clientUrl(const std::string& path, const std::string& credentials = "anonymous:pw1") {
        return "ftp://" + credentials + "@localhost:" + std::to_string(servers()->ftp->port()) + "/" + path;
    }
    static std::string tftpUrl(const std::string& path) {
        return "tftp://127.0.0.1:" + std::to_string(servers()->tftp->port()) + "/" + path;
    }
    static std::string ftpRoot() { return servers()->ftpRoot; }
    static std::string tftpRoot() { return servers()->tftpRoot; }

    TempDir local{"hxlocal-"};
};

using Transfer = void (*)(const std::string&, const std::string&, const std::string&, std::string&);

TEST_F(TransferTest, DownloadsReplaceTheLocalFileByEveryPath) {
    struct Case {
        const char* what;
        Transfer download;
        std::string url;
    };
    const Case cases[] = {
        {"ftp library", downloadFtp, libraryUrl("big.txt")},
        {"ftp client", downloadFtp, clientUrl("big.txt")},
        {"tftp", downloadTftp, tftpUrl("big.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(local / "onu.cfg", "old content\n");
        std::string error = "stale";
        c.download(local.path(), "onu.cfg", c.url, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(readFile(local / "onu.cfg"), bigText());
        EXPECT_EQ(entries(local.path()), std::set<std::string>{"onu.cfg"});
    }
}

TEST_F(TransferTest, FtpDownloadWithoutLocalNameTakesTheUrlPath) {
    std::string error;
    downloadFtp(local.path(), "", libraryUrl("big.txt"), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(readFile(local / "big.txt"), bigText());

    downloadFtp(local.path(), "", libraryUrl("incoming/big.txt"), error);
    EXPECT_EQ(error, "Subdirectory is not allowed!");
}

TEST_F(TransferTest, UploadsStoreTheFileByEveryPath) {
    writeFile(local / "up.cfg", bigText());
    struct Case {
        const char* what;
        Transfer upload;
        std::string url;
        std::string stored;
    };
    const Case cases[] = {
        {"ftp library", uploadFtp, libraryUrl("incoming/lib.cfg"), ftpRoot() + "/incoming/lib.cfg"},
        {"ftp client", uploadFtp, clientUrl("incoming/cli.cfg"), ftpRoot() + "/incoming/cli.cfg"},
        {"tftp", uploadTftp, tftpUrl("up.cfg"), tftpRoot() + "/up.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error = "stale";
        c.upload(local.path(), "up.cfg", c.url, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(readFile(c.stored), bigText());
    }
}

TEST_F(TransferTest, FailedDownloadsLeaveTheOldFileAndNoTraces) {
    struct Case {
        const char* what;
        Transfer download;
        std::string url;
        std::string expected;  // empty: the client's own text, which must not be empty
    };
    const int closedPort = freeLoopbackPort(SOCK_STREAM);
    const Case cases[] = {
        {"ftp library, missing file", downloadFtp, libraryUrl("missing.txt"), kTransferError},
        {"ftp client, missing file", downloadFtp, clientUrl("missing.txt"), ""},
        {"ftp library, refused login", downloadFtp, libraryUrl("big.txt", "bob:wrong"), "Cannot login to FTP!\n"},
        {"ftp client, refused login", downloadFtp, clientUrl("big.txt", "bob:wrong"), ""},
        {"ftp library, nothing listening", downloadFtp,
         "ftp://anonymous:pw1@127.0.0.1:" + std::to_string(closedPort) + "/big.txt", "Cannot connect to FTP server!\n"},
        {"ftp client, nothing listening", downloadFtp,
         "ftp://anonymous:pw1@localhost:" + std::to_string(closedPort) + "/big.txt", ""},
        {"tftp, missing file", downloadTftp, tftpUrl("missing.txt"), ""},
        // An empty file is no configuration: the client says nothing, the transfer fails.
        {"tftp, empty file", downloadTftp, tftpUrl("empty.txt"), kTransferError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(local / "onu.cfg", "old content\n");
        std::string error;
        const auto start = Clock::now();
        c.download(local.path(), "onu.cfg", c.url, error);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));
        if (c.expected.empty())
            EXPECT_NE(error, "");
        else
            EXPECT_EQ(error, c.expected);
        EXPECT_EQ(error.find("pw1"), std::string::npos) << error;
        EXPECT_EQ(readFile(local / "onu.cfg"), "old content\n");
        EXPECT_EQ(entries(local.path()), std::set<std::string>{"onu.cfg"});
    }
}

TEST_F(TransferTest, EmptyRemoteFileIsACompleteFtpDownload) {
    std::string error;
    downloadFtp(local.path(), "empty.cfg", libraryUrl("empty.txt"), error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(fileExists(local / "empty.cfg"));
}

TEST_F(TransferTest, FailedUploadsSayWhy) {
    writeFile(local / "up.cfg", "x\n");
    struct Case {
        const char* what;
        Transfer upload;
        std::string fileName;
        std::string url;
        std::string expected;
    };
    const Case cases[] = {
        {"ftp library, no such remote directory", uploadFtp, "up.cfg", libraryUrl("nodir/up.cfg"), kTransferError},
        {"ftp library, no local file", uploadFtp, "none.cfg", libraryUrl("incoming/none.cfg"), kTransferError},
        {"ftp library, refused login", uploadFtp, "up.cfg", libraryUrl("incoming/x.cfg", "bob:wrong"),
         "Cannot login to FTP!\n"},
        {"ftp client, no such remote directory", uploadFtp, "up.cfg", clientUrl("nodir/up.cfg"), ""},
        {"tftp, no local file", uploadTftp, "none.cfg", tftpUrl("none.cfg"), "File does not exist."},
        {"tftp, no such remote directory", uploadTftp, "up.cfg", tftpUrl("nodir/up.cfg"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        c.upload(local.path(), c.fileName, c.url, error);
        if (c.expected.empty())
            EXPECT_NE(error, "");
        else
            EXPECT_EQ(error, c.expected);
    }
}

TEST_F(TransferTest, ConnectGivesUpOnASilentServerAfterSixSeconds) {
    SilentListener silent;
    const std::string port = std::to_string(silent.port());
    struct Case {
        const char* what;
        std::string url;
        std::string expected;
    };
    const Case cases[] = {
        {"ftp library", "ftp://anonymous:pw1@127.0.0.1:" + port + "/big.txt", "Cannot connect to FTP server!\n"},
        {"ftp client", "ftp://anonymous:pw1@localhost:" + port + "/big.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto start = Clock::now();
        downloadFtp(local.path(), "onu.cfg", c.url, error);
        const auto took = Clock::now() - start;
        EXPECT_GE(took, milliseconds(5500));
        EXPECT_LT(took, milliseconds(9000));
        if (c.expected.empty())
            EXPECT_NE(error, "");
        else
            EXPECT_EQ(error, c.expected);
        EXPECT_TRUE(entries(local.path()).empty());
    }
}

TEST_F(TransferTest, ServerFallingSilentAfterGreetingIsGivenUp) {
    MuteAfterGreeting mute;
    netbuf* raw = nullptr;
    ASSERT_EQ(hxFtp::FtpConnect(("127.0.0.1:" + std::to_string(mute.port())).c_str(), &raw), 1);
    hxFtp::FtpConnection connection(raw);
    hxFtp::ControlWatchdog watchdog(raw, std::chrono::milliseconds(1500));
    const auto start = Clock::now();
    // The library may take the stale greeting for the login's answer; the transfer after it
    // fails all the same, and nothing waits past the watchdog.
    const std::string target = local.path() + "/onu.cfg";
    const bool fetched = FtpLogin("anonymous", "pw1", connection.get()) == 1 &&
                         FtpGet(target.c_str(), "big.txt", FTPLIB_ASCII, connection.get()) == 1;
    EXPECT_FALSE(fetched);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, milliseconds(1400));
    EXPECT_LT(took, milliseconds(5000));
}

TEST_F(TransferTest, ShellCharactersRunNothing) {
    const std::string marker = local / "marker";
    const std::string port = std::to_string(servers()->ftp->port());
    std::string error;

    const std::string injected = "ftp://127.0.0.1:" + port + "/big.txt;touch${IFS}" + marker;
    downloadFtp(local.path(), "x.cfg", injected, error);
    EXPECT_EQ(error, "Error: Wrong URL " + injected + "!\r\n");
    const std::string backquoted = tftpUrl("big.txt`touch " + marker + "`");
    downloadTftp(local.path(), "x.cfg", backquoted, error);
    EXPECT_EQ(error, "Error: Wrong URL " + backquoted + "!\r\n");
    uploadFtp(local.path(), "x.cfg", "ftp://localhost:" + port + "/a|touch " + marker, error);
    EXPECT_EQ(error.rfind("Error: Wrong URL ", 0), 0u);

    // Names that a shell or the FTP client would read as commands are plain names here.
    const std::string odd = "cfg;touch marker$(touch marker)";
    downloadFtp(local.path(), odd, clientUrl("big.txt"), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(readFile(local / odd), bigText());
    downloadTftp(local.path(), odd, tftpUrl("big.txt"), error);
    EXPECT_EQ(error, "");
    const std::string piped = "|touch marker";
    writeFile(local / piped, "piped\n");
    uploadFtp(local.path(), piped, clientUrl("incoming/piped.cfg"), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(readFile(ftpRoot() + "/incoming/piped.cfg"), "piped\n");
    uploadTftp(local.path(), piped, tftpUrl("piped.cfg"), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(readFile(tftpRoot() + "/piped.cfg"), "piped\n");

    EXPECT_FALSE(fileExists(marker));
}

TEST_F(TransferTest, LocalNamesOutsideTheDirectoryAreRefused) {
    writeFile(local / "up.cfg", "x\n");
    const Transfer transfers[] = {downloadFtp, downloadTftp, uploadFtp, uploadTftp};
    for (const std::string name : {"../up.cfg", "sub/up.cfg", "..", "/etc/passwd"}) {
        for (Transfer transfer : transfers) {
            const bool tftp = transfer == downloadTftp || transfer == uploadTftp;
            std::string error;
            transfer(local.path(), name, tftp ? tftpUrl("big.txt") : libraryUrl("big.txt"), error);
            EXPECT_EQ(error, "Subdirectory is not allowed!") << name;
        }
    }
    std::string error;
    downloadTftp(local.path(), "", tftpUrl("big.txt"), error);
    EXPECT_EQ(error, "Subdirectory is not allowed!");
    EXPECT_EQ(entries(local.path()), std::set<std::string>{"up.cfg"});
}

TEST_F(TransferTest, WrongUrlTextHidesThePassword) {
    std::string error;
    downloadFtp(local.path(), "x.cfg", "ftp://admin:s3cret@10.0.0.5:99999/x", error);
    EXPECT_EQ(error, "Error: Wrong URL ftp://admin:***@10.0.0.5:99999/x!\r\n");
    uploadFtp(local.path(), "x.cfg", "sftp://admin:s3cret@10.0.0.5/x", error);
    EXPECT_EQ(error, "Error: Wrong URL sftp://admin:***@10.0.0.5/x!\r\n");
}

// The connect builds the library's private connection record itself; it must look exactly
// like one the library builds.
TEST_F(TransferTest, ConnectionRecordMatchesTheLibrarys) {
    const std::string host = "127.0.0.1:" + std::to_string(servers()->ftp->port());
    netbuf* theirs = nullptr;
    ASSERT_EQ(::FtpConnect(host.c_str(), &theirs), 1);
    hxFtp::FtpConnection theirConnection(theirs);
    netbuf* ours = nullptr;
    ASSERT_EQ(hxFtp::FtpConnect(host.c_str(), &ours), 1);
    hxFtp::FtpConnection ourConnection(ours);

    for (netbuf* handle : {theirs, ours}) {
        const hxFtp::NetBufRecord* rec = hxFtp::record(handle);
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        ASSERT_EQ(getpeername(rec->handle, reinterpret_cast<sockaddr*>(&peer), &len), 0);
        EXPECT_EQ(ntohs(peer.sin_port), servers()->ftp->port());
        EXPECT_EQ(rec->dir, hxFtp::kDirectionControl);
        EXPECT_EQ(rec->cmode, FTPLIB_PASSIVE);
        EXPECT_NE(rec->buf, nullptr);
        EXPECT_EQ(rec->ctrl, nullptr);
        EXPECT_EQ(rec->data, nullptr);
        EXPECT_EQ(rec->idlecb, nullptr);
        EXPECT_EQ(std::string(rec->response, 4), "220 ");
        EXPECT_EQ(FtpLastResponse(handle), rec->response);
    }
    EXPECT_EQ(FtpLogin("anonymous", "pw1", ours), 1);
    EXPECT_EQ(std::string(FtpLastResponse(ours), 3), "230");
}

TEST_F(TransferTest, DataConnectionReaders) {
    netbuf* control = nullptr;
    ASSERT_EQ(hxFtp::FtpConnect(("127.0.0.1:" + std::to_string(servers()->ftp->port())).c_str(), &control), 1);
    hxFtp::FtpConnection connection(control);
    ASSERT_EQ(FtpLogin("anonymous", "pw1", control), 1);
    const std::string big = bigText();
    std::vector<char> buffer(big.size() + 100);

    netbuf* data = nullptr;
    ASSERT_EQ(FtpAccess("big.txt", FTPLIB_FILE_READ, FTPLIB_IMAGE, control, &data), 1);
    const int n = hxFtp::FtpRead2Buff(buffer.data(), static_cast<int>(buffer.size()), data);
    FtpClose(data);
    EXPECT_EQ(std::string(buffer.data(), n > 0 ? n : 0), big);

    ASSERT_EQ(FtpAccess("big.txt", FTPLIB_FILE_READ, FTPLIB_IMAGE, control, &data), 1);
    EXPECT_EQ(hxFtp::FtpRead2Buff(buffer.data(), static_cast<int>(big.size()) - 1, data), 0);
    FtpClose(data);

    ASSERT_EQ(FtpAccess("big.txt", FTPLIB_FILE_READ, FTPLIB_IMAGE, control, &data), 1);
    testing::internal::CaptureStdout();
    const int block = hxFtp::FtpList(buffer.data(), 100, data);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nftpLib - FtpList");
    FtpClose(data);
    ASSERT_GT(block, 0);
    EXPECT_EQ(std::string(buffer.data(), block), big.substr(0, block));

    // The control connection is not open for reading.
    EXPECT_EQ(hxFtp::FtpRead2Buff(buffer.data(), static_cast<int>(buffer.size()), control), 0);
}

}  // namespace
