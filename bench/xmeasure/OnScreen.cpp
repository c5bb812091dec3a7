/*
 * Defines the settings that OnScreen reads when it starts a program, and opens a display by trying
 * again until it accepts.
 */
#include "bench/xmeasure/OnScreen.h"

std::string WineLoader;
std::string SharedDisplay;
std::vector<pid_t> AlsoWatched;

std::unique_ptr<XDriver> Connect(const std::string& Name) {
    int Refusals = 0;
    std::unique_ptr<XDriver> Driver;
    std::string Error;
    PollUntil(
        [&] {
            try {
                Driver = std::make_unique<XDriver>(Name);
                return true;
            } catch (const std::runtime_error& E) {
                // Each refusal overwrites the last, so the failure thrown below carries the text
                // of the latest one.
                Error = E.what();
                ++Refusals;
                return false;
            }
        },
        30s, 100ms);
    if (!Driver)
        Fail(Error);
    if (Refusals > 0)
        std::fprintf(stderr, "  %s refused %d connection(s), then accepted\n", Name.c_str(),
                     Refusals);
    return Driver;
}
