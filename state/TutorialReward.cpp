/*
 * Returns the same crediting result in both modes, but pays only on Execute.
 */
#include "state/TutorialReward.h"

#include "state/Economy.h"

CommandResult TutorialReward::run(Economy& economy, CommandMode mode) const {
  const platform::BigNumber income(HUNDREDTHS);
  if (mode == CommandMode::Execute) economy.credit(income);
  return CommandResult::crediting(income);
}
