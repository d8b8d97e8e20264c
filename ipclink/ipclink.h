/*
 * libipclink: event and KPI messages over two System V message queues, read by one receive thread
 * while the daemons' gate semaphores are open, and a writer of texts into a named pipe.
 *
 * Diagnostics go to standard output. The library's state is process-wide and has no lock: set the
 * callback, print flags and pipe path before the receive thread starts.
 */
#ifndef IPCLINK_H
#define IPCLINK_H

#include <semaphore.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MSGQ_TEXT_SIZE 2000

#define MSGQ_EVENTS_KEY 0x1A1001
#define MSGQ_KPI_KEY 0x1A1002
#define MSGQ_EVENTS_TYPE 1001L
#define MSGQ_KPI_TYPE 1002L

#define MSGQ_EVENTS_SEM_NAME "hassesEventsSem"
#define MSGQ_KPI_SEM_NAME "hassesKpiSem"

#define PIPE_PATH_SIZE 200

/* One queue message; always sent and received with the whole 2000-byte text. */
typedef struct msgbuf_ {
    long mtype;
    char mtext[MSGQ_TEXT_SIZE];
} msgbuf_;

typedef int (*msgq_callback_type1)(const char *text);
typedef int (*msgq_callback_type2)(int mtype, const char *text);
typedef int (*msgq_callback_type3)(msgbuf_ msg);

/* Queue half */
const char *msgq_GetVersion(void);
void msgq_printout(int flags);
int msgq_send(int msgId, msgbuf_ *buf);
int msgq_receive(int msgId, msgbuf_ *buf, long msgType);
int msgq_registerCallbackFunction_type1(msgq_callback_type1 cb);
int msgq_registerCallbackFunction_type2(msgq_callback_type2 cb);
int msgq_registerCallbackFunction_type3(msgq_callback_type3 cb);
int msgq_createThread(void);
void msgq_stopThread(void);
int msgq_semaf_events_init(void);
int msgq_semaf_kpi_init(void);
int msgq_semaf_events_checkHassesSem(void);
int msgq_semaf_kpi_checkHassesSem(void);

extern sem_t *events_sem;
extern sem_t *kpi_sem;
extern msgq_callback_type1 cbFunction_type1;
extern msgq_callback_type2 cbFunction_type2;
extern msgq_callback_type3 cbFunction_type3;
/* Read and written by the library with atomic accesses; use msgq_stopThread to set it. */
extern int iExitThread;

/* Steps of the receive side, exported but not meant for callers. */
int msgq_init(void);
int msgq_create(void);
int msgq_init_rcv(void);
int msgq_getNumberOfMsg(int msgId, int *count);
void *msgq_Proc(void *arg);
int msgq_receiveMsgLoop(void);
int msgq_callFunction(msgbuf_ msg);

/* Pipe half */
const char *pipe_GetVersion(void);
void pipe_printout(int flags);
int pipe_init(void);
int pipe_set_params(const char *path);
int pipe_send(const char *text);

#ifdef __cplusplus
}
#endif

#endif
