/*
 * Checks that the process-wide service registry takes a complete set, gives back the previous one
 * when an installation's scope ends, and refuses use while empty.
 */
#include <gtest/gtest.h>

#include "platform/services/Services.h"
#include "platform/testing/MemoryStore.h"
#include "platform/testing/TestApp.h"

namespace {

bool nothingInstalled() {
  const platform::ServiceSet& set = platform::services().installed();
  return !set.audio && !set.store && !set.http && !set.urlOpener && !set.facebook && !set.host && !set.messageBox &&
         !set.clock && !set.random;
}

TEST(ServiceRegistry, ASetIsInstalledWholeAndTheOneBeforeComesBackWhole) {
  ASSERT_TRUE(nothingInstalled());
  {
    platform::TestApp app({320, 480});
    EXPECT_EQ(&platform::services().store(), &app.store);
    {
      // Declared before swapped, so it is destroyed after it and the registry never points to a
      // dead store.
      platform::MemoryStore other;
      platform::ServiceSet withOther = platform::services().installed();
      withOther.store = &other;
      // Needs a name: a temporary would put the earlier set back at the end of the statement.
      const platform::InstalledServices swapped(withOther);
      EXPECT_EQ(&platform::services().store(), &other);
      EXPECT_EQ(&platform::services().audio(), &app.audio);
    }
    EXPECT_EQ(&platform::services().store(), &app.store);
  }
  EXPECT_TRUE(nothingInstalled()) << "no fake outlives its test in the registry";
}

TEST(ServiceRegistryDeathTest, UsingAServiceWithNoneInstalledStopsWithAMessage) {
  ASSERT_TRUE(nothingInstalled());
  // EXPECT_DEATH runs its statement in a child process, so the test itself carries on afterwards.
  EXPECT_DEATH(platform::services().store(), "none was installed");
  EXPECT_DEATH(platform::InstalledServices{platform::ServiceSet{}}, "incomplete set");
}

}  // namespace
