#include "OrcaLog.h"

#include <cctype>
#include <optional>
#include <string_view>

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

} // namespace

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

std::vector<TOrcaFile> OrcaSetUp(const std::string& Root) {
    return {
        // espeak-ng's samples go to ALSA's null device: no sound card needed, none played.
        {"config/speech-dispatcher/speechd.conf",
         "LogDir \"" + Root +
             "/log\"\n"
             "AudioOutputMethod \"alsa\"\n"
             "AudioALSADevice \"null\"\n"
             "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
             "DefaultModule espeak-ng\n"},
        // Orca writes its debug log through a buffer; line by line, each utterance can be read
        // as soon as it is said. Orca runs this file of the user's own when it loads their
        // settings.
        {"data/orca/orca-customizations.py",
         "import orca.debug\n"
         "if orca.debug.debugFile:\n"
         "    orca.debug.debugFile.reconfigure(line_buffering=True)\n"},
    };
}
