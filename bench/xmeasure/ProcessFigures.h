#pragma once

// What the kernel says of a process: its peak memory and CPU time, the time its threads
// waited for a CPU, and the machine's load.

#include <cmath>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProcFigures {
    long HwmKb = -1;
    long Ticks = -1;    // utime + stime, all threads
    double CpuMs = NAN; // time on a CPU from the scheduler, all threads
};

ProcFigures ReadProc(pid_t Pid);

// Time the threads of these processes spent runnable but waiting for a CPU (ns).
double RunQueueWaitNs(const std::vector<pid_t>& Pids);

// The 1-minute load average: other work on the machine shows up in every figure here.
std::string LoadAverage();
