/*
 * Starts a program with its standard error on a pipe and follows it until it is reaped. The
 * constructor forks and execs; from then on the parent polls. Running asks waitpid without
 * blocking and keeps the result in Ended, while Drain moves what the pipe holds into StderrText.
 * WaitExit alternates the two, so a child that writes a lot does not block on a full pipe while it
 * is awaited.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

std::map<std::string, std::string>
ChildProcess::Environment(const std::map<std::string, std::string>& Set,
                          const std::vector<std::string>& Unset) {
    std::map<std::string, std::string> Env;
    for (char** E = environ; *E != nullptr; ++E) {
        const std::string Entry = *E;
        const auto Eq = Entry.find('=');
        // Only the first '=' splits: A=b=c gives the name A and the value b=c.
        if (Eq != std::string::npos)
            Env[Entry.substr(0, Eq)] = Entry.substr(Eq + 1);
    }
    for (const auto& Name : Unset)
        Env.erase(Name);
    for (const auto& [Name, Value] : Set)
        Env[Name] = Value;
    return Env;
}

ChildProcess::ChildProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                           const std::map<std::string, std::string>& Env,
                           const std::vector<int>& InheritedFds) {
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));

    // Everything the child needs is built before fork: only async-signal-safe calls after it.
    std::vector<std::string> ArgStore{Program};
    ArgStore.insert(ArgStore.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> Argv;
    // These pointers lead into ArgStore's strings, so ArgStore must not change between here and
    // execve.
    for (auto& A : ArgStore)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    std::vector<std::string> EnvStore;
    for (const auto& [Name, Value] : Env)
        EnvStore.push_back(Name + "=" + Value);
    std::vector<char*> Envp;
    for (auto& E : EnvStore)
        Envp.push_back(E.data());
    Envp.push_back(nullptr);
    const pid_t Parent = getpid();

    Pid_ = fork();
    if (Pid_ < 0)
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (Pid_ == 0) {
        // A test that crashes must not leave an X server or the program behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal works only from prctl on. A parent that died before it would never
        // trigger the signal, so the child checks for a new parent and leaves by itself.
        if (getppid() != Parent)
            _exit(127);
        const int Null = open("/dev/null", O_RDWR);
        dup2(Null, STDIN_FILENO);
        dup2(Null, STDOUT_FILENO);
        dup2(Pipe[1], STDERR_FILENO);
        // Without close-on-exec these descriptors stay open across execve under the same numbers,
        // so an argument can name them.
        for (const int Fd : InheritedFds)
            fcntl(Fd, F_SETFD, 0);
        execve(Argv[0], Argv.data(), Envp.data());
        // Reached only when execve fails: the caller then sees an ordinary exit with status 127,
        // not an exception.
        _exit(127);
    }
    // As long as the parent held a write end too, read would never report the end of the file.
    close(Pipe[1]);
    StderrFd = Pipe[0];
    // Drain reads until nothing is left, so it must not block on a pipe that is empty but still
    // open.
    fcntl(StderrFd, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    Stop();
    if (StderrFd >= 0)
        close(StderrFd);
}

void ChildProcess::Drain() {
    if (StderrFd < 0)
        return;
    char Buffer[4096];
    for (;;) {
        const ssize_t N = read(StderrFd, Buffer, sizeof Buffer);
        if (N > 0) {
            StderrText.append(Buffer, static_cast<std::size_t>(N));
            continue;
        }
        // Zero means that no write end is open any more. The -1 makes later calls return at once
        // and keeps the destructor from closing the descriptor again.
        if (N == 0) {
            close(StderrFd);
            StderrFd = -1;
        }
        return;
    }
}

const std::string& ChildProcess::Stderr() {
    Drain();
    return StderrText;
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
    // Once reaped, the pid may go to another process, so neither waitpid nor Stop's kill may use
    // it again.
    if (Ended)
        return false;
    int Status = 0;
    if (waitpid(Pid_, &Status, WNOHANG) == Pid_) {
        Ended = WIFSIGNALED(Status) ? Exit{true, WTERMSIG(Status), WCOREDUMP(Status) != 0}
                                    : Exit{false, WEXITSTATUS(Status), false};
        return false;
    }
    return true;
}

std::optional<ChildProcess::Exit> ChildProcess::WaitExit(std::chrono::milliseconds Limit) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (Running()) {
        Drain();
        if (std::chrono::steady_clock::now() >= Deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Catches what the child wrote between the last Drain and its end.
    Drain();
    return Ended;
}

void ChildProcess::Stop() {
    if (Pid_ <= 0 || !Running())
        return;
    kill(Pid_, SIGTERM);
    if (!WaitExit(std::chrono::seconds(3))) {
        kill(Pid_, SIGKILL);
        WaitExit(std::chrono::seconds(3));
    }
}
