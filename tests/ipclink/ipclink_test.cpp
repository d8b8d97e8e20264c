// libipclink in this process (pipe writer, queue send and receive, gates) and, where the receive
// thread stops its process, in a forked child under supervision.
#include "child_process.h"
#include "fifo_reader.h"
#include "isolation.h"

#include "ipclink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <regex>

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace ipctest {
namespace {

// Written by the forked consumers' callbacks and read by the parent; SetUp removes it before each
// test.
const std::string kCallbackLog = "/var/tmp/callbacks.log";
// Truncated by each ChildProcess::fork, so it holds only the latest child's output.
const std::string kChildLog = "/var/tmp/child.log";

class Ipclink : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!isolated())
            GTEST_SKIP() << "needs private IPC and mount namespaces: " << isolationError();
        resetIpcState();
        unlink(kCallbackLog.c_str());
        ASSERT_EQ(mkfifo(kFifoPath, 0666), 0);
    }
};

// Text of the full mtext size gets no NUL; shorter text ends in the zeroes left by the
// value-initialised record.
msgbuf_ record(long type, const std::string &text)
{
    msgbuf_ message{};
    message.mtype = type;
    std::memcpy(message.mtext, text.data(), std::min(text.size(), sizeof message.mtext));
    return message;
}

// Callbacks of the forked consumers: each call adds one line to the callback log.
void logCall(const std::string &line)
{
    // Opened with O_APPEND and closed for each line, so each line is on file before the callback
    // returns and the parent can read it.
    int fd = open(kCallbackLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    (void)!write(fd, line.data(), line.size());
    close(fd);
}

int typeOneCallback(const char *text)
{
    logCall("kind1:"s + text + "\n");
    return 0;
}

int typeTwoCallback(int type, const char *text)
{
    logCall(std::to_string(type) + ":" + text + "\n");
    return 0;
}

// Takes one message, then asks the receive loop to end, so that the consumer starts it again.
int typeThreeCallbackThatStops(msgbuf_ message)
{
    logCall(std::to_string(message.mtype) + ":" + message.mtext + "\n");
    msgq_stopThread();
    return 0;
}

// Runs test steps in a forked copy of this process. Sending opens the queues for the rest of a
// process's life, and later tests remove them, so only children send; a child's failures come back
// through its exit status and its output.
void inChild(const std::function<void()> &steps)
{
    auto child = ChildProcess::fork(
        [&] {
            steps();
            // HasFailure() is read in the child, where the EXPECTs ran; the parent sees only 0 or
            // 1, and gtest's messages in the child's log.
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        kChildLog);
    // On a failure or a time-out the child's log is printed with the message.
    EXPECT_EQ(child.waitExited(10s), 0) << readFile(kChildLog);
}

std::string waitForLog(size_t lines, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string log;
    // Rereads the whole log every 20 ms until it holds the wanted number of newline-ended lines or
    // time runs out; the last text read is returned either way.
    while ((log = readFile(kCallbackLog), static_cast<size_t>(std::count(log.begin(), log.end(), '\n')) < lines) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    return log;
}

TEST_F(Ipclink, PipeSendWritesEachTextWithItsNulInOneWrite)
{
    FifoReader reader(kFifoPath);
    ASSERT_EQ(pipe_set_params(kFifoPath), 0);
    const std::string longest(1999, 'y');
    // An empty text still sends one byte, its NUL.
    for (const std::string &text : {"abc"s, ""s, longest})
        EXPECT_EQ(pipe_send(text.c_str()), 0);
    // Three NULs mean three messages; the empty text shows as a lone NUL between the others.
    EXPECT_EQ(reader.waitForMessages(3, 5s), "abc\0"s + "\0"s + longest + "\0"s);
}

TEST_F(Ipclink, PipeSetParamsRefusesPathsItCannotHoldAndKeepsTheLastOne)
{
    FifoReader reader(kFifoPath);
    ASSERT_EQ(pipe_set_params(kFifoPath), 0);
    EXPECT_EQ(pipe_set_params(nullptr), -1);
    // 16 characters of prefix plus 184 'p's give 200 characters, one more than is accepted.
    const std::string tooLong = "/var/run/hasses/" + std::string(200 - 16, 'p');
    {
        CaptureStdout out;
        EXPECT_EQ(pipe_set_params(tooLong.c_str()), -1);
        EXPECT_EQ(out.text(), "Pipe error: pipe_set_params() - path longer than 199 characters\n");
    }
    // The refused calls left the earlier FIFO path in use.
    EXPECT_EQ(pipe_send("still here"), 0);
    EXPECT_EQ(reader.waitForMessages(1, 5s), "still here\0"s);

    // 199 characters fit whole: the open names the full path.
    const std::string longest = tooLong.substr(0, 199);
    ASSERT_EQ(pipe_set_params(longest.c_str()), 0);
    CaptureStdout out;
    EXPECT_EQ(pipe_send("x"), -1);
    EXPECT_EQ(out.text(), "Pipe error: open() - pipename = '" + longest + "', _errno = 2 = 'No such file or directory'\n");
}

TEST_F(Ipclink, PipeSendToAMissingFifoFailsAndNeverCreatesIt)
{
    const std::string missing = "/var/run/hasses/missing";
    ASSERT_EQ(pipe_set_params(missing.c_str()), 0);
    CaptureStdout out;
    EXPECT_EQ(pipe_send("lost"), -1);
    EXPECT_EQ(out.text(), "Pipe error: open() - pipename = '" + missing + "', _errno = 2 = 'No such file or directory'\n");
    // A failed send must not create anything at the path.
    EXPECT_NE(access(missing.c_str(), F_OK), 0);
}

TEST_F(Ipclink, PipeSendRefusesWhatIsNotAFifo)
{
    FifoReader reader(kFifoPath);
    const std::string plain = "/var/run/hasses/plain";
    const std::string link = "/var/run/hasses/link";
    const std::string dir = "/var/run/hasses/dir";
    writeFile(plain, "");
    // The link points at the real FIFO, so refusing it shows that the open does not follow links.
    ASSERT_EQ(symlink(kFifoPath, link.c_str()), 0);
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);

    for (const std::string &path : {plain, link, dir}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(pipe_set_params(path.c_str()), 0);
        CaptureStdout out;
        EXPECT_EQ(pipe_send("redirected"), -1);
        EXPECT_EQ(out.text(), "Pipe error: open() - pipename = '" + path + "' is not a FIFO\n");
    }
    EXPECT_EQ(readFile(plain), "");
    std::this_thread::sleep_for(100ms);
    // The real FIFO's reader got nothing, so no refused path was written to.
    EXPECT_EQ(reader.bytes(), "");
}

TEST_F(Ipclink, PipeSendWaitsForAReader)
{
    ASSERT_EQ(pipe_set_params(kFifoPath), 0);
    // The send runs on another thread so the test can see it still waiting after 300 ms, then end
    // the wait by opening a reader.
    auto sent = std::async(std::launch::async, [] { return pipe_send("waited"); });
    EXPECT_EQ(sent.wait_for(300ms), std::future_status::timeout);
    FifoReader reader(kFifoPath);
    ASSERT_EQ(sent.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(sent.get(), 0);
    EXPECT_EQ(reader.waitForMessages(1, 5s), "waited\0"s);
}

TEST_F(Ipclink, AReaderGoingAwayFailsTheSendWithoutSigpipe)
{
    // A reader that holds the FIFO open but stops reading: its one-page buffer takes two texts, the
    // third write waits, and the reader then goes away under it.
    int stalled = open(kFifoPath, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(stalled, 0);
    // F_SETPIPE_SZ sets a one-page buffer and returns the size set, positive on success.
    ASSERT_GT(fcntl(stalled, F_SETPIPE_SZ, 4096), 0);
    ASSERT_EQ(pipe_set_params(kFifoPath), 0);
    const std::string text(1999, 'z');
    EXPECT_EQ(pipe_send(text.c_str()), 0);
    EXPECT_EQ(pipe_send(text.c_str()), 0);

    CaptureStdout out;
    // The third text does not fit the buffer, so this write blocks until the reader closes.
    auto sent = std::async(std::launch::async, [&] { return pipe_send(text.c_str()); });
    EXPECT_EQ(sent.wait_for(300ms), std::future_status::timeout);
    close(stalled);
    ASSERT_EQ(sent.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(sent.get(), -1);
    EXPECT_EQ(out.text(), "Pipe error: write() - " + std::to_string(EPIPE) + "\n");

    sigset_t pending;
    sigpending(&pending);
    // No SIGPIPE may be left pending for this process after the failed write.
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGPIPE)) << "the caller's signal mask is restored";
}

TEST_F(Ipclink, PipeTracesFollowTheirFlags)
{
    FifoReader reader(kFifoPath);
    const std::string pid = std::to_string(getpid());
    CaptureStdout out;
    // Traces are on only for the first send; after pipe_printout(0) the second send prints
    // nothing, so the expected text ends with the first send's lines.
    pipe_printout(1 | 2 | 4);
    EXPECT_EQ(pipe_init(), 0);
    EXPECT_EQ(pipe_set_params(kFifoPath), 0);
    EXPECT_EQ(pipe_send("abc"), 0);
    pipe_printout(0);
    EXPECT_EQ(pipe_send("quiet"), 0);
    // res = 4 counts 'abc' and its NUL.
    EXPECT_EQ(out.text(), "\n--> [" + pid + "] pipe version (3): 'pipe_0.0.1'\n"
                          "\n--> pipe parameters: '/var/run/hasses/SSE_EVENT'\n"
                          "--> MESSAGE WROTE - pipename = '/var/run/hasses/SSE_EVENT'\ns = 'abc'\nres = 4\n");
    EXPECT_STREQ(pipe_GetVersion(), "pipe_0.0.1");
    EXPECT_STREQ(msgq_GetVersion(), "msgq_0.0.1");
}

TEST_F(Ipclink, QueueSendAndReceiveCarryTheWholeRecord)
{
    inChild([] {
        int events = queueId(MSGQ_EVENTS_KEY);
        msgbuf_ sent = record(MSGQ_EVENTS_TYPE, "link up");
        // 'link up' is 7 characters, so mtext[7] is its NUL and the q bytes start right after it.
        std::memset(sent.mtext + 8, 'q', 100); // bytes after the NUL travel too
        msgbuf_ received{};
        std::string printed;
        {
            CaptureStdout out;
            msgq_printout(2 | 4);
            EXPECT_EQ(msgq_send(events, &sent), 0);
            EXPECT_EQ(msgq_receive(events, &received, MSGQ_EVENTS_TYPE), 0);
            msgq_printout(0);
            printed = out.text();
        }
        EXPECT_EQ(received.mtype, MSGQ_EVENTS_TYPE);
        // All of mtext is compared, so the receive must copy the full record rather than stop at
        // the NUL.
        EXPECT_EQ(std::memcmp(received.mtext, sent.mtext, sizeof sent.mtext), 0);
        const std::string id = std::to_string(events);
        // Source line numbers are matched as any digits; the receive reports res = 2000, the full
        // text size, not the string length.
        EXPECT_TRUE(std::regex_match(printed, std::regex("--> msgq\\.c:[0-9]+ - msgq_send\\(\\) - MESSAGE SENT - msg_id = " + id +
                                                         ", buf\\.mtype = 1001, buf\\.mtext = 'link up', res = 0\n"
                                                         "--> msgq\\.c:[0-9]+ - msgq_receive\\(\\) - MESSAGE RECEIVED - "
                                                         "msg_id = " + id + ", buf->mtype = 1001, buf->mtext = 'link up', res = 2000\n")))
            << printed;
    });
}

TEST_F(Ipclink, QueueSendAndReceiveFailuresArePrinted)
{
    inChild([] {
        int events = queueId(MSGQ_EVENTS_KEY);
        msgbuf_ untyped = record(0, "no type");
        msgbuf_ received{};
        std::string printed;
        {
            CaptureStdout out;
            // Four failing calls but only two printed lines: a zero type and a bad queue id print
            // errno 22, while the calls with a null buffer print nothing.
            EXPECT_EQ(msgq_send(events, &untyped), -1);
            EXPECT_EQ(msgq_send(events, nullptr), -1);
            EXPECT_EQ(msgq_receive(events, nullptr, MSGQ_EVENTS_TYPE), -1);
            EXPECT_EQ(msgq_receive(-1, &received, MSGQ_KPI_TYPE), -1);
            printed = out.text();
        }
        EXPECT_EQ(printed, "Message sent: msgsnd() - msg_id = " + std::to_string(events) +
                               ", buf.mtype = 0, errNo = 22 = 'Invalid argument'\n"
                               "Message received: msgrcv() - msg_id = -1, msgType = 1002, errNo = 22 = 'Invalid argument'\n");
    });
}

TEST_F(Ipclink, GatesReadMissingClosedAndOpen)
{
    struct Gate {
        const char *name;
        int (*init)();
        int (*check)();
    };
    // Both gates go through the same steps with their own init and check functions.
    for (const Gate &gate : {Gate{MSGQ_EVENTS_SEM_NAME, msgq_semaf_events_init, msgq_semaf_events_checkHassesSem},
                             Gate{MSGQ_KPI_SEM_NAME, msgq_semaf_kpi_init, msgq_semaf_kpi_checkHassesSem}}) {
        SCOPED_TRACE(gate.name);
        EXPECT_EQ(gate.init(), 0);
        // init succeeds while the gate is missing, and check then reports -1.
        EXPECT_EQ(gate.check(), -1) << "missing";
        createGate(gate.name, 0);
        // Creating the gate is not enough; the handle comes only from a later init.
        EXPECT_EQ(gate.check(), -1) << "not opened again yet";
        gate.init();
        EXPECT_EQ(gate.check(), 0) << "closed";
        postGate(gate.name);
        postGate(gate.name);
        // Two posts raise the value to 2, yet check returns 1: it reports open or closed, not the
        // count.
        EXPECT_EQ(gate.check(), 1) << "open, read live through the same handle";
    }
    // Both handles stay set after the loop.
    EXPECT_NE(events_sem, nullptr);
    EXPECT_NE(kpi_sem, nullptr);
}

TEST_F(Ipclink, SendFailsWhenTheQueuesCannotBeOpened)
{
    QueueLimit noQueues(0);
    auto child = ChildProcess::fork(
        [] {
            msgbuf_ message = record(MSGQ_EVENTS_TYPE, "nowhere");
            // Queue id 0 is passed; failure is the expected result, since no queue could be
            // opened.
            return msgq_send(0, &message) == -1 ? 0 : 1;
        },
        kChildLog);
    EXPECT_EQ(child.waitExited(5s), 0);
    // msgget without IPC_CREAT fails, so the failed send left no queue behind.
    EXPECT_LT(msgget(MSGQ_EVENTS_KEY, 0), 0) << "no queue was made";
}

TEST_F(Ipclink, ReceiveThreadWithoutCallbackFailsWithoutStopping)
{
    // With no callback registered, msgq_createThread must return -1; the expected log line is its
    // only output.
    auto child = ChildProcess::fork([] { return msgq_createThread() == -1 ? 0 : 1; }, kChildLog);
    EXPECT_EQ(child.waitExited(5s), 0);
    EXPECT_EQ(readFile(kChildLog), "Error: No callback function is specified!\n");
}

TEST_F(Ipclink, ReceiveThreadAlternatesQueuesAndCallsOnlyTheLastRegisteredKind)
{
    createGate(MSGQ_EVENTS_SEM_NAME, 1);
    createGate(MSGQ_KPI_SEM_NAME, 1);
    auto child = ChildProcess::fork(
        [] {
            msgq_registerCallbackFunction_type1(typeOneCallback);
            // Only the type-two callback's "type:text" lines appear in the log, so the later
            // registration replaced the first.
            msgq_registerCallbackFunction_type2(typeTwoCallback);
            msgq_printout(1);
            return msgq_createThread();
        },
        kChildLog);
    // The child stops itself inside msgq_createThread before taking any message.
    ASSERT_TRUE(child.waitStopped(5s));
    for (const char *text : {"e1", "e2", "e3"})
        sendRaw(MSGQ_EVENTS_KEY, MSGQ_EVENTS_TYPE, text);
    for (const char *text : {"k1", "k2"})
        sendRaw(MSGQ_KPI_KEY, MSGQ_KPI_TYPE, text);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(readFile(kCallbackLog), "") << "nothing is taken before the process is continued";

    child.resume();
    // Queues alternate one message at a time, events first, until the KPI queue runs dry.
    EXPECT_EQ(waitForLog(5, 10s), "1001:e1\n1002:k1\n1001:e2\n1002:k2\n1001:e3\n");
    EXPECT_TRUE(child.running());
    // Print flag 1 yields only the version line in the child's log.
    EXPECT_EQ(readFile(kChildLog), "\n--> [" + std::to_string(child.pid()) + "] msgq version (3): 'msgq_0.0.1'\n");
}

TEST_F(Ipclink, StoppedReceiveThreadStartsAgainAfterAnotherStop)
{
    createGate(MSGQ_EVENTS_SEM_NAME, 1);
    createGate(MSGQ_KPI_SEM_NAME, 1);
    auto child = ChildProcess::fork(
        [] {
            msgq_registerCallbackFunction_type3(typeThreeCallbackThatStops);
            // The callback's msgq_stopThread ends the first run after one message, and the second
            // start stops the process again.
            for (int run = 0; run < 2; ++run) {
                if (msgq_createThread() != 0)
                    return 10 + run;
            }
            return 0;
        },
        kChildLog);
    ASSERT_TRUE(child.waitStopped(5s));
    sendRaw(MSGQ_EVENTS_KEY, MSGQ_EVENTS_TYPE, "first");
    child.resume();
    EXPECT_EQ(waitForLog(1, 10s), "1001:first\n");

    ASSERT_TRUE(child.waitStopped(10s)) << "the second start stops the process again";
    sendRaw(MSGQ_KPI_KEY, MSGQ_KPI_TYPE, "second");
    child.resume();
    // Exit status 0 means both msgq_createThread calls returned 0.
    EXPECT_EQ(child.waitExited(10s), 0);
    EXPECT_EQ(readFile(kCallbackLog), "1001:first\n1002:second\n");
}

} // namespace
} // namespace ipctest
