/*
 * Reads figures from the text files under /proc, opening them afresh on each call and keeping no
 * state. The counters run from the start of a process or thread, so the cost of an interval is the
 * difference between two calls. A file that cannot be opened or parsed throws nothing here: its
 * part of the result keeps its initial value or adds nothing to a sum.
 */
#include "bench/xmeasure/ProcessFigures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

ProcFigures ReadProc(pid_t Pid) {
    ProcFigures F;
    const std::string Dir = "/proc/" + std::to_string(Pid);
    {
        std::ifstream StatusFile(Dir + "/status");
        std::string Line;
        while (std::getline(StatusFile, Line)) {
            if (Line.rfind("VmHWM:", 0) == 0) {
                // The label is 6 characters long; strtol skips the blanks after it and stops
                // before the unit.
                F.HwmKb = std::strtol(Line.c_str() + 6, nullptr, 10);
            }
        }
    }
    {
        std::ifstream Stat(Dir + "/stat");
        std::string All((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
        // The command name stands in parentheses and may itself hold blanks or a closing
        // parenthesis, so only the last one in the text ends it reliably.
        const std::size_t Close = All.rfind(')');
        if (Close != std::string::npos) {
            // Skips the parenthesis and the blank after it. Field n of the line is then Rest[n -
            // 3], which puts field 14 at index 11.
            std::istringstream Fields(All.substr(Close + 2));
            std::vector<std::string> Rest;
            std::string Field;
            while (Fields >> Field) {
                Rest.push_back(Field);
            }
            // Fields 14 and 15 of the whole line; Rest starts at field 3.
            if (Rest.size() > 12) {
                F.Ticks = std::stol(Rest[11]) + std::stol(Rest[12]);
            }
        }
    }
    {
        double Ns = 0;
        std::error_code Ignored;
        // With an error_code, a process that has gone gives an empty range instead of an
        // exception, and CpuMs becomes 0, not NAN. Threads that have ended are no longer listed,
        // so their time is not in this sum.
        for (const auto& Task : std::filesystem::directory_iterator(Dir + "/task", Ignored)) {
            std::ifstream S(Task.path() / "schedstat");
            double OnCpu = 0;
            if (S >> OnCpu) {
                Ns += OnCpu;
            }
        }
        F.CpuMs = Ns / 1e6;
    }
    return F;
}

// Time the threads of these processes spent runnable but waiting for a CPU (ns).
double RunQueueWaitNs(const std::vector<pid_t>& Pids) {
    double Total = 0;
    for (const pid_t Pid : Pids) {
        std::error_code Ignored;
        for (const auto& Task : std::filesystem::directory_iterator(
                 "/proc/" + std::to_string(Pid) + "/task", Ignored)) {
            std::ifstream S(Task.path() / "schedstat");
            double OnCpu = 0, Waiting = 0;
            // The first number is time on a CPU and has to be read to reach the second, the time
            // spent waiting.
            if (S >> OnCpu >> Waiting) {
                Total += Waiting;
            }
        }
    }
    return Total;
}

// The 1-minute load average: other work on the machine shows up in every figure here.
std::string LoadAverage() {
    std::ifstream In("/proc/loadavg");
    std::string One;
    In >> One;
    return One;
}
