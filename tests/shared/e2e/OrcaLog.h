#pragma once

// Orca's set-up for a test and its debug log read back, shared by the Qt program's test
// (OrcaSession) and the page's (tests/web/orca.test.mjs, through tests/web/SharedCases.cpp).

#include <string>
#include <vector>

// The utterances in a piece of Orca's debug log, one for each SPEECH OUTPUT entry, complete
// entries only; what follows the last complete entry stays in Log, for the next piece.
std::vector<std::string> TakeUtterances(std::string& Log);

// A file of a private home, its path under Root and its text.
struct TOrcaFile {
    std::string Path;
    std::string Text;
};

// What Orca and its speech-dispatcher read in a private home at Root, as XDG_CONFIG_HOME
// Root/config and XDG_DATA_HOME Root/data: speech played to no sound device, the debug log
// written line by line. Root/log is speech-dispatcher's log folder.
std::vector<TOrcaFile> OrcaSetUp(const std::string& Root);
