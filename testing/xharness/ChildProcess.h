#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Where an executable lives on PATH; nothing when it is not installed.
std::optional<std::string> FindProgram(const std::string& Name);

// A program started the way a shell would start it: any command line, its own environment,
// standard output discarded, standard error kept in memory. It runs in a process group of its
// own, so helpers it starts (a Wine server, say) go with it, and it is killed with the process
// that started it if that one dies first.
class ChildProcess {
public:
    struct Exit {
        bool Signalled = false;
        int Status = 0; // exit status, or the signal number when Signalled
        bool CoreDumped = false;
    };
    using Env = std::map<std::string, std::string>;

    // The inherited environment, with the variables in Unset removed and then Set applied.
    static Env Environment(const Env& Set, const std::vector<std::string>& Unset = {});

    // Program is a path; Arguments follow it. InheritedFds stay open in the child.
    ChildProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                 const Env& Environment, const std::vector<int>& InheritedFds = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return Pid_; }
    // Taken just before the fork.
    std::chrono::steady_clock::time_point Started() const { return StartTime; }
    bool Running();
    // Bounded wait for the process to end by itself.
    std::optional<Exit> WaitExit(std::chrono::milliseconds Limit);
    // SIGTERM to the group, then SIGKILL if it lingers; always reaps.
    void Stop();
    // "running", or how it ended, for failure messages.
    std::string State();
    // Everything written to standard error so far. It goes to a file in memory rather than a
    // pipe, so a chatty program never blocks on a reader and nothing holds the caller's pipes.
    std::string Stderr() const;

private:
    pid_t Pid_ = -1;
    int StderrFd = -1;
    std::chrono::steady_clock::time_point StartTime;
    std::optional<Exit> Ended;
};
