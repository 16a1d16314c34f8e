/*
 * Opens a store transaction under the lock and commits before lock_ is destroyed.
 */
#include "state/StateChange.h"

#include "platform/services/Services.h"
#include "state/GameData.h"

StateChange::StateChange() : lock_(GameData::s_mutex), store_(platform::services().store()) {
  store_.beginTransaction();
}

StateChange::~StateChange() { store_.commitTransaction(); }
