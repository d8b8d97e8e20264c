#include "ipclink.h"
#include "print.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/msg.h>
#include <sys/types.h>
#include <unistd.h>

#define MSGQ_VERSION "msgq_0.0.1"

enum { PRINT_VERSION = 1, PRINT_RECEIVED = 2, PRINT_SENT = 4 };

_Static_assert(sizeof(msgbuf_) == sizeof(long) + MSGQ_TEXT_SIZE, "a queue record is its type and 2000 text bytes");

sem_t *events_sem;
sem_t *kpi_sem;
msgq_callback_type1 cbFunction_type1;
msgq_callback_type2 cbFunction_type2;
msgq_callback_type3 cbFunction_type3;
int iExitThread;

static int queuesOpen;
static int eventsQueueId;
static int kpiQueueId;
static int callbackKind;
static int printFlags;

const char *msgq_GetVersion(void)
{
    return MSGQ_VERSION;
}

void msgq_printout(int flags)
{
    printFlags = flags;
}

int msgq_create(void)
{
    int events = msgget(MSGQ_EVENTS_KEY, IPC_CREAT | 0666);
    if (events < 0)
        return -1;
    int kpi = msgget(MSGQ_KPI_KEY, IPC_CREAT | 0666);
    if (kpi < 0)
        return -1;
    eventsQueueId = events;
    kpiQueueId = kpi;
    return 0;
}

int msgq_init(void)
{
    if (queuesOpen)
        return 0;
    if (msgq_create() != 0)
        return -1;
    queuesOpen = 1;
    return 0;
}

static void printReceiveError(int msgId, long msgType, int err)
{
    char text[128];
    ipclink_print("Message received: msgrcv() - msg_id = %d, msgType = %ld, errNo = %d = '%s'\n", msgId, msgType,
                  err, ipclink_errtext(err, text, sizeof text));
}

static void traceReceived(int line, int msgId, const msgbuf_ *buf, ssize_t res)
{
    if (printFlags & PRINT_RECEIVED)
        ipclink_print("--> %s:%d - %s() - MESSAGE RECEIVED - msg_id = %d, buf->mtype = %ld, buf->mtext = '%.*s', "
                      "res = %d\n",
                      __FILE_NAME__, line, "msgq_receive", msgId, buf->mtype, MSGQ_TEXT_SIZE, buf->mtext, (int)res);
}

int msgq_send(int msgId, msgbuf_ *buf)
{
    if (buf == NULL)
        return -1;
    if (msgq_init() != 0)
        return -1;
    int res = msgsnd(msgId, buf, MSGQ_TEXT_SIZE, 0);
    int err = errno;
    if (printFlags & PRINT_SENT)
        ipclink_print("--> %s:%d - %s() - MESSAGE SENT - msg_id = %d, buf.mtype = %ld, buf.mtext = '%.*s', res = %d\n",
                      __FILE_NAME__, __LINE__, __func__, msgId, buf->mtype, MSGQ_TEXT_SIZE, buf->mtext, res);
    if (res != 0) {
        char text[128];
        ipclink_print("Message sent: msgsnd() - msg_id = %d, buf.mtype = %ld, errNo = %d = '%s'\n", msgId,
                      buf->mtype, err, ipclink_errtext(err, text, sizeof text));
        return -1;
    }
    return 0;
}

int msgq_receive(int msgId, msgbuf_ *buf, long msgType)
{
    if (buf == NULL)
        return -1;
    ssize_t res = msgrcv(msgId, buf, MSGQ_TEXT_SIZE, msgType, 0);
    if (res < 0) {
        printReceiveError(msgId, msgType, errno);
        return -1;
    }
    traceReceived(__LINE__, msgId, buf, res);
    return 0;
}

/* The receive loop's own receive: it never waits, since the loop only polls. A message that does not
 * belong in the queue (another type, or a text longer than the record) is taken off and dropped: left
 * there, it would keep the queue's count above 0 and the loop would poll it without pause for ever. */
static int receiveQueued(int msgId, msgbuf_ *rec, long msgType)
{
    struct {
        long mtype;
        char mtext[MSGQ_TEXT_SIZE + 1]; /* the extra byte tells an oversized message from a full one */
    } raw;
    ssize_t res = msgrcv(msgId, &raw, sizeof raw.mtext, msgType, IPC_NOWAIT | MSG_NOERROR);
    if (res < 0 && errno == ENOMSG)
        res = msgrcv(msgId, &raw, sizeof raw.mtext, 0, IPC_NOWAIT | MSG_NOERROR);
    if (res < 0) {
        if (errno != ENOMSG)
            printReceiveError(msgId, msgType, errno);
        return -1;
    }
    if (raw.mtype != msgType || res > MSGQ_TEXT_SIZE) {
        ipclink_print("Message dropped: msgrcv() - msg_id = %d, msgType = %ld, buf->mtype = %ld, %s\n", msgId,
                      msgType, raw.mtype, raw.mtype != msgType ? "unexpected type" : "text longer than 2000 bytes");
        return -1;
    }
    rec->mtype = raw.mtype;
    memcpy(rec->mtext, raw.mtext, (size_t)res);
    memset(rec->mtext + res, 0, MSGQ_TEXT_SIZE - (size_t)res);
    traceReceived(__LINE__, msgId, rec, res);
    return 0;
}

int msgq_registerCallbackFunction_type1(msgq_callback_type1 cb)
{
    cbFunction_type1 = cb;
    callbackKind = 1;
    return 0;
}

int msgq_registerCallbackFunction_type2(msgq_callback_type2 cb)
{
    cbFunction_type2 = cb;
    callbackKind = 2;
    return 0;
}

int msgq_registerCallbackFunction_type3(msgq_callback_type3 cb)
{
    cbFunction_type3 = cb;
    callbackKind = 3;
    return 0;
}

int msgq_callFunction(msgbuf_ msg)
{
    /* A text that fills its field without a NUL is handed on with one after it, so that no callback
     * reads past the record. */
    char bounded[MSGQ_TEXT_SIZE + 1];
    const char *text = msg.mtext;
    if (memchr(msg.mtext, '\0', sizeof msg.mtext) == NULL) {
        memcpy(bounded, msg.mtext, sizeof msg.mtext);
        bounded[MSGQ_TEXT_SIZE] = '\0';
        text = bounded;
    }
    switch (callbackKind) {
    case 1:
        return cbFunction_type1 != NULL ? cbFunction_type1(text) : -1;
    case 2:
        return cbFunction_type2 != NULL ? cbFunction_type2((int)msg.mtype, text) : -1;
    case 3:
        return cbFunction_type3 != NULL ? cbFunction_type3(msg) : -1;
    default:
        return -1;
    }
}

/* Gates are created by the daemons; a missing one yields no handle and reads as closed. The previous
 * handle is let go first, so that reopening every few seconds does not pile up mappings. */
static sem_t *openGate(sem_t *previous, const char *name)
{
    if (previous != NULL)
        sem_close(previous);
    sem_t *gate = sem_open(name, 0);
    return gate == SEM_FAILED ? NULL : gate;
}

static int gateState(sem_t *gate)
{
    if (gate == NULL)
        return -1;
    int value = 0;
    if (sem_getvalue(gate, &value) != 0)
        return 0;
    return value != 0 ? 1 : 0;
}

int msgq_semaf_events_init(void)
{
    events_sem = openGate(events_sem, MSGQ_EVENTS_SEM_NAME);
    return 0;
}

int msgq_semaf_kpi_init(void)
{
    kpi_sem = openGate(kpi_sem, MSGQ_KPI_SEM_NAME);
    return 0;
}

int msgq_semaf_events_checkHassesSem(void)
{
    return gateState(events_sem);
}

int msgq_semaf_kpi_checkHassesSem(void)
{
    return gateState(kpi_sem);
}

int msgq_getNumberOfMsg(int msgId, int *count)
{
    struct msqid_ds status;
    if (count == NULL || msgctl(msgId, IPC_STAT, &status) != 0)
        return -1;
    *count = (int)status.msg_qnum;
    return 0;
}

/* One queue's share of a pass. The wait on a closed gate is taken only while the other queue has
 * nothing counted, so that a closed gate does not hold up a busy other queue. */
static void pollQueue(int (*checkGate)(void), int (*reopenGate)(void), int msgId, long msgType, int *count,
                      int otherCount, msgbuf_ *rec)
{
    if (checkGate() == 1) {
        if (msgq_getNumberOfMsg(msgId, count) == 0 && *count != 0 && receiveQueued(msgId, rec, msgType) == 0)
            msgq_callFunction(*rec);
    } else if (otherCount == 0) {
        sleep(5);
        reopenGate();
    }
}

int msgq_receiveMsgLoop(void)
{
    msgbuf_ rec;
    int eventsCount = 0;
    int kpiCount = 0;

    __atomic_store_n(&iExitThread, 0, __ATOMIC_SEQ_CST);
    msgq_semaf_events_init();
    msgq_semaf_kpi_init();
    while (__atomic_load_n(&iExitThread, __ATOMIC_SEQ_CST) == 0) {
        pollQueue(msgq_semaf_events_checkHassesSem, msgq_semaf_events_init, eventsQueueId, MSGQ_EVENTS_TYPE,
                  &eventsCount, kpiCount, &rec);
        pollQueue(msgq_semaf_kpi_checkHassesSem, msgq_semaf_kpi_init, kpiQueueId, MSGQ_KPI_TYPE, &kpiCount,
                  eventsCount, &rec);
        if (eventsCount == 0 && kpiCount == 0)
            sleep(1);
        usleep(1);
    }
    /* The next start opens the queues again. */
    queuesOpen = 0;
    return 0;
}

void *msgq_Proc(void *arg)
{
    (void)arg;
    msgq_receiveMsgLoop();
    return NULL;
}

int msgq_init_rcv(void)
{
    if (callbackKind <= 0) {
        ipclink_print("Error: No callback function is specified!\n");
        return -1;
    }
    /* The whole process waits here until whoever supervises it sends SIGCONT. */
    kill(getpid(), SIGSTOP);
    return 0;
}

int msgq_createThread(void)
{
    if (printFlags & PRINT_VERSION)
        ipclink_print("\n--> [%d] msgq version (3): '%s'\n", (int)getpid(), MSGQ_VERSION);
    if (msgq_init() != 0)
        return -1;
    if (msgq_init_rcv() != 0)
        return -1;
    pthread_t thread;
    int err = pthread_create(&thread, NULL, msgq_Proc, NULL);
    if (err != 0)
        return err;
    pthread_join(thread, NULL);
    return 0;
}

void msgq_stopThread(void)
{
    __atomic_store_n(&iExitThread, 1, __ATOMIC_SEQ_CST);
}
