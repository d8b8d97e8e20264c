// Syslog lines of the module's logging helper as a syslog daemon receives them: the tag, the
// level, and long lines whole (they are formatted again on the heap).
#include <string>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include "hxResult.h"
#include "syslog_sink.h"

namespace {

// Runs `log` in a child whose /dev/log is the sink (mounted over a daemon's socket in a private
// mount namespace when one owns it), and waits for it.
template <class Log>
void logInChild(const SyslogSink& sink, Log log) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!sink.mountSource().empty() &&
            (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount(sink.mountSource().c_str(), "/dev/log", nullptr, MS_BIND, nullptr) != 0))
            _exit(2);
        log();
        closelog();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Syslog, LinesCarryTheTagAndTheirLevelAndLongLinesComeWhole) {
    SyslogSink sink;
    const std::string stack(999 - std::string("edge ").size(), 's');
    const std::string heap(5000, 'h');
    logInChild(sink, [&] {
        hxSyslog(LOG_ERR, "edge %s", stack.c_str());  // exactly 999 characters
        hxSyslog(LOG_DEBUG, "long %s", heap.c_str());
        hxResult_t r = hxResult("PTP");
        r.code = 6703;
        r.backendCode = -2;
        r.info = "Invalid clock instance";
        int status = convertErrorCodeToHttpCode(r);
        hxSyslog_hxRes(LOG_ERR, r, status);
    });

    auto edge = sink.waitFor("edge ");
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_EQ(edge[0].level, LOG_ERR);
    EXPECT_EQ(edge[0].text, "HALDIX: edge " + stack);

    auto longLine = sink.waitFor("long ");
    ASSERT_EQ(longLine.size(), 1u);
    EXPECT_EQ(longLine[0].level, LOG_DEBUG);
    EXPECT_EQ(longLine[0].text, "HALDIX: long " + heap);

    auto result = sink.waitFor("6703");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].text,
              "HALDIX: 400,6703,-2: [PTP] PTP: Error: Deleting clock instance.; Invalid clock instance");
}

}  // namespace
