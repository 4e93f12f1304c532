#pragma once
// A process id that no running process has: a child's, once it has ended.
// Files and folders named after a process that is gone are its leftovers.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline pid_t endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}
