/*
 * XDR filters that put a char, long or unsigned long on the wire as one 4-byte unit. Encoding
 * refuses a value that does not fit in 32 bits, and decoding a char refuses anything outside
 * -128..255. Freeing does nothing, since none of these allocate.
 */
#include <stdint.h>

#include "yrpc.h"

bool_t yrpc_xdr_char(XDR *xdrs, char *cp)
{
	int i;

	switch (xdrs->x_op) {
	case XDR_ENCODE:
		/* Going through unsigned char sends 0..255 whatever the signedness of char. */
		i = (unsigned char)*cp;
		return xdr_int(xdrs, &i);
	case XDR_DECODE:
		if (!xdr_int(xdrs, &i))
			return FALSE;
		/* Senders with a signed char give -128..-1 for the upper half. */
		if (i < -128 || i > 255)
			return FALSE;
		*cp = (char)i;
		return TRUE;
	case XDR_FREE:
		return TRUE;
	}
	/* Any other operation is refused. */
	return FALSE;
}

bool_t yrpc_xdr_long(XDR *xdrs, long *lp)
{
	int32_t v;

	switch (xdrs->x_op) {
	case XDR_ENCODE:
		if (*lp < INT32_MIN || *lp > INT32_MAX)
			return FALSE;
		v = (int32_t)*lp;
		return xdr_int32_t(xdrs, &v);
	case XDR_DECODE:
		if (!xdr_int32_t(xdrs, &v))
			return FALSE;
		*lp = v;
		return TRUE;
	case XDR_FREE:
		return TRUE;
	}
	return FALSE;
}

bool_t yrpc_xdr_u_long(XDR *xdrs, unsigned long *lp)
{
	uint32_t v;

	switch (xdrs->x_op) {
	case XDR_ENCODE:
		if (*lp > UINT32_MAX)
			return FALSE;
		v = (uint32_t)*lp;
		return xdr_uint32_t(xdrs, &v);
	case XDR_DECODE:
		if (!xdr_uint32_t(xdrs, &v))
			return FALSE;
		*lp = v;
		return TRUE;
	case XDR_FREE:
		return TRUE;
	}
	return FALSE;
}
