/*
 * Routes timing calls to the installed services, or to the system's when the pointer is null.
 */
#include "platform/Timing.h"

namespace {

TTimingServices* Installed = nullptr;

} // namespace

TTimingServices& TimingServices() {
    return Installed != nullptr ? *Installed : SystemTimingServices();
}

void SetTimingServices(TTimingServices* Services) {
    Installed = Services;
}

std::uint32_t ClockMs() {
    return ClockMs(TimingServices());
}
