// eventrelay end to end: the built daemon, started from "/" under a supervisor that continues it
// after each self-stop, relaying into a FIFO read by a stand-in for the SSE server.
#include "child_process.h"
#include "fifo_reader.h"
#include "isolation.h"

#include "ipclink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace ipctest {
namespace {

// The daemon's stdout and stderr; tests compare its exact text, and expect it empty when nothing
// went wrong.
const std::string kRelayLog = "/var/run/hasses/eventrelay.log";

class EventRelay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!isolated())
            GTEST_SKIP() << "needs private IPC and mount namespaces: " << isolationError();
        resetIpcState();
    }

    // Each call truncates the log again, so a later start() in a test clears what an earlier
    // instance wrote.
    static ChildProcess start() { return ChildProcess::exec(EVENTRELAY_PATH, kRelayLog); }

    // Starts the daemon with both gates open and a reader on the FIFO, and continues it.
    ChildProcess startRelaying()
    {
        createGate(MSGQ_EVENTS_SEM_NAME, 1);
        createGate(MSGQ_KPI_SEM_NAME, 1);
        openFifo();
        ChildProcess relay = start();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(relay.waitStopped(5s));
        relay.resume();
        return relay;
    }

    void openFifo()
    {
        // FifoReader's open needs the FIFO to exist already, so mkfifo comes first.
        ASSERT_EQ(mkfifo(kFifoPath, 0666), 0);
        reader_ = std::make_unique<FifoReader>(kFifoPath);
    }

    static void event(const std::string &text) { sendRaw(MSGQ_EVENTS_KEY, MSGQ_EVENTS_TYPE, text); }
    static void kpi(const std::string &text) { sendRaw(MSGQ_KPI_KEY, MSGQ_KPI_TYPE, text); }

    std::unique_ptr<FifoReader> reader_;
};

TEST_F(EventRelay, RelaysEventsAndKpiInTurnOnlyAfterItIsContinued)
{
    createGate(MSGQ_EVENTS_SEM_NAME, 1);
    createGate(MSGQ_KPI_SEM_NAME, 1);
    // Gates open and a reader present before the start, so the self-stop is the only thing holding
    // messages back.
    openFifo();
    ChildProcess relay = start();
    ASSERT_TRUE(relay.waitStopped(5s));

    struct stat pidFile {};
    ASSERT_EQ(stat(kPidFile, &pidFile), 0);
    // Only mode bits are compared; 0644 is expected although the daemon runs with umask 0.
    EXPECT_EQ(pidFile.st_mode & 07777, 0644u);
    EXPECT_EQ(readFile(kPidFile), std::to_string(relay.pid()) + "\n");

    event("e1");
    event("e2");
    event("e3");
    kpi("k1");
    kpi("k2");
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(reader_->bytes(), "") << "nothing is relayed before the daemon is continued";

    relay.resume();
    // Events and KPIs alternate one at a time, events first; once the KPI queue is empty the last
    // event follows alone.
    EXPECT_EQ(reader_->waitForMessages(5, 10s), "e1\0k1\0e2\0k2\0e3\0"s);
    EXPECT_TRUE(relay.running());
    EXPECT_EQ(readFile(kRelayLog), "") << "the daemon prints nothing of its own";
}

TEST_F(EventRelay, MissingOrClosedGateHoldsMessagesBackUntilItOpens)
{
    // The events gate does not exist at all, and the KPI gate exists with value 0, covering both
    // ways a gate can be shut.
    createGate(MSGQ_KPI_SEM_NAME, 0);
    openFifo();
    ChildProcess relay = start();
    ASSERT_TRUE(relay.waitStopped(5s));
    relay.resume();
    event("held event");
    kpi("held kpi");
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(reader_->bytes(), "");

    createGate(MSGQ_EVENTS_SEM_NAME, 1);
    // Creating the gate after the daemon started is enough for events to flow, while the KPI
    // message still waits on its closed gate.
    EXPECT_EQ(reader_->waitForMessages(1, 15s), "held event\0"s) << "a missing gate is looked for again";
    postGate(MSGQ_KPI_SEM_NAME);
    EXPECT_EQ(reader_->waitForMessages(2, 15s), "held event\0held kpi\0"s);
}

TEST_F(EventRelay, SecondInstanceEndsWhileTheFirstHoldsTheLock)
{
    ChildProcess first = start();
    ASSERT_TRUE(first.waitStopped(5s));
    ChildProcess second = start();
    // The first instance stays stopped, keeping its lock and pid file, and the second ends with
    // 255.
    EXPECT_EQ(second.waitExited(5s), 255);
    EXPECT_EQ(readFile(kPidFile), std::to_string(first.pid()) + "\n");
    EXPECT_TRUE(first.running());
}

TEST_F(EventRelay, PidFileIsRewrittenWholeAndNeverThroughALink)
{
    // A stale text longer than any pid checks that the rewrite truncates.
    writeFile(kPidFile, "123456789012345\n");
    {
        // Leaving this scope ends the daemon through ChildProcess's destructor, freeing the lock
        // before the symlink case.
        ChildProcess relay = start();
        ASSERT_TRUE(relay.waitStopped(5s));
        EXPECT_EQ(readFile(kPidFile), std::to_string(relay.pid()) + "\n") << "a longer stale text leaves no tail";
    }

    unlink(kPidFile);
    const std::string target = "/var/tmp/precious";
    writeFile(target, "keep me\n");
    ASSERT_EQ(symlink(target.c_str(), kPidFile), 0);
    // The second daemon must end rather than write through the link, and the link's target stays
    // unchanged.
    EXPECT_EQ(start().waitExited(5s), 255);
    EXPECT_EQ(readFile(target), "keep me\n");
}

TEST_F(EventRelay, EndsWhenThePidFileCannotBeCreated)
{
    // Only in this test's private mount namespace; it is remounted writable before the check, so a
    // failing EXPECT cannot leave it read-only.
    ASSERT_EQ(mount(nullptr, "/var/tmp", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    auto exitStatus = start().waitExited(5s);
    mount(nullptr, "/var/tmp", nullptr, MS_REMOUNT, nullptr);
    EXPECT_EQ(exitStatus, 255);
}

TEST_F(EventRelay, EndsWhenTheQueuesCannotBeOpened)
{
    // QueueLimit(0) allows no message queues while it lives; 252 is the status for that, distinct
    // from the 255 above.
    QueueLimit noQueues(0);
    ChildProcess relay = start();
    EXPECT_EQ(relay.waitExited(5s), 252) << "ends without stopping itself first";
}

TEST_F(EventRelay, FullTextWithoutNulIsWrittenBounded)
{
    ChildProcess relay = startRelaying();
    // 2000 bytes with no NUL in the text; the FIFO still gets exactly those 2000 bytes followed by
    // one NUL.
    const std::string full(2000, 'x');
    event(full);
    event("next");
    EXPECT_EQ(reader_->waitForMessages(2, 10s), full + "\0"s + "next\0"s);
}

TEST_F(EventRelay, ForeignMessagesAreDroppedWithoutBlockingOrSpinning)
{
    ChildProcess relay = startRelaying();
    // A wrong type and a text of 3000 bytes: both must be taken off the queue and logged, not left
    // to block it.
    sendRaw(MSGQ_EVENTS_KEY, 7, "wrong type");
    sendRaw(MSGQ_EVENTS_KEY, MSGQ_EVENTS_TYPE, "too long", 3000);
    event("fine");
    EXPECT_EQ(reader_->waitForMessages(1, 10s), "fine\0"s);

    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(queuedCount(MSGQ_EVENTS_KEY), 0);
    long before = relay.cpuTicks();
    std::this_thread::sleep_for(2s);
    // Fewer than 20 clock ticks of CPU time over 2 s, so the idle daemon waits instead of retrying
    // at once.
    EXPECT_LT(relay.cpuTicks() - before, 20) << "an idle relay sleeps";
    // The oversized message's line comes first, although the wrong-typed message was sent first.
    EXPECT_EQ(readFile(kRelayLog),
              "Message dropped: msgrcv() - msg_id = " + std::to_string(queueId(MSGQ_EVENTS_KEY)) +
                  ", msgType = 1001, buf->mtype = 1001, text longer than 2000 bytes\n"
                  "Message dropped: msgrcv() - msg_id = " +
                  std::to_string(queueId(MSGQ_EVENTS_KEY)) + ", msgType = 1001, buf->mtype = 7, unexpected type\n");
    event("still relaying");
    EXPECT_EQ(reader_->waitForMessages(2, 10s), "fine\0still relaying\0"s);
}

TEST_F(EventRelay, ReaderGoingAwayAndComingBack)
{
    ChildProcess relay = startRelaying();
    event("one");
    ASSERT_EQ(reader_->waitForMessages(1, 10s), "one\0"s);

    // Without a reader the daemon waits in the open; the messages wait in the queue.
    reader_.reset();
    event("two");
    kpi("three");
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(relay.running());
    reader_ = std::make_unique<FifoReader>(kFifoPath);
    EXPECT_EQ(reader_->waitForMessages(2, 10s), "two\0three\0"s);

    // A reader that stops reading and then goes away in the middle of a write: the write fails, the
    // daemon lives on and relays to the next reader.
    reader_.reset();
    int stalled = open(kFifoPath, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(stalled, 0);
    // One page of buffer: each 1999-character text plus its NUL is 2000 bytes, so two fit in 4096
    // and the third write blocks.
    ASSERT_GT(fcntl(stalled, F_SETPIPE_SZ, 4096), 0);
    const std::string text(1999, 'w');
    for (int i = 0; i < 3; ++i)
        event(text);
    int buffered = 0;
    // Polls for up to 10 s (500 times 20 ms) until both texts are buffered.
    for (int wait = 0; wait < 500 && buffered < 4000; ++wait) {
        std::this_thread::sleep_for(20ms);
        ioctl(stalled, FIONREAD, &buffered);
    }
    ASSERT_EQ(buffered, 4000) << "two texts are buffered, the third write waits";
    std::this_thread::sleep_for(300ms);
    // Closing the only reader while the third write waits makes that write fail with EPIPE.
    close(stalled);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(relay.running()) << readFile(kRelayLog);
    // The log holds only this line, so the daemon survived the failed write without SIGPIPE ending
    // it.
    EXPECT_EQ(readFile(kRelayLog), "Pipe error: write() - " + std::to_string(EPIPE) + "\n");

    reader_ = std::make_unique<FifoReader>(kFifoPath);
    event("after");
    EXPECT_EQ(reader_->waitForMessages(1, 10s), "after\0"s);
}

TEST_F(EventRelay, MissingFifoLosesTheMessageAndRelayingGoesOn)
{
    createGate(MSGQ_EVENTS_SEM_NAME, 1);
    createGate(MSGQ_KPI_SEM_NAME, 1);
    ChildProcess relay = start();
    ASSERT_TRUE(relay.waitStopped(5s));
    relay.resume();
    event("lost");
    // Waits until the message has left the queue, then gives the daemon 200 ms to log the failed
    // open.
    for (int wait = 0; wait < 250 && queuedCount(MSGQ_EVENTS_KEY) != 0; ++wait)
        std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(readFile(kRelayLog),
              "Pipe error: open() - pipename = '/var/run/hasses/SSE_EVENT', _errno = 2 = 'No such file or directory'\n");
    EXPECT_TRUE(relay.running());

    // The FIFO appears only now and the next message reaches it, so a failed open does not stop
    // later sends.
    openFifo();
    event("found");
    EXPECT_EQ(reader_->waitForMessages(1, 10s), "found\0"s);
}

} // namespace
} // namespace ipctest
