/*
 * Runtime shared by the generated client stubs, XDR filters and server dispatch.
 *
 * Every client stub, in this order: releases what its previous call decoded into its
 * static result and zeroes it (yrpc_begin), returns null at once for an empty handle,
 * optionally sets its own time-out on the handle (yrpc_set_timeout), then calls through
 * yrpc_call, which sends nothing when the arguments do not encode and marks the handle as
 * failed when the transport failed, so that its owner makes a new one on next use.
 */
#ifndef YANGSRV_YRPC_H
#define YANGSRV_YRPC_H

#include <rpc/rpc.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A character as one 4-byte unit holding 0..255, whatever the signedness of char. */
bool_t yrpc_xdr_char(XDR *xdrs, char *cp);
/* long and unsigned long: 4 bytes on the wire; a value that does not fit does not encode. */
bool_t yrpc_xdr_long(XDR *xdrs, long *lp);
bool_t yrpc_xdr_u_long(XDR *xdrs, unsigned long *lp);

/* Client side. */
int yrpc_begin(CLIENT *clnt, xdrproc_t result_filter, char *result, size_t size);
int yrpc_set_timeout(CLIENT *clnt, long seconds);
enum clnt_stat yrpc_call(CLIENT *clnt, rpcproc_t proc, xdrproc_t xargs, caddr_t argsp,
                         xdrproc_t xres, caddr_t resp, struct timeval timeout);
/* Status of the calling thread's last yrpc_call (RPC_SUCCESS, RPC_CANTENCODEARGS, ...). */
enum clnt_stat yrpc_last_status(void);
/* True when a call on the handle failed in transport; the handle must be made again. */
int yrpc_handle_failed(CLIENT *clnt);
void yrpc_forget_handle(CLIENT *clnt);

/* Server side (stand-in daemons). */
typedef char *(*yrpc_local_proc)(char *, struct svc_req *);
char *yrpc_svc_invoke(struct svc_req *rqstp, SVCXPRT *transp, xdrproc_t xargs, char *argument,
                      xdrproc_t xres, yrpc_local_proc local);
void *yrpc_svc_default(xdrproc_t xres, char *result, size_t size);

#ifdef __cplusplus
}
#endif

#endif
