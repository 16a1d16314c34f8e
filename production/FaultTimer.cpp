/*
 * Rearms a fault timer; a draw of 1000 gives 1000 % 270 + 30 = 220 s.
 */
#include "production/FaultTimer.h"

#include "platform/services/Random.h"
#include "platform/services/Services.h"

void FaultTimer::restart() {
  elapsed_ = 0;
  delay_ = static_cast<float>(platform::services().random().nextInt() % 270 + 30);
}
