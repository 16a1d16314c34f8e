// Hours of play by a seeded random player: taps, purchases and repairs while
// faults break out. Memory stays flat, the pool never lists more than 101
// balls, actions and nodes do not pile up, and the stored rate is always the
// sum of what the levels give. GLACIMO_SOAK_HOURS sets the game time (a short
// run by default, eight hours from ./scripts/reliability), GLACIMO_SOAK_SEED
// the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "levels/LevelLayer.h"
#include "levels/LevelRowLayer.h"
#include "production/GameLayer.h"
#include "state/LevelEconomy.h"
#include "state/StoredLevel.h"
#include "tests/production/FactoryFixture.h"

namespace {

using platform::BigNumber;

double environmentNumber(const char* name, double fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtod(text, nullptr) : fallback;
}

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

// What the levels and tiers give, which the stored rate must always equal.
BigNumber rateOfLevels(const platform::KeyValueStore& store) {
  BigNumber sum;
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    const int multiplier = level_economy::toolMultiplier(store.getInteger(GameData::toolLevelKey(flavour)));
    sum += GameData::level_init_birth[flavour] * BigNumber(readFlavourLevel(store, flavour)) * BigNumber(multiplier);
  }
  return sum;
}

class Soak : public FactoryFixture {
 protected:
  std::size_t nodes() { return app.findAll([](platform::Node&) { return true; }).size(); }
  std::size_t actions() { return app.stage().actions().count(); }

  // One second of the player: a few taps on the pool, maybe a repair, maybe a level bought.
  void playOneSecond(std::mt19937& player) {
    const int taps = static_cast<int>(player() % 4);
    for (int tap = 0; tap < taps; ++tap) app.tap(poolCentre());
    for (const char* button : {"machineRepairButton", "chimneyRepairButton", "waterRepairButton"}) {
      if (app.find(button)->isVisible() && player() % 3 == 0) app.tap(app.find(button)->position());
    }
    if (player() % 5 == 0) buyALevel(static_cast<int>(player() % GameData::FLAVOUR_COUNT));
    app.run(1.0f - static_cast<float>(2 * taps) / 60);
    // The fake audio keeps every effect it was asked for; only the alarms still looping matter here,
    // so its record does not count as the game's memory.
    std::erase_if(app.audio.effects, [](const platform::FakeAudio::Effect& effect) {
      return !effect.loop || effect.stopped;
    });
  }

  void buyALevel(int flavour) {
    // A flavour opens once the one before it is bought.
    if (flavour > 0 && readFlavourLevel(app.store, flavour - 1) == 0) return;
    LevelRowLayer* row = app.find<GameLayer>("gameLayer")->levelLayer()->row(flavour);
    const BigNumber price =
        level_economy::levelPrice(GameData::level_init_cost[flavour], readFlavourLevel(app.store, flavour));
    row->dialogCallback(1, flavour, price.toString());
  }
};

TEST_F(Soak, HoursOfPlayKeepMemoryBallsActionsNodesAndTheRateInBounds) {
  const double hours = environmentNumber("GLACIMO_SOAK_HOURS", 1);
  std::mt19937 player(static_cast<unsigned>(environmentNumber("GLACIMO_SOAK_SEED", 1)));
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  launch();
  const long seconds = static_cast<long>(hours * 3600);
  const long warmUp = seconds / 10;
  long settledKilobytes = 0;
  std::size_t mostBalls = 0;
  for (long second = 0; second < seconds; ++second) {
    playOneSecond(player);
    mostBalls = std::max(mostBalls, factory->listedBalls().size());
    ASSERT_LE(factory->listedBalls().size(), 101u) << "at second " << second;
    ASSERT_EQ(readStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH), rateOfLevels(app.store)) << "at second " << second;
    if (second == warmUp) settledKilobytes = statusKilobytes("VmRSS");
  }
  // A quiet minute lets every tapped ball sink and every repair end.
  const std::size_t ballsBefore = factory->listedBalls().size();
  app.run(60);
  const std::size_t balls = factory->listedBalls().size();
  const long endKilobytes = statusKilobytes("VmRSS");
  const long peakKilobytes = statusKilobytes("VmHWM");
  std::printf("soak: %.2f h of game time, %d faults, %d repairs, %d levels of flavour 0, balance of %zu digits; "
              "%zu balls at most, %zu nodes and %zu actions at the end (%zu balls listed); "
              "%ld KiB resident after warm-up, %ld KiB at the end, %ld KiB at peak\n",
              hours, app.store.getInteger(GameData::KEY_ERROR_COUNT), app.store.getInteger(GameData::KEY_FIX_COUNT),
              readFlavourLevel(app.store, 0), balance().toString().size(), mostBalls, nodes(), actions(), balls,
              settledKilobytes, endKilobytes, peakKilobytes);
  RecordProperty("peak_kib", std::to_string(peakKilobytes));
  EXPECT_LE(balls, ballsBefore + 101);
  // Every listed ball is a node with at most one action; the rest of the scene
  // is the screens themselves, a few hundred nodes and fewer actions.
  EXPECT_LE(nodes(), 1000 + balls);
  EXPECT_LE(actions(), 100 + balls);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory in quarantine, so resident memory grows
  // by design there; its leak checker watches for leaks instead.
  (void)endKilobytes;
  (void)settledKilobytes;
#else
  EXPECT_LE(endKilobytes - settledKilobytes, 4 * 1024) << "resident memory grew after the warm-up";
#endif
}

}  // namespace
