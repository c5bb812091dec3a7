#include "OrcaSession.h"

#include "xharness/Poll.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>

namespace {

constexpr std::size_t Indent = 18;
constexpr char Marker[] = " - SPEECH OUTPUT: '";

// "12:34:56.789012 - ", as every entry of the log begins.
bool StartsEntry(const std::string& Line) {
    if (Line.size() < 18)
        return false;
    for (const std::size_t I : {0, 1, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14})
        if (!std::isdigit(static_cast<unsigned char>(Line[I])))
            return false;
    return Line[2] == ':' && Line[5] == ':' && Line[8] == '.' && Line.compare(15, 3, " - ") == 0;
}

bool Continues(const std::string& Line) {
    return Line.size() >= Indent && Line.find_first_not_of(' ') >= Indent;
}

// The text of an entry that starts after the marker: it closes with the last quote that is
// followed by nothing but a voice's name and the voice's settings, which Orca writes as a
// Python dictionary.
std::optional<std::string> EntryText(const std::string& Entry) {
    for (std::size_t Quote = Entry.rfind('\''); Quote != std::string::npos && Quote > 0;
         Quote = Entry.rfind('\'', Quote - 1)) {
        std::string_view Rest(Entry);
        Rest.remove_prefix(Quote + 1);
        if (Rest.starts_with(" voice=")) {
            const auto End = Rest.find('{');
            if (End == std::string_view::npos)
                continue;
            Rest.remove_prefix(End);
        }
        if (Rest.starts_with(' '))
            Rest.remove_prefix(1);
        if (Rest.starts_with('{') && Rest.ends_with('}'))
            return Entry.substr(0, Quote);
        if (Quote == 0)
            break;
    }
    return std::nullopt;
}

// The utterances in a piece of Orca's debug log, complete entries only: each entry starts
// with its time, and a text spread over several lines goes on in lines indented by 18
// spaces. What follows the last complete entry stays in Log.
std::vector<std::string> TakeUtterances(std::string& Log) {
    std::vector<std::string> Found;
    std::size_t Done = 0; // everything before this is parsed
    std::size_t At = 0;
    while (At < Log.size()) {
        const std::size_t LineEnd = Log.find('\n', At);
        if (LineEnd == std::string::npos)
            break; // a line still being written
        const std::string Line = Log.substr(At, LineEnd - At);
        const std::size_t MarkerAt = Line.find(Marker);
        if (!StartsEntry(Line) || MarkerAt != 15) {
            At = Done = LineEnd + 1;
            continue;
        }
        // The entry with its continuation lines, LF between them as Orca had them.
        std::string Entry = Line.substr(MarkerAt + sizeof Marker - 1);
        std::size_t Next = LineEnd + 1;
        bool Followed = false;
        while (Next < Log.size()) {
            const std::size_t End = Log.find('\n', Next);
            if (End == std::string::npos)
                break;
            const std::string More = Log.substr(Next, End - Next);
            if (!Continues(More)) {
                Followed = true;
                break;
            }
            Entry += '\n' + More.substr(Indent);
            Next = End + 1;
        }
        const std::optional<std::string> Text = EntryText(Entry);
        if (!Followed && !Text)
            break; // its last lines are still being written
        Found.push_back(Text.value_or(Entry));
        At = Done = Next;
    }
    Log.erase(0, Done);
    return Found;
}

} // namespace

OrcaSession::OrcaSession(const std::string& Display, const std::string& BusAddress) {
    const auto Orca = FindProgram("orca");
    const auto Dispatcher = FindProgram("speech-dispatcher");
    if (!Orca || !Dispatcher)
        throw std::runtime_error("orca or speech-dispatcher is not installed");
    Home = std::make_unique<PrivateDirectory>();
    const std::filesystem::path Root(Home->Path);
    for (const char* Dir : {"home", "config/speech-dispatcher", "data/orca", "cache", "run", "log"})
        std::filesystem::create_directories(Root / Dir);
    ::chmod((Root / "run").c_str(), 0700);
    // espeak-ng's samples go to ALSA's null device: no sound card needed, none played.
    std::ofstream((Root / "config/speech-dispatcher/speechd.conf").string())
        << "LogDir \"" << (Root / "log").string() << "\"\n"
        << "AudioOutputMethod \"alsa\"\n"
        << "AudioALSADevice \"null\"\n"
        << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
        << "DefaultModule espeak-ng\n";
    // Orca writes its debug log through a buffer; line by line, each utterance can be read as
    // soon as it is said. Orca runs this file of the user's own when it loads their settings.
    std::ofstream((Root / "data/orca/orca-customizations.py").string())
        << "import orca.debug\n"
           "if orca.debug.debugFile:\n"
           "    orca.debug.debugFile.reconfigure(line_buffering=True)\n";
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
                return !Reader->Running();
            },
            120s) ||
        !Reader->Running())
        throw std::runtime_error("Orca did not say it is on (" + Reader->State() + "); it said:\n" +
                                 Quoted(0) + Reader->Stderr());
}

OrcaSession::~OrcaSession() {
    if (Reader)
        Reader->Stop();
    if (Speech)
        Speech->Stop();
}

const std::vector<std::string>& OrcaSession::Said() {
    std::ifstream In(LogPath, std::ios::binary);
    if (In) {
        In.seekg(static_cast<std::streamoff>(LogRead));
        std::ostringstream More;
        More << In.rdbuf();
        const std::string Text = More.str();
        LogRead += Text.size();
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
            const std::vector<std::string>& All = Said();
            const std::vector<std::string> Since(
                All.begin() + static_cast<std::ptrdiff_t>(std::min(From, All.size())), All.end());
            return Check(Since);
        },
        Limit, 50ms);
}

std::string OrcaSession::Quoted(std::size_t From) {
    std::string Out;
    const std::vector<std::string>& All = Said();
    for (std::size_t I = From; I < All.size(); ++I)
        Out += "  '" + All[I] + "'\n";
    return Out.empty() ? "  (nothing)\n" : Out;
}
