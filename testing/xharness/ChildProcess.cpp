/*
 * Starts a program with fork and execve and follows it to its end. The constructor prepares the
 * arguments, environment and stderr file, then forks a child that leads its own process group.
 * Running is where the child is reaped and Ended is filled in; State, WaitExit and Stop all go
 * through it, and once Ended is set waitpid is not called again. The destructor stops the group
 * before it closes the stderr file.
 */
#include "xharness/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

// A name with a slash is taken as a path and PATH is not searched.
std::optional<std::string> FindProgram(const std::string& Name) {
    if (Name.find('/') != std::string::npos)
        return access(Name.c_str(), X_OK) == 0 ? std::optional(Name) : std::nullopt;
    const char* Path = std::getenv("PATH");
    const std::string Dirs = Path != nullptr ? Path : "/usr/bin:/bin";
    // min turns "no more colons" into the end of the string. With "/usr/bin:/bin" (13 characters)
    // End is 8, then 13, and Start goes 0, 9, 14, which ends the loop.
    for (std::size_t Start = 0; Start <= Dirs.size();) {
        const auto End = std::min(Dirs.find(':', Start), Dirs.size());
        const std::string Candidate = Dirs.substr(Start, End - Start) + "/" + Name;
        if (access(Candidate.c_str(), X_OK) == 0)
            return Candidate;
        Start = End + 1;
    }
    return std::nullopt;
}

ChildProcess::Env ChildProcess::Environment(const Env& Set, const std::vector<std::string>& Unset) {
    Env Result;
    for (char** E = environ; *E != nullptr; ++E) {
        const std::string Entry = *E;
        const auto Eq = Entry.find('=');
        if (Eq != std::string::npos)
            Result[Entry.substr(0, Eq)] = Entry.substr(Eq + 1);
    }
    for (const auto& Name : Unset)
        Result.erase(Name);
    for (const auto& [Name, Value] : Set)
        Result[Name] = Value;
    return Result;
}

ChildProcess::ChildProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                           const Env& Environment, const std::vector<int>& InheritedFds) {
    StderrFd = memfd_create("stderr", MFD_CLOEXEC);
    if (StderrFd < 0)
        throw std::runtime_error("memfd_create: " + std::string(std::strerror(errno)));

    // Everything the child needs is built before fork: only async-signal-safe calls after it.
    std::vector<std::string> ArgStore{Program};
    ArgStore.insert(ArgStore.end(), Arguments.begin(), Arguments.end());
    // Argv and Envp point into the strings of ArgStore and EnvStore, so each store must be
    // complete before its addresses are taken: a later push_back could move the strings.
    std::vector<char*> Argv;
    for (auto& A : ArgStore)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    std::vector<std::string> EnvStore;
    for (const auto& [Name, Value] : Environment)
        EnvStore.push_back(Name + "=" + Value);
    std::vector<char*> Envp;
    for (auto& E : EnvStore)
        Envp.push_back(E.data());
    Envp.push_back(nullptr);
    const pid_t Parent = getpid();

    StartTime = std::chrono::steady_clock::now();
    Pid_ = fork();
    if (Pid_ < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (Pid_ == 0) {
        // A test that crashes must not leave an X server or the program behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal would never come; a changed
        // parent pid shows that case.
        if (getppid() != Parent)
            _exit(127);
        setpgid(0, 0);
        const int Null = open("/dev/null", O_RDWR);
        dup2(Null, STDIN_FILENO);
        dup2(Null, STDOUT_FILENO);
        // The copy made by dup2 has no close-on-exec flag, so descriptor 2 survives execve while
        // StderrFd itself is closed there.
        dup2(StderrFd, STDERR_FILENO);
        for (const int Fd : InheritedFds)
            fcntl(Fd, F_SETFD, 0);
        execve(Argv[0], Argv.data(), Envp.data());
        // Reached when execve fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // Both sides set the group, so it exists whichever runs first.
    setpgid(Pid_, Pid_);
}

ChildProcess::~ChildProcess() {
    Stop();
    if (StderrFd >= 0)
        close(StderrFd);
}

std::string ChildProcess::Stderr() const {
    std::string Text;
    char Buffer[4096];
    for (off_t At = 0;;) {
        // The child's descriptor shares its file offset with StderrFd, so a plain read would move
        // the place where the child writes next. pread leaves that offset alone.
        const ssize_t N = pread(StderrFd, Buffer, sizeof Buffer, At);
        if (N <= 0)
            return Text;
        Text.append(Buffer, static_cast<std::size_t>(N));
        At += N;
    }
}

std::string ChildProcess::State() {
    if (Running())
        return "running";
    if (!Ended->Signalled)
        return "exited with status " + std::to_string(Ended->Status);
    return std::string("killed by signal ") + strsignal(Ended->Status) +
           (Ended->CoreDumped ? " (core dumped)" : "");
}

bool ChildProcess::Running() {
    if (Ended)
        return false;
    int Status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so this never blocks.
    if (waitpid(Pid_, &Status, WNOHANG) == Pid_) {
        Ended = WIFSIGNALED(Status) ? Exit{true, WTERMSIG(Status), WCOREDUMP(Status) != 0}
                                    : Exit{false, WEXITSTATUS(Status), false};
        return false;
    }
    return true;
}

// Polls every millisecond; even a zero Limit checks once, so a child that has already ended is
// still reported.
std::optional<ChildProcess::Exit> ChildProcess::WaitExit(std::chrono::milliseconds Limit) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= Deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Ended;
}

void ChildProcess::Stop() {
    // kill with pid 0 would signal the caller's own group.
    if (Pid_ <= 0)
        return;
    if (Running()) {
        kill(-Pid_, SIGTERM);
        if (!WaitExit(std::chrono::seconds(3))) {
            kill(-Pid_, SIGKILL);
            WaitExit(std::chrono::seconds(3));
        }
    }
    // Whatever the program left in its group goes too.
    kill(-Pid_, SIGKILL);
}
