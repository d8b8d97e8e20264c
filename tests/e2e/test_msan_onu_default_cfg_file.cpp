// VELMARON-MSAN-MIB ONU default configuration file table end to end: the node's directory of ONU
// default configuration files as GET lists it, and DELETE asking the stand-in ONU manager before
// it removes a file, and never reaching past the directory.
#include <dirent.h>
#include <syslog.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "onu.h"
#include "progs/onu_state.h"
#include "restconf_client.h"

namespace {

namespace fs = std::filesystem;
using e2e::error;
using e2e::kDone;
using e2e::kMonitor;
using Calls = std::vector<std::string>;

const std::string kTable = "VELMARON-MSAN-MIB:VELMARON-MSAN-MIB/msanOnuDefaultConfigFileTable";
const std::string kEntry = kTable + "/msanOnuDefaultConfigFileEntry";
// The directory the module lists and deletes from. Directory moves any existing copy aside and
// each test rebuilds it through Directory::make.
const fs::path kDirectory = "/opt/qn4751/neroot/active/etc/config/onu-default";
// Beside the directory, and elsewhere: what a name reaching out of it would touch.
const fs::path kBeside = kDirectory.parent_path() / "onu-default-beside.cfg";
// A regular file outside the node tree. link.cfg points at it, and one traversal key aims at it,
// so tests can check it survives.
const fs::path kElsewhere = "/tmp/yangsrv-onu-default-elsewhere.cfg";

// Builds the expected table reply with one entry object per name, kept in the given order, so
// comparisons with GET are order-sensitive. An empty vector gives a table with no entries.
Reply files(const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    for (const auto& n : names) entries.push_back(R"({"msanOnuDefaultConfigFileName":")" + n + "\"}");
    return e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuDefaultConfigFileTable", "msanOnuDefaultConfigFileEntry", entries);
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next request reads the directory.
void write(const fs::path& file) { std::ofstream(file) << "# ONU defaults\n"; }

// The regular files of the directory in the order the system lists them.
std::vector<std::string> listed() {
    // readdir order is unsorted, and tests compare GET against it. symlink_status keeps symlinks
    // (even to regular files), subdirectories, "." and ".." out. A missing directory yields an
    // empty list.
    std::vector<std::string> names;
    DIR* dir = opendir(kDirectory.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir))
        if (fs::is_regular_file(fs::symlink_status(kDirectory / e->d_name))) names.push_back(e->d_name);
    closedir(dir);
    return names;
}

// The node's directory as each test makes it, open to Apache's workers; what was there before
// the suite is put back after it.
class Directory {
public:
    // Walks up from the parent and remembers the highest missing ancestor, so the destructor
    // removes only what was created. For example, with /opt present but /opt/qn4751 absent,
    // createdRoot_ ends as /opt/qn4751.
    Directory() {
        for (fs::path p = kDirectory.parent_path(); !p.empty() && p != p.root_path() && !fs::exists(p); p = p.parent_path())
            createdRoot_ = p;
        fs::create_directories(kDirectory.parent_path());
        // symlink_status lets even a dangling link at kDirectory be moved aside rather than
        // overwritten.
        if (fs::exists(fs::symlink_status(kDirectory))) {
            saved_ = kDirectory.string() + ".yangsrv-test";
            fs::rename(kDirectory, saved_);
        }
    }
    // The error_code overloads keep cleanup going past failures and keep the destructor from
    // throwing. The test directory must go before saved_ is renamed back into its place.
    ~Directory() {
        std::error_code ec;
        fs::remove_all(kDirectory, ec);
        fs::remove(kBeside, ec);
        fs::remove(kElsewhere, ec);
        if (!saved_.empty()) fs::rename(saved_, kDirectory, ec);
        // Removing the created chain also takes kDirectory's parent and anything left beside it.
        if (!createdRoot_.empty()) fs::remove_all(createdRoot_, ec);
    }
    // A fresh directory holding `names` as regular files.
    static void make(const std::vector<std::string>& names) {
        // Each test starts from exactly these names. PostAndPatchAreNotServed relies on the three
        // from SetUp. perms::all opens the directory to Apache's workers, which run as another
        // user, so they can delete from it.
        fs::remove_all(kDirectory);
        fs::create_directory(kDirectory);
        fs::permissions(kDirectory, fs::perms::all);
        for (const auto& n : names) write(kDirectory / n);
    }

private:
    fs::path createdRoot_;
    fs::path saved_;
};

class OnuDefaultConfigFile : public e2e::RestconfSuite<e2e::Stack> {
protected:
    // The directory is prepared before the stack starts. The simulator state is then captured
    // under its lock as the baseline every test restores.
    static void SetUpTestSuite() {
        directory = new Directory;
        e2e::Suite<e2e::Stack>::SetUpTestSuite();
        auto lock = sim().lock();
        seed = sim().snapshot();
    }
    // The stack is stopped before the original directory is put back.
    static void TearDownTestSuite() {
        e2e::Suite<e2e::Stack>::TearDownTestSuite();
        delete directory;
        directory = nullptr;
    }
    // Restoring the snapshot undoes a test's refusals and ONU changes. Faults, call log and syslog
    // are cleared so each test sees only its own traffic.
    void SetUp() override {
        {
            auto lock = sim().lock();
            sim().restore(seed);
        }
        sim().clearFaults();
        sim().clearCalls();
        stack->syslog.clear();
        Directory::make({"residential.cfg", "business.cfg", "new.cfg"});
    }

    // Sends no body. key carries its own leading "=" or is empty.
    static Reply remove(const std::string& key) { return request("DELETE", kEntry + key); }

    // The ONU manager's answers to "is this file attached?", with the name asked.
    static Calls calls() {
        // Only ONU_PROG calls count. The attached-file query's XDR argument is decoded and shown
        // as "103(name)", and any other procedure as its number. The log is cleared, so each call
        // reports only what happened since the previous one.
        Calls out;
        for (const auto& c : sim().calls())
            if (c.program == ONU_PROG)
                out.push_back(c.procedure == RPC_ONUEQUIP_ONU_CONFIG_IS_DEFAULT_FILE_ATTACHED
                                  ? "103(" + std::string(*c.decode<char*>((xdrproc_t)xdr_wrapstring)) + ")"
                                  : std::to_string(c.procedure));
        sim().clearCalls();
        return out;
    }

    // Owned through the suite hooks: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline Directory* directory = nullptr;
    static inline nodesim::Snapshot seed;
};

TEST_F(OnuDefaultConfigFile, RegularFilesInListingOrder) {
    // A subdirectory and a symlink to a regular file sit beside the three files, yet listed()
    // still finds three. Only regular, non-link entries count.
    fs::create_directory(kDirectory / "folder.cfg");
    write(kDirectory / "folder.cfg" / "inner.cfg");
    write(kElsewhere);
    fs::create_symlink(kElsewhere, kDirectory / "link.cfg");
    const std::vector<std::string> names = listed();
    ASSERT_EQ(names.size(), 3u);
    // The table, the bare entry, an empty key, the name member and both fields forms all return
    // the same full listing.
    EXPECT_EQ(get(kTable), files(names));
    EXPECT_EQ(get(kEntry), files(names));
    EXPECT_EQ(get(kEntry + "="), files(names));
    EXPECT_EQ(get(kEntry + "/msanOnuDefaultConfigFileName"), files(names));
    EXPECT_EQ(get(kTable + "?fields=msanOnuDefaultConfigFileName"), files(names));
    EXPECT_EQ(get(kTable + "?fields"), files(names));
    // Asking for a member the entries do not hold gives one empty object per file.
    EXPECT_EQ(get(kEntry + "/msanOnuDefaultConfigFileSize"),
              e2e::mibTable("VELMARON-MSAN-MIB", "msanOnuDefaultConfigFileTable", "msanOnuDefaultConfigFileEntry",
                            {"{}", "{}", "{}"}));
    // depth is refused with files present. With an empty directory it is not (see
    // EmptyAndMissingDirectory).
    EXPECT_EQ(get(kTable + "?depth=1"), error(500, 13, 0, "ONU Default Config File: Invalid HTTP URL query filter; "));
    // Nothing here asks a daemon.
    EXPECT_EQ(calls(), Calls{});

    EXPECT_EQ(get(kEntry + "=new.cfg"), files({"new.cfg"}));
    // %2E decodes to ".", so this names new.cfg.
    EXPECT_EQ(get(kEntry + "=new%2Ecfg?fields=msanOnuDefaultConfigFileName"), files({"new.cfg"}));
    EXPECT_EQ(get(kEntry + "=new.cfg?depth=1"), error(500, 13, 0, "ONU Default Config File: Invalid HTTP URL query filter; "));
    // Lookup is case-sensitive and finds regular files only. The directory and the symlink are
    // absent like a missing name.
    const Reply absent = error(404, 164, 0, "ONU Default Config File: Error: Doesn't exist.; ");
    // A key is the whole text after "=": a member name after it is part of the name.
    for (const char* key : {"=old.cfg", "=new.cfg/msanOnuDefaultConfigFileName", "=folder.cfg", "=link.cfg", "=NEW.CFG"})
        EXPECT_EQ(get(kEntry + key), absent) << key;
    // Even the bare fields query still answers 404 for an absent key.
    EXPECT_EQ(get(kEntry + "=old.cfg?fields"), absent);
}

TEST_F(OnuDefaultConfigFile, EmptyAndMissingDirectory) {
    Directory::make({});
    EXPECT_EQ(get(kTable), files({}));
    EXPECT_EQ(get(kTable + "?depth=1"), files({}));
    // The directory is empty, so remove deletes it. Listing and keyed lookup then both report
    // errno 2 from reading it.
    fs::remove(kDirectory);
    const Reply unreadable = error(500, 160, 2, "ONU Default Config File: Error: Getting value.; No such file or directory");
    EXPECT_EQ(get(kTable), unreadable);
    EXPECT_EQ(get(kEntry + "=new.cfg"), unreadable);
    EXPECT_EQ(get(kTable + "?fields"), unreadable);
}

TEST_F(OnuDefaultConfigFile, DeleteAsksTheOnuManagerFirst) {
    // The default node's first ONU has "residential.cfg".
    EXPECT_EQ(remove("=residential.cfg"),
              error(404, 5900, ONU_EQ_FILE_ATTACHED, "ONU Default Config File: Error: File attached.; File is attached to an ONU"));
    // Exactly one question is asked, and an attached file is kept.
    EXPECT_EQ(calls(), Calls{"103(residential.cfg)"});
    EXPECT_TRUE(fs::exists(kDirectory / "residential.cfg"));

    {
        auto lock = sim().lock();
        // The refusal is set under the lock. It turns into 404 code 5901 carrying the manager's
        // text.
        sim().state<nodesim::OnuManager>().refusals[RPC_ONUEQUIP_ONU_CONFIG_IS_DEFAULT_FILE_ATTACHED] = {
            ONU_EQ_ERROR, "refused by the ONU manager"};
    }
    EXPECT_EQ(remove("=new.cfg"),
              error(404, 5901, ONU_EQ_ERROR, "ONU Default Config File: Error: Getting value.; refused by the ONU manager"));
    EXPECT_TRUE(fs::exists(kDirectory / "new.cfg"));
    {
        auto lock = sim().lock();
        sim().state<nodesim::OnuManager>().refusals.clear();
    }
    sim().stopProgram(ONU_PROG);
    // With the program stopped the RPC fails (500 code 30), and the file stays after restart.
    EXPECT_EQ(remove("=new.cfg"), error(500, 30, 0, "ONU Default Config File: RPC call not successful; "));
    sim().startProgram(ONU_PROG);
    EXPECT_TRUE(fs::exists(kDirectory / "new.cfg"));

    // A body may only repeat the file's name; without a name it would have named the file.
    calls();
    // A body name differing from the key gives 409. A body without a key fails parsing. Neither
    // reaches the manager.
    EXPECT_EQ(request("DELETE", kEntry + "=new.cfg", R"({"msanOnuDefaultConfigFileName":"business.cfg"})"),
              error(409, 43, 0, "ONU Default Config File: Different profile name 'msanOnuDefaultConfigFileName'; "));
    EXPECT_EQ(request("DELETE", kEntry, R"({"msanOnuDefaultConfigFileName":"new.cfg"})"),
              error(500, 21, 0, "ONU Default Config File: JSON - parsing error 'msanOnuDefaultConfigFileEntry'; "));
    EXPECT_EQ(calls(), Calls{});
    EXPECT_TRUE(fs::exists(kDirectory / "new.cfg"));
    EXPECT_EQ(request("DELETE", kEntry + "=new.cfg", R"({"msanOnuDefaultConfigFileName":"new.cfg"})"), kDone);
    EXPECT_EQ(calls(), Calls{"103(new.cfg)"});
    EXPECT_FALSE(fs::exists(kDirectory / "new.cfg"));
    // The listing after deletion matches the directory, now two files.
    EXPECT_EQ(get(kTable), files(listed()));
    EXPECT_EQ(listed().size(), 2u);
    // A file no ONU has any longer can go.
    {
        auto lock = sim().lock();
        // find is dereferenced unchecked, so this relies on the seed holding ONU 11. Once its file
        // changes, residential.cfg is no longer attached.
        sim().state<nodesim::OnuManager>().onus.find(11u)->configFile = "other.cfg";
    }
    EXPECT_EQ(remove("=residential.cfg"), kDone);
    EXPECT_EQ(get(kTable), files({"business.cfg"}));
}

TEST_F(OnuDefaultConfigFile, OnlyRegularFilesOfTheDirectoryAreRemoved) {
    fs::create_directory(kDirectory / "folder.cfg");
    write(kElsewhere);
    fs::create_symlink(kElsewhere, kDirectory / "link.cfg");
    // The manager is asked for each key first. Deletion then fails with the backend errno.
    // link.cfg gives ENOENT although it exists, so the link is neither followed nor removed.
    const struct {
        const char* key;
        int backend;
        const char* text;
    } cases[] = {
        {"=ghost.cfg", ENOENT, "No such file or directory"},
        {"=folder.cfg", EISDIR, "Is a directory"},
        {"=link.cfg", ENOENT, "No such file or directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(remove(c.key), error(400, 162, c.backend, std::string("ONU Default Config File: Error: Deleting.; ") + c.text))
            << c.key;
        // c.key + 1 skips the leading "=".
        EXPECT_EQ(calls(), Calls{"103(" + std::string(c.key + 1) + ")"}) << c.key;
    }
    EXPECT_TRUE(fs::is_directory(kDirectory / "folder.cfg"));
    EXPECT_TRUE(fs::is_symlink(kDirectory / "link.cfg"));
    // The link's target is untouched.
    EXPECT_TRUE(fs::exists(kElsewhere));
}

TEST_F(OnuDefaultConfigFile, NamesReachingOutOfTheDirectoryAreRefused) {
    write(kBeside);
    write(kElsewhere);
    const std::string up = "..%2F";
    const struct {
        std::string key;
        int code;
    } cases[] = {
        {"", 14},
        {"=", 14},
        {"=.", 14},
        {"=%2E", 14},
        {"=..", 14},
        {"=%2E%2E", 14},
        {"=%2e%2E", 14},
        {"=..%2Fonu-default-beside.cfg", 14},
        {"=" + up + up + up + up + up + up + up + up + "tmp%2Fyangsrv-onu-default-elsewhere.cfg", 14},
        {"=%2Ftmp%2Fyangsrv-onu-default-elsewhere.cfg", 14},
        {"=..%2fonu-default-beside.cfg", 14},
        {"=new.cfg%2F", 14},
        // The key is the whole text after "=": a name with a "/" names no file of the directory.
        {"=folder/new.cfg", 14},
        // An escaped NUL: Apache answers 404 before the module sees the request.
        {"=new%00.cfg", 404},
    };
    const std::vector<std::string> before = listed();
    for (const auto& c : cases) {
        if (c.code == 14)
            EXPECT_EQ(remove(c.key), error(400, 14, 0, "ONU Default Config File: URL has invalid file path; ")) << c.key;
        else
            EXPECT_EQ(remove(c.key).status, c.code) << c.key;
        EXPECT_EQ(calls(), Calls{}) << c.key;
    }
    // No file in, beside or outside the directory changed.
    EXPECT_EQ(listed(), before);
    EXPECT_TRUE(fs::exists(kBeside));
    EXPECT_TRUE(fs::exists(kElsewhere));
    EXPECT_TRUE(fs::is_directory(kDirectory));
}

TEST_F(OnuDefaultConfigFile, PostAndPatchAreNotServed) {
    const Reply refused = error(501, 12, 0, "ONU Default Config File: HTTP method not supported; ");
    // Both methods are refused on the table, an existing entry and a new one alike.
    for (const char* method : {"POST", "PATCH"})
        for (const std::string& path : {kTable, kEntry + "=new.cfg", kEntry + "=brand-new.cfg"})
            EXPECT_EQ(request(method, path, R"({"msanOnuDefaultConfigFileName":"brand-new.cfg"})"), refused)
                << method << " " << path;
    // Nothing was created and no ONU manager call was made.
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_EQ(calls(), Calls{});
    // An unknown table child is refused under the table's name.
    EXPECT_EQ(get(kTable + "/msanOnuDefaultConfigFile"),
              error(400, 14, 0, "msanOnuDefaultConfigFileTable: URL has invalid file path; "));
}

TEST_F(OnuDefaultConfigFile, DebugChildren) {
    const std::string debugGet = kTable + "/debugGet";
    const Reply disabled = error(500, 10, 0, "msanOnuDefaultConfigFileTable: Invalid HTTP request; Debug disabled");
    EXPECT_EQ(get(debugGet), disabled);
    get(kEntry + "=x");
    // With debug off, a lookup leaves no trace lines.
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());

    for (const char* method : {"GET", "PATCH", "DELETE"}) {
        // The monitor role is refused debugEnable on every method. debugGet is allowed only for
        // GET, where it answers with the disabled status.
        EXPECT_EQ(request(method, kTable + "/debugEnable", "", route().as(kMonitor)).status, 403) << method;
        EXPECT_EQ(request(method, debugGet, "", route().as(kMonitor)).status, method == std::string("GET") ? 500 : 403) << method;
    }
    EXPECT_EQ(request("GET", debugGet, "", route().as(kMonitor)), disabled);

    // Enabling still answers 500 code 10, but syslog records the change from 0 to 1.
    EXPECT_EQ(request("POST", kTable + "/debugEnable"),
              error(500, 10, 0, "ONU Default Config File: Invalid HTTP request; Debug enable"));
    const auto set = stack->syslog.waitFor("msanOnuDefaultConfigFileDebugSet:");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].text.find("debug=from 0 to 1"), std::string::npos) << set[0].text;
    EXPECT_EQ(get(debugGet), error(500, 10, 0, "msanOnuDefaultConfigFileTable: Invalid HTTP request; Debug enabled"));

    stack->syslog.clear();
    get(kEntry + "=odd%0Aname.cfg");
    // The decoded newline in the key appears escaped as \x0a in the trace.
    const auto traced = stack->syslog.waitFor("elem1='msanOnuDefaultConfigFileEntry', elem2='odd\\x0aname.cfg', elem3='' ");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].level, LOG_ERR);
    EXPECT_EQ(traced[0].text.rfind("HALDIX: msanOnuDefaultConfigFileTable_:", 0), 0u) << traced[0].text;
    EXPECT_FALSE(stack->syslog.waitFor("_getFile:").empty());

    // A GET to debugDisable switches tracing off again, and the later lookup logs nothing.
    EXPECT_EQ(get(kTable + "/debugDisable"), error(500, 10, 0, "ONU Default Config File: Invalid HTTP request; Debug disable"));
    EXPECT_EQ(get(debugGet), disabled);
    stack->syslog.clear();
    get(kEntry + "=x");
    EXPECT_TRUE(stack->syslog.waitFor("elem1=", 300).empty());
}

}  // namespace
