/*
 * Moves the test process into private IPC and mount namespaces before any test runs, and gives
 * tests helpers for the queues, gate semaphores, pid file, FIFO and standard output they inspect.
 * A gtest global environment calls isolate() in its SetUp and keeps the returned text, empty on
 * success, in gIsolationError, which isolated() and isolationError() read. The other helpers use
 * fixed keys, names and paths, so they depend on that isolation having succeeded; resetIpcState()
 * clears them between tests.
 */
#include "isolation.h"

#include "ipclink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/mount.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace ipctest {
namespace {

// Keeps this text until the environment's SetUp runs, so isolated() reports false if asked
// earlier; afterwards it is empty or names the failed step.
std::string gIsolationError = "namespaces not set up yet";

// Reads errno, so it must be called straight after the failing call.
std::string failure(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// Queues live in the IPC namespace; named semaphores in /dev/shm, the pid file in /var/tmp and the
// FIFO under /var/run live in the mount namespace, each on a fresh tmpfs.
std::string isolate()
{
    // Creating namespaces needs CAP_SYS_ADMIN; without it the error text is kept and the tests
    // skip.
    if (unshare(CLONE_NEWIPC | CLONE_NEWNS) != 0)
        return failure("unshare");
    // Makes every mount private, recursively, so the tmpfs mounts below do not propagate into the
    // parent namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure("making mounts private");
    char run[PATH_MAX];
    // Resolves any symlink so the tmpfs covers the directory that /var/run names.
    if (realpath("/var/run", run) == nullptr)
        return failure("resolving /var/run");
    for (const char *dir : {"/dev/shm", "/var/tmp", static_cast<const char *>(run)}) {
        if (mount("tmpfs", dir, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
            return failure(std::string("mounting tmpfs on ") + dir);
    }
    // The fresh /var/run tmpfs is empty, so the FIFO's directory must be made again.
    if (mkdir("/var/run/hasses", 0755) != 0)
        return failure("creating /var/run/hasses");
    return {};
}

class IsolationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { gIsolationError = isolate(); }
};

// Registering at static initialization lets gtest own the environment and run its SetUp before the
// first test.
[[maybe_unused]] auto *const gEnvironment = ::testing::AddGlobalTestEnvironment(new IsolationEnvironment);

} // namespace

bool isolated()
{
    return gIsolationError.empty();
}

const std::string &isolationError()
{
    return gIsolationError;
}

void resetIpcState()
{
    // Without IPC_CREAT an absent queue gives -1 and is skipped; the results of the removals are
    // ignored, since absence is the goal.
    for (key_t key : {MSGQ_EVENTS_KEY, MSGQ_KPI_KEY}) {
        int id = msgget(key, 0);
        if (id >= 0)
            msgctl(id, IPC_RMID, nullptr);
    }
    sem_unlink(MSGQ_EVENTS_SEM_NAME);
    sem_unlink(MSGQ_KPI_SEM_NAME);
    unlink(kPidFile);
    unlink(kFifoPath);
}

int queueId(key_t key)
{
    // Creates the queue if absent, so even queuedCount leaves a queue behind.
    return msgget(key, IPC_CREAT | 0666);
}

int queuedCount(key_t key)
{
    struct msqid_ds status {};
    if (msgctl(queueId(key), IPC_STAT, &status) != 0)
        return -1;
    return static_cast<int>(status.msg_qnum);
}

void sendRaw(key_t key, long type, const std::string &text, size_t size)
{
    // A System V message is a long type followed by the text, and size counts the text only.
    // Shorter text is zero-padded and longer text is cut: size 2000 with "hi" sends 'h', 'i' and
    // 1998 zero bytes.
    std::vector<char> record(sizeof(long) + size, '\0');
    std::memcpy(record.data(), &type, sizeof type);
    std::memcpy(record.data() + sizeof type, text.data(), std::min(text.size(), size));
    // IPC_NOWAIT makes a full queue fail with EAGAIN rather than block the test.
    ASSERT_EQ(msgsnd(queueId(key), record.data(), size, IPC_NOWAIT), 0) << std::strerror(errno);
}

void createGate(const char *name, unsigned value)
{
    // O_EXCL fails if the gate already exists, so resetIpcState must have removed it first.
    sem_t *gate = sem_open(name, O_CREAT | O_EXCL, 0666, value);
    ASSERT_NE(gate, SEM_FAILED) << name << ": " << std::strerror(errno);
    sem_close(gate);
}

void postGate(const char *name)
{
    sem_t *gate = sem_open(name, 0);
    ASSERT_NE(gate, SEM_FAILED) << name << ": " << std::strerror(errno);
    sem_post(gate);
    sem_close(gate);
}

// The old text is kept verbatim and written back by the destructor.
QueueLimit::QueueLimit(int limit) : saved_(readFile("/proc/sys/kernel/msgmni"))
{
    writeFile("/proc/sys/kernel/msgmni", std::to_string(limit));
}

QueueLimit::~QueueLimit()
{
    writeFile("/proc/sys/kernel/msgmni", saved_);
}

CaptureStdout::CaptureStdout() : path_("/var/tmp/stdout.capture")
{
    // Sends buffered stdio output to the old target before descriptor 1 is switched.
    std::fflush(stdout);
    savedFd_ = dup(STDOUT_FILENO);
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // dup2 does not carry close-on-exec to descriptor 1, so programs started meanwhile write into
    // the capture too.
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

CaptureStdout::~CaptureStdout()
{
    std::fflush(stdout);
    dup2(savedFd_, STDOUT_FILENO);
    close(savedFd_);
    unlink(path_.c_str());
}

std::string CaptureStdout::text() const
{
    // Flushes first so output still buffered in stdio is in the file.
    std::fflush(stdout);
    return readFile(path_);
}

std::string readFile(const std::string &path)
{
    // A missing or unreadable file yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace ipctest
