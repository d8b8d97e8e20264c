#include "yrpc.h"

bool_t yrpc_xdr_char(XDR *xdrs, char *cp)
{
	int i;

	switch (xdrs->x_op) {
	case XDR_ENCODE:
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
	return FALSE;
}
