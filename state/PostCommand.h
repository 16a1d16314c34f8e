#pragma once

#include <mutex>

#include "platform/services/Services.h"
#include "state/CommandResult.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/StateChange.h"

// Every change of the player's money is a command: a class whose one
// function, run(Economy&, CommandMode) const, both prices the change (a dry
// run) and carries it out, so the two can never disagree. Screens show a
// price and post the command; they never write the money themselves.

// Carries out command as one change of the save (the state lock and one
// store transaction; inside another change, part of that one) and returns what it did.
template <class Command>
CommandResult postCommand(const Command& command) {
  const StateChange change;
  Economy economy(change.store());
  return command.run(economy, CommandMode::Execute);
}

// What command would do now, with nothing changed; read under the state lock.
template <class Command>
CommandResult dryRunCommand(const Command& command) {
  const std::scoped_lock lock(GameData::s_mutex);
  Economy economy(platform::services().store());
  return command.run(economy, CommandMode::DryRun);
}
