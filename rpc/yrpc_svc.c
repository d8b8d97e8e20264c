#include <string.h>

#include "yrpc.h"

/* Large enough for the biggest fixed record of any program; lives in .bss. */
static char zero_stream[4 << 20];

void *yrpc_svc_default(xdrproc_t xres, char *result, size_t size)
{
	XDR xdrs;

	xdr_free(xres, result);
	memset(result, 0, size);
	/* Decoding zeros gives empty (not absent) texts and arrays, so the record encodes. */
	xdrmem_create(&xdrs, zero_stream, sizeof(zero_stream), XDR_DECODE);
	if (!xres(&xdrs, result)) {
		xdr_free(xres, result);
		memset(result, 0, size);
	}
	xdr_destroy(&xdrs);
	return result;
}
