/*
 * Copies a decoded XDR record by encoding it into a buffer sized by xdr_sizeof and decoding that
 * buffer into a second record.
 */
#include "hxRpcCall.h"

#include <vector>

bool hxXdrCopy(xdrproc_t filter, void* from, void* to) {
    unsigned long size = xdr_sizeof(filter, from);
    // xdr_sizeof answers 0 when the filter fails, so `to` is left untouched.
    if (size == 0) return false;
    std::vector<char> buffer(size);
    XDR encode;
    xdrmem_create(&encode, buffer.data(), static_cast<u_int>(size), XDR_ENCODE);
    bool ok = filter(&encode, from, 0) != 0;
    xdr_destroy(&encode);
    if (!ok) return false;
    XDR decode;
    xdrmem_create(&decode, buffer.data(), static_cast<u_int>(size), XDR_DECODE);
    ok = filter(&decode, to, 0) != 0;
    xdr_destroy(&decode);
    return ok;
}
