#ifndef IPCLINK_PRINT_H
#define IPCLINK_PRINT_H

#include <stddef.h>

/* Prints a diagnostic to standard output and flushes it, so that a daemon's log written to a file or
 * pipe is current when something reads it. */
__attribute__((visibility("hidden"), format(printf, 1, 2)))
void ipclink_print(const char *format, ...);

/* The text of an error number, thread-safe (the receive thread prints while other threads may). */
__attribute__((visibility("hidden")))
const char *ipclink_errtext(int err, char *buf, size_t size);

#endif
