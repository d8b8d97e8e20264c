#include "ipclink.h"
#include "print.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#define PIPE_VERSION "pipe_0.0.1"

enum { PRINT_VERSION = 1, PRINT_PARAMS = 2, PRINT_WRITE = 4 };

static int printFlags;
static char pipePath[PIPE_PATH_SIZE];

const char *pipe_GetVersion(void)
{
    return PIPE_VERSION;
}

void pipe_printout(int flags)
{
    printFlags = flags;
}

int pipe_init(void)
{
    if (printFlags & PRINT_VERSION)
        ipclink_print("\n--> [%d] pipe version (3): '%s'\n", (int)getpid(), PIPE_VERSION);
    return 0;
}

int pipe_set_params(const char *path)
{
    if (path == NULL)
        return -1;
    /* A path that does not fit is refused rather than cut: a cut path names another file. */
    size_t length = strnlen(path, PIPE_PATH_SIZE);
    if (length == PIPE_PATH_SIZE) {
        ipclink_print("Pipe error: pipe_set_params() - path longer than %d characters\n", PIPE_PATH_SIZE - 1);
        return -1;
    }
    if (printFlags & PRINT_PARAMS)
        ipclink_print("\n--> pipe parameters: '%s'\n", path);
    memcpy(pipePath, path, length + 1);
    return 0;
}

static void printNotFifo(void)
{
    ipclink_print("Pipe error: open() - pipename = '%s' is not a FIFO\n", pipePath);
}

/* Opens the FIFO for one text, waiting for a reader. Links are not followed and anything but a FIFO
 * is refused: the writer runs as root, and a link or file put in the FIFO's place must not redirect
 * what it writes. */
static int openFifo(void)
{
    struct stat st;
    if (lstat(pipePath, &st) == 0 && !S_ISFIFO(st.st_mode)) {
        printNotFifo();
        return -1;
    }
    int fd = open(pipePath, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        char text[128];
        ipclink_print("Pipe error: open() - pipename = '%s', _errno = %d = '%s'\n", pipePath, err,
                      ipclink_errtext(err, text, sizeof text));
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        printNotFifo();
        close(fd);
        return -1;
    }
    return fd;
}

/* A reader that goes away makes the write fail with EPIPE. The SIGPIPE that comes with it is held back
 * and taken off again, since the library installs no handler and the default action would end the
 * whole process. */
static ssize_t writeWithoutSigpipe(int fd, const void *data, size_t size)
{
    sigset_t pipeSignal;
    sigset_t previousMask;
    sigset_t pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    sigpending(&pending);
    int alreadyPending = sigismember(&pending, SIGPIPE);

    ssize_t res = write(fd, data, size);
    int err = errno;
    if (res < 0 && err == EPIPE && !alreadyPending) {
        const struct timespec noWait = {0, 0};
        while (sigtimedwait(&pipeSignal, NULL, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, NULL);
    errno = err;
    return res;
}

int pipe_send(const char *text)
{
    if (text == NULL)
        return -1;
    int fd = openFifo();
    if (fd < 0)
        return -1;
    ssize_t res = writeWithoutSigpipe(fd, text, strlen(text) + 1);
    if (res < 0) {
        ipclink_print("Pipe error: write() - %d\n", errno);
        close(fd);
        return -1;
    }
    if (printFlags & PRINT_WRITE)
        ipclink_print("--> MESSAGE WROTE - pipename = '%s'\ns = '%s'\nres = %d\n", pipePath, text, (int)res);
    if (close(fd) != 0) {
        ipclink_print("Pipe error: close() - %d\n", errno);
        return -1;
    }
    return 0;
}
