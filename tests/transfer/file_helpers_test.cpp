// File helpers, URL grammar and the client runner, without servers.
#include "hxCommand.h"
#include "hxFile.h"
#include "hxTransfer.h"
#include "test_servers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <set>

namespace {

struct UrlCase {
    ftpType type;
    std::string url;
    int result;
    std::string user, password, host;
    int port;
    std::string path;
};

class ParseUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ParseUrlTest, SplitsTheWholeUrlOrRefusesIt) {
    const UrlCase& c = GetParam();
    urlParams p;
    std::memset(&p, 'x', sizeof p);  // garbage from an earlier use must not survive
    ASSERT_EQ(parseUrl(c.type, c.url.c_str(), &p), c.result);
    EXPECT_EQ(p.user, c.user);
    EXPECT_EQ(p.password, c.password);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.path, c.path);
}

const std::string k39(39, 'a');
const std::string k49(49, 'h');
const std::string k99(99, 'p');

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseUrlTest,
    ::testing::Values(
        UrlCase{ftpType_ftp, "ftp://admin:pw42@10.0.0.5/cfg.txt", 0, "admin", "pw42", "10.0.0.5", -1, "cfg.txt"},
        UrlCase{ftpType_ftp, "ftp://admin:@10.0.0.5/cfg.txt", 0, "admin", "", "10.0.0.5", -1, "cfg.txt"},
        UrlCase{ftpType_ftp, "ftp://admin@10.0.0.5/cfg.txt", 0, "admin", "", "10.0.0.5", -1, "cfg.txt"},
        UrlCase{ftpType_ftp, "ftp://10.0.0.5:2121/a/b.txt", 0, "", "", "10.0.0.5", 2121, "a/b.txt"},
        UrlCase{ftpType_ftp, "ftp://10.0.0.5:/a", 0, "", "", "10.0.0.5", 0, "a"},
        UrlCase{ftpType_ftp, "ftp://my-host/f.txt", 0, "", "", "my-host", -1, "f.txt"},
        UrlCase{ftpType_ftp, "ftp://srv:2121/a", 0, "", "", "srv:2121", -1, "a"},
        UrlCase{ftpType_ftp, "ftp://u:p@[2001:db8::1]/a", 0, "u", "p", "[2001:db8::1]", -1, "a"},
        UrlCase{ftpType_tftp, "tftp://10.0.0.5:69/f.bin", 0, "", "", "10.0.0.5", 69, "f.bin"},
        UrlCase{ftpType_tftp, "tftp://boot-srv/dir/f.bin", 0, "", "", "boot-srv", -1, "dir/f.bin"},
        // Longest parts that fit their fields.
        UrlCase{ftpType_ftp, "ftp://" + k39 + ":" + k39 + "@" + k49 + "/" + k99, 0, k39, k39, k49, -1, k99},
        // Refused: other schemes, characters outside a part's set, trailing text, empty path.
        UrlCase{ftpType_ftp, "sftp://10.0.0.5/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://my.user:pw@10.0.0.5/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://10.0.0.5/f.txt;reboot", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://10.0.0.5/f.txt x", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://10.0.0.5/$(reboot)", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://10.0.0.5/", 2, "", "", "", -1, ""},
        UrlCase{ftpType_tftp, "tftp://srv:69:70/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_tftp, "tftp://-c/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_tftp, "ftp://10.0.0.5/f", 2, "", "", "", -1, ""},
        // Parts longer than their fields, and ports that are no port.
        UrlCase{ftpType_ftp, "ftp://" + k39 + "a:pw@10.0.0.5/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://u:" + k39 + "a@10.0.0.5/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://" + k49 + "h/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_tftp, "tftp://10.0.0.5/" + k99 + "p", 2, "", "", "", -1, ""},
        UrlCase{ftpType_ftp, "ftp://10.0.0.5:65536/f", 2, "", "", "", -1, ""},
        UrlCase{ftpType_tftp, "tftp://10.0.0.5:99999999999999999999/f", 2, "", "", "", -1, ""},
        UrlCase{static_cast<ftpType>(2), "ftp://10.0.0.5/f", 1, "", "", "", -1, ""}));

TEST(HideUrlPassword, ShowsThePasswordAsStars) {
    EXPECT_EQ(hideUrlPassword("ftp://admin:pw42@10.0.0.5/cfg.txt"), "ftp://admin:***@10.0.0.5/cfg.txt");
    // Passwords that break the grammar are hidden all the same.
    EXPECT_EQ(hideUrlPassword("ftp://admin:p/w@4@h/x y"), "ftp://admin:***@h/x y");
    EXPECT_EQ(hideUrlPassword("ftp://admin@10.0.0.5:21/f"), "ftp://admin@10.0.0.5:21/f");
    EXPECT_EQ(hideUrlPassword("tftp://10.0.0.5:69/f"), "tftp://10.0.0.5:69/f");
}

class FileHelpersTest : public ::testing::Test {
protected:
    TempDir dir{"hxfile-"};
    std::string slashed() const { return dir.path() + "/"; }
};

std::set<std::string> names(const std::vector<stFileAttrib>& entries) {
    std::set<std::string> out;
    for (const auto& e : entries) out.insert(e.name);
    return out;
}

TEST_F(FileHelpersTest, ListFilesFiltersByTypeAndExtension) {
    writeFile(dir / "a.cfg", "1");
    writeFile(dir / "b.CFG", "2");
    writeFile(dir / "c.tar.cfg", "3");
    writeFile(dir / "noext", "4");
    mkdir((dir / "sub.cfg").c_str(), 0755);

    struct Case {
        std::string extension;
        e_DType type;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"", e_DType_regular, {"a.cfg", "b.CFG", "c.tar.cfg", "noext"}},
        {"cfg", e_DType_regular, {"a.cfg", "c.tar.cfg"}},
        {"cfg", e_DType_all, {"a.cfg", "c.tar.cfg", "sub.cfg"}},
        {"", e_DType_all, {".", "..", "a.cfg", "b.CFG", "c.tar.cfg", "noext", "sub.cfg"}},
        {"", e_DType_directory, {".", "..", "sub.cfg"}},
    };
    for (const Case& c : cases) {
        for (const std::string& directory : {slashed(), dir.path()}) {
            std::vector<stFileAttrib> out;
            st_ErrMsg error;
            ASSERT_EQ(listFiles(directory, c.extension, c.type, out, error), 0);
            EXPECT_EQ(names(out), c.expected) << "extension '" << c.extension << "' type " << c.type;
        }
    }

    std::vector<stFileAttrib> out;
    st_ErrMsg error;
    listFiles(slashed(), "", e_DType_regular, out, error);
    const auto entry = std::find_if(out.begin(), out.end(), [](const stFileAttrib& e) { return e.name == "c.tar.cfg"; });
    ASSERT_NE(entry, out.end());
    EXPECT_EQ(entry->extension, "cfg");
    EXPECT_EQ(entry->type, 8);
}

TEST_F(FileHelpersTest, ListFilesDatesTheStatusChangeNotTheModification) {
    writeFile(dir / "old.cfg", "x");
    const timeval times[2] = {{978307200, 0}, {978307200, 0}};  // 2001-01-01
    ASSERT_EQ(utimes((dir / "old.cfg").c_str(), times), 0);
    struct stat st {};
    ASSERT_EQ(stat((dir / "old.cfg").c_str(), &st), 0);
    struct tm local {};
    localtime_r(&st.st_ctime, &local);
    char expected[32];
    strftime(expected, sizeof expected, "%d-%m-%Y %H:%M:%S", &local);

    std::vector<stFileAttrib> out;
    st_ErrMsg error;
    ASSERT_EQ(listFiles(slashed(), "cfg", e_DType_regular, out, error), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].date, expected);
    EXPECT_EQ(out[0].date.find("2001"), std::string::npos);
}

TEST_F(FileHelpersTest, FailuresCarryErrnoAndItsText) {
    st_ErrMsg error;
    std::vector<stFileAttrib> out;
    EXPECT_EQ(listFiles(dir / "missing/", "", e_DType_all, out, error), 1);
    EXPECT_EQ(error.errNo, ENOENT);
    EXPECT_EQ(error.errMsg, "No such file or directory");

    error = {};
    EXPECT_EQ(deleteFile(dir / "missing", error), 1);
    EXPECT_EQ(error.errNo, ENOENT);
    EXPECT_EQ(error.errMsg, "No such file or directory");

    error = {};
    EXPECT_EQ(renameFile(dir / "missing", dir / "other", error), 1);
    EXPECT_EQ(error.errNo, ENOENT);

    error = {};
    std::stringstream content;
    EXPECT_EQ(showFileContent(dir / "missing", content, error), 1);
    EXPECT_EQ(error.errNo, 1);
    EXPECT_EQ(error.errMsg, "Error opening file.");

    std::vector<std::string> files;
    std::string text;
    EXPECT_EQ(getAllFilesFromDir(dir / "missing", files, text), 0);
    EXPECT_EQ(text, "Directory does not exist.\n");
}

TEST_F(FileHelpersTest, DeleteAndRenameActOnTheNamedFilesOnly) {
    writeFile(dir / "a", "A");
    writeFile(dir / "b", "B");
    writeFile(dir / "we ird;$(x)", "W");
    st_ErrMsg error;
    EXPECT_EQ(renameFile(dir / "we ird;$(x)", dir / "c", error), 0);
    EXPECT_EQ(readFile(dir / "c"), "W");
    EXPECT_EQ(deleteFile(dir / "a", error), 0);
    EXPECT_FALSE(fileExists(dir / "a"));
    EXPECT_TRUE(fileExists(dir / "b"));
}

TEST_F(FileHelpersTest, ShowFileContentKeepsCompleteLinesOnly) {
    writeFile(dir / "text", "one\n\nthree\nunfinished");
    std::stringstream out;
    out << "before\n";
    st_ErrMsg error;
    EXPECT_EQ(showFileContent(dir / "text", out, error), 0);
    EXPECT_EQ(out.str(), "before\none\n\nthree\n");
}

TEST_F(FileHelpersTest, GetAllFilesFromDirNamesRegularFiles) {
    writeFile(dir / "f1", "");
    writeFile(dir / "f2.txt", "");
    mkdir((dir / "d").c_str(), 0755);
    std::vector<std::string> files{"kept"};
    std::string error;
    EXPECT_EQ(getAllFilesFromDir(dir.path(), files, error), 1);
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), (std::set<std::string>{"kept", "f1", "f2.txt"}));
    EXPECT_EQ(files.size(), 3u);
}

TEST(VxSnprintf, AlwaysTerminatesAndReportsTheFullLength) {
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(vx_snprintf(buffer, sizeof buffer, "%s-%d", "abcdef", 42), 9);
    EXPECT_STREQ(buffer, "abcdef-");
    EXPECT_EQ(vx_snprintf(buffer, 1, "%s", "abc"), 3);
    EXPECT_EQ(buffer[0], '\0');
}

TEST(ReadError, DropsTheLastByteAndStopsAtNul) {
    struct Case {
        std::string raw;
        std::string expected;
    };
    const Case cases[] = {
        {"abc\n", "abc"},
        {"abc", "ab"},
        {std::string("a\0b\n", 4), "a"},
        {std::string(300, 'q'), std::string(299, 'q')},
    };
    for (const Case& c : cases) {
        std::string text = "previous";
        readError(c.raw, text);
        EXPECT_EQ(text, c.expected);
    }
    std::string text = "previous";
    readError("", text);
    EXPECT_EQ(text, "previous");
}

TEST(ExecuteCommand, RunsWithoutShellAndReportsStatusAndOutput) {
    TempDir dir("hxcmd-");
    struct Case {
        std::vector<std::string> argv;
        int result;
        std::string output;
    };
    const Case cases[] = {
        {{"/bin/echo", "a;b", "$(id)"}, 0, "a;b $(id)"},
        {{"/bin/false"}, 1, "unchanged"},  // no output: the text stays
        {{"/bin/sh", "-c", "echo oops >&2; exit 3"}, 1, "oops"},
        {{"/usr/bin/printf", "%01000d", "0"}, 0, std::string(299, '0')},
        {{"/bin/pwd"}, 0, dir.path()},
    };
    for (const Case& c : cases) {
        std::string output = "unchanged";
        EXPECT_EQ(executeCommand(c.argv, dir.path(), output), c.result) << c.argv[0];
        EXPECT_EQ(output, c.output) << c.argv[0];
    }
}

TEST(ExecuteCommand, DrainsLargeOutput) {
    std::string output;
    EXPECT_EQ(executeCommand({"/usr/bin/printf", "%0200000d", "0"}, "", output), 0);
    EXPECT_EQ(output, std::string(299, '0'));
}

TEST(ExecuteCommand, FailsWhenTheProgramOrDirectoryIsMissing) {
    std::string output;
    EXPECT_EQ(executeCommand({"/nonexistent/tftp"}, "", output), 1);
    EXPECT_NE(output.find("No such file or directory"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(executeCommand({"/bin/true"}, "/nonexistent-dir", output), 1);
    EXPECT_NE(output.find("/nonexistent-dir"), std::string::npos) << output;
}

TEST(ExecuteCommand, KillsAProgramThatRunsPastTheTimeout) {
    const auto start = std::chrono::steady_clock::now();
    std::string output;
    EXPECT_EQ(executeCommand({"/bin/sh", "-c", "echo started; sleep 30"}, "", output, 1), 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(output, "started");
}

}  // namespace
