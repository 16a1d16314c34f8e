#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "tests/platform/TempFolder.h"

// A set that has returned must survive the game being killed at any moment.
// A child process writes numbered entries and reports each finished set
// through a pipe; it is killed at a random moment and the file reopened.

namespace {

constexpr int ROUNDS = 40;
constexpr int MAX_DELAY_MS = 40;

std::string entryKey(int round, int number) {
  return "round_" + std::to_string(round) + "_" + std::to_string(number);
}

// Runs in the child: sets until killed, reporting each number after its set returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, int round, int reportFd) {
  platform::SqliteStore store(folder);
  for (int number = 1;; ++number) {
    // Alternate the two kinds of entry so both paths through the file are exercised.
    if (number % 2 == 0) {
      store.setInteger(entryKey(round, number), number);
    } else {
      store.setString(entryKey(round, number), std::to_string(number));
    }
    if (write(reportFd, &number, sizeof number) != static_cast<ssize_t>(sizeof number)) _exit(1);
  }
}

// The last number the child reported before it died.
int lastReported(int readFd) {
  int last = 0;
  int number = 0;
  while (read(readFd, &number, sizeof number) == static_cast<ssize_t>(sizeof number)) last = number;
  return last;
}

TEST(StoreDurability, EveryReturnedSetSurvivesSigkill) {
  TempFolder temp;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMs(1, MAX_DELAY_MS);
  std::vector<int> confirmed;  // per round, the last set that had returned

  for (int round = 0; round < ROUNDS; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeUntilKilled(temp.path(), round, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;
    confirmed.push_back(lastReported(fds[0]));
    close(fds[0]);

    const platform::SqliteStore reopened(temp.path());
    ASSERT_TRUE(reopened.persistent());
    for (int earlier = 0; earlier <= round; ++earlier) {
      for (int number = 1; number <= confirmed[static_cast<size_t>(earlier)]; ++number) {
        ASSERT_EQ(reopened.getString(entryKey(earlier, number)), std::to_string(number))
            << "lost a returned set in round " << earlier << " after the kill of round " << round;
      }
    }
  }
  int total = 0;
  for (int count : confirmed) total += count;
  EXPECT_GT(total, ROUNDS) << "the writer barely ran; the kills tested little";
}

}  // namespace
