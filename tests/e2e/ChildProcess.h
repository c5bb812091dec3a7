#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started by the tests, the way a shell would start it: its own environment,
// its standard error captured, killed with the test process if that one dies first.
class ChildProcess {
public:
    struct Exit {
        bool Signalled = false;
        int Status = 0; // exit status, or the signal number when Signalled
        bool CoreDumped = false;
    };

    // Variables in Unset are removed from the inherited environment, then Set is applied.
    static std::map<std::string, std::string>
    Environment(const std::map<std::string, std::string>& Set,
                const std::vector<std::string>& Unset);

    ChildProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                 const std::map<std::string, std::string>& Env,
                 const std::vector<int>& InheritedFds = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return Pid_; }
    bool Running();
    // Bounded wait for the process to end by itself.
    std::optional<Exit> WaitExit(std::chrono::milliseconds Limit);
    // SIGTERM, then SIGKILL if it lingers; always reaps.
    void Stop();
    // "running", or how it ended, for failure messages.
    std::string State();
    // Everything written to standard error so far.
    const std::string& Stderr();

private:
    void Drain();
    pid_t Pid_ = -1;
    int StderrFd = -1;
    std::string StderrText;
    std::optional<Exit> Ended;
};
