// Processes that tests and benchmarks start beside themselves: ended with the program even
// when it is killed, and stopped by their pid only.
#pragma once

#include <sys/types.h>

// In a child after fork: it gets SIGTERM when the process that forked it ends.
void dieWithParent();

// SIGTERM, then SIGKILL when it has not ended within 5 s; reaped either way. Nothing for pid <= 0.
void stopChild(pid_t pid);

// rpcbind for the daemons' registrations: started in the foreground as a child of this process
// when none runs, and then stopped with the object; one that runs already is left alone.
class Rpcbind {
public:
    Rpcbind();
    ~Rpcbind() { stopChild(pid_); }
    Rpcbind(const Rpcbind&) = delete;
    Rpcbind& operator=(const Rpcbind&) = delete;
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};
