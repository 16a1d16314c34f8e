/*
 * Opens the store transaction under the state lock and commits it in the destructor's body, before
 * lock_ is destroyed and lets another thread in.
 */
#include "state/StateChange.h"

#include "platform/services/Services.h"
#include "state/GameData.h"

StateChange::StateChange(platform::Durability durability)
    : lock_(GameData::s_mutex), store_(platform::services().store()) {
  store_.beginTransaction(durability);
}

StateChange::~StateChange() { store_.commitTransaction(); }
