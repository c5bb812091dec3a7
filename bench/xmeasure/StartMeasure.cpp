/*
 * Starts one process, times it until its first screen is seen, then takes two kernel readings with
 * the idle interval between them. The idle costs are the differences of those readings, while the
 * two memory figures are peaks as they stood at each reading.
 */
#include "bench/xmeasure/StartMeasure.h"
#include "bench/xmeasure/OnScreen.h"
#include "bench/xmeasure/ProcessFigures.h"

#include <thread>

StartFigures MeasureStart(const std::string& Binary, double IdleSeconds) {
    StartFigures F;
    OnScreen X(Binary);
    if (!PollUntil([&] { return X.FirstScreenShown(); }, 20s, 50us)) {
        Fail(Binary + ": first screen never shown");
    }
    // The clock is read before /proc, so the cost of ReadProc stays out of the start-up time.
    F.StartupMs = Ms(Clock::now() - X.App.Started()).count();
    const ProcFigures AtPaint = ReadProc(X.App.Pid());
    F.StartupCpuMs = AtPaint.CpuMs;
    F.HwmPaintKb = static_cast<double>(AtPaint.HwmKb);
    // The idle interval is the measurement itself, not a wait for the program.
    std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
    const ProcFigures AfterIdle = ReadProc(X.App.Pid());
    F.HwmIdleKb = static_cast<double>(AfterIdle.HwmKb);
    F.IdleTicks = static_cast<double>(AfterIdle.Ticks - AtPaint.Ticks);
    F.IdleCpuMs = AfterIdle.CpuMs - AtPaint.CpuMs;
    // Checked after the second reading: a process still running now was also running when that
    // reading was taken.
    if (!X.App.Running()) {
        Fail(Binary + ": ended during the idle interval");
    }
    return F;
}
