// Encoding and decoding records with their XDR filters, for golden-byte tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include <rpc/rpc.h>

// The record's bytes, or "<does not encode>".
template <class T>
std::string encode(xdrproc_t filter, T& value) {
    std::string bytes(xdr_sizeof(filter, &value) + 4, '\0');
    XDR xdrs;
    xdrmem_create(&xdrs, bytes.data(), static_cast<u_int>(bytes.size()), XDR_ENCODE);
    bool ok = filter(&xdrs, &value);
    bytes.resize(ok ? xdr_getpos(&xdrs) : 0);
    xdr_destroy(&xdrs);
    return ok ? bytes : std::string("<does not encode>");
}

// Decodes into value (which the caller releases with xdr_free when it holds texts or arrays).
template <class T>
bool decode(xdrproc_t filter, const std::string& bytes, T& value) {
    XDR xdrs;
    xdrmem_create(&xdrs, const_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_DECODE);
    bool ok = filter(&xdrs, &value);
    xdr_destroy(&xdrs);
    return ok;
}

// Upper-case hexadecimal of the bytes.
inline std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// 4-byte big-endian words.
inline std::string words(std::initializer_list<uint32_t> values) {
    std::string out;
    for (uint32_t w : values) {
        out += static_cast<char>(w >> 24);
        out += static_cast<char>(w >> 16);
        out += static_cast<char>(w >> 8);
        out += static_cast<char>(w);
    }
    return out;
}

// Bytes a record takes on the wire, from a zeroed record (texts and arrays empty).
template <class T>
unsigned wireSize(xdrproc_t filter) {
    auto value = std::make_unique<T>();
    return xdr_sizeof(filter, value.get());
}

// A row of a record-size table: SIZE_OF(rpcSomeRecord, 408).
struct Size {
    const char* record;
    unsigned (*size)();
    unsigned bytes;
};
#define SIZE_OF(T, n) Size{#T, [] { return wireSize<T>((xdrproc_t)xdr_##T); }, n}
