/*
 * Reads the steady clock, so changes to the system time don't affect it.
 */
#include "engine/clock.h"

#include <chrono>

namespace engine {

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
