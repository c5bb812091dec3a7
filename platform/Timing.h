#pragma once

#include "support/Clock.h"

#include <cstdint>

// The services in force: the system's unless a replacement was installed.
TTimingServices& TimingServices();
// The system's own services, from the platform's implementation.
TTimingServices& SystemTimingServices();
// Installs a replacement (not owned); nullptr restores the system's.
void SetTimingServices(TTimingServices* Services);

// ClockMs over the services in force.
std::uint32_t ClockMs();
