#pragma once

#include "PivoletteSession.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Orca, the screen reader of Debian's desktops, listening on a display and a D-Bus session
// with its accessibility bus, with settings of its own in a private home and speaking
// through a speech-dispatcher of its own that plays espeak-ng to no sound device. What it
// says comes from its debug log, one utterance for each SPEECH OUTPUT entry, as it writes
// them. Gone with this object.
class OrcaSession {
public:
    // Ready once Orca has said that it is on.
    OrcaSession(const std::string& Display, const std::string& BusAddress);
    ~OrcaSession();
    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;

    // Everything said so far, in order.
    const std::vector<std::string>& Said();
    // Waits (bounded) until what was said from utterance From on passes Check.
    bool WaitUntil(std::size_t From,
                   const std::function<bool(const std::vector<std::string>&)>& Check,
                   std::chrono::milliseconds Limit = 30s);
    // What was said from utterance From on, one quoted utterance a line, for failure messages.
    std::string Quoted(std::size_t From);

private:
    std::unique_ptr<PrivateDirectory> Home;
    std::unique_ptr<ChildProcess> Speech;
    std::unique_ptr<ChildProcess> Reader;
    std::string LogPath;
    std::string Unparsed;
    std::size_t LogRead = 0;
    std::vector<std::string> Utterances;
};
