/*
 * Writes diagnostics to standard output, flushed at once, and turns error numbers into text
 * through the GNU strerror_r, which returns a pointer.
 */
#define _GNU_SOURCE
#include "print.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

void ipclink_print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    fflush(stdout);
}

const char *ipclink_errtext(int err, char *buf, size_t size)
{
    return strerror_r(err, buf, size);
}
