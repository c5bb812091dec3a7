/*
 * Runs Orca and its own speech-dispatcher in a private home, and turns Orca's growing debug log
 * into a list of utterances. The constructor writes the settings, then starts the dispatcher and
 * Orca in that order, waiting for each to be ready. Said reads what the log has gained since the
 * last call, and WaitUntil and Quoted both go through it. Utterances are only ever appended, so a
 * caller can keep the list's size as a mark and later ask for what was said from there on.
 */
#include "OrcaSession.h"

#include "OrcaLog.h"
#include "xharness/Poll.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

// Throws if a program is missing or does not get ready. The destructor's body does not run then,
// but the members already made are destroyed in reverse order: Orca, the dispatcher, then the
// directory.
OrcaSession::OrcaSession(const std::string& Display, const std::string& BusAddress) {
    const auto Orca = FindProgram("orca");
    const auto Dispatcher = FindProgram("speech-dispatcher");
    if (!Orca || !Dispatcher)
        throw std::runtime_error("orca or speech-dispatcher is not installed");
    Home = std::make_unique<PrivateDirectory>();
    const std::filesystem::path Root(Home->Path);
    // The directories come before the settings files because an ofstream creates no directory. The
    // runtime directory must be open to its owner alone, as the XDG rules ask.
    for (const char* Dir : {"home", "config/speech-dispatcher", "data/orca", "cache", "run", "log"})
        std::filesystem::create_directories(Root / Dir);
    ::chmod((Root / "run").c_str(), 0700);
    for (const TOrcaFile& File : OrcaSetUp(Root.string()))
        std::ofstream((Root / File.Path).string()) << File.Text;
    LogPath = (Root / "orca.log").string();

    const ChildProcess::Env Env =
        ChildProcess::Environment({{"DISPLAY", Display},
                                   {"DBUS_SESSION_BUS_ADDRESS", BusAddress},
                                   {"HOME", (Root / "home").string()},
                                   {"XDG_CONFIG_HOME", (Root / "config").string()},
                                   {"XDG_DATA_HOME", (Root / "data").string()},
                                   {"XDG_CACHE_HOME", (Root / "cache").string()},
                                   {"XDG_RUNTIME_DIR", (Root / "run").string()},
                                   {"LANG", "C.UTF-8"}},
                                  {"WAYLAND_DISPLAY", "SPEECHD_ADDRESS", "LANGUAGE", "LC_ALL"});
    // Started here, in the foreground, rather than by Orca: it goes with this object.
    Speech = std::make_unique<ChildProcess>(
        *Dispatcher, std::vector<std::string>{"--run-single", "--timeout", "0"}, Env);
    // The socket's appearance shows that the dispatcher is ready. The poll also ends if the
    // process dies, so that a failed start is reported at once, and Running is therefore tested
    // again afterwards.
    const std::filesystem::path Socket = Root / "run/speech-dispatcher/speechd.sock";
    if (!PollUntil([&] { return std::filesystem::exists(Socket) || !Speech->Running(); }, 60s,
                   50ms) ||
        !Speech->Running())
        throw std::runtime_error("speech-dispatcher did not start (" + Speech->State() +
                                 "): " + Speech->Stderr());
    Reader = std::make_unique<ChildProcess>(*Orca,
                                            std::vector<std::string>{"--debug-file", LogPath}, Env);
    if (!WaitUntil(
            0,
            [&](const std::vector<std::string>& Lines) {
                for (const std::string& Line : Lines)
                    if (Line == "Screen reader on.")
                        return true;
                // Ends the wait early when Orca has quit. A true result alone does not mean that
                // it is on, hence the second test of Running below.
                return !Reader->Running();
            },
            120s) ||
        !Reader->Running())
        throw std::runtime_error("Orca did not say it is on (" + Reader->State() + "); it said:\n" +
                                 Quoted(0) + Reader->Stderr());
}

// Orca goes first, as it speaks through the dispatcher.
OrcaSession::~OrcaSession() {
    if (Reader)
        Reader->Stop();
    if (Speech)
        Speech->Stop();
}

// Returns a reference to the member list, which grows at later calls. While the log cannot be
// opened, the list stays as it was.
const std::vector<std::string>& OrcaSession::Said() {
    std::ifstream In(LogPath, std::ios::binary);
    if (In) {
        In.seekg(static_cast<std::streamoff>(LogRead));
        std::ostringstream More;
        More << In.rdbuf();
        const std::string Text = More.str();
        LogRead += Text.size();
        // A read may stop in the middle of an entry, so the text is added to what earlier calls
        // left over before utterances are taken from it.
        Unparsed += Text;
        for (std::string& Utterance : TakeUtterances(Unparsed))
            Utterances.push_back(std::move(Utterance));
    }
    return Utterances;
}

bool OrcaSession::WaitUntil(std::size_t From,
                            const std::function<bool(const std::vector<std::string>&)>& Check,
                            std::chrono::milliseconds Limit) {
    return PollUntil(
        [&] {
            // Check sees only the utterances from From on: with From 3 and five said, the last
            // two. A From past the end gives an empty list.
            const std::vector<std::string>& All = Said();
            const std::vector<std::string> Since(
                All.begin() + static_cast<std::ptrdiff_t>(std::min(From, All.size())), All.end());
            return Check(Since);
        },
        Limit, 50ms);
}

// Reads the log again first, so the message may also hold utterances that came after a wait had
// given up.
std::string OrcaSession::Quoted(std::size_t From) {
    std::string Out;
    const std::vector<std::string>& All = Said();
    for (std::size_t I = From; I < All.size(); ++I)
        Out += "  '" + All[I] + "'\n";
    return Out.empty() ? "  (nothing)\n" : Out;
}
