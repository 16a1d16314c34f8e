// Log lines from many threads reach the file whole, once and in order, and a stalled file costs bounded memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "server/BatchedLogWriter.h"
#include "tests/platform/TempFolder.h"

namespace server {
namespace {

TEST(BatchedLogWriter, LinesFromManyThreadsArriveWholeOnceAndInOrder) {
  TempFolder folder;
  const auto file = folder.path() / "log.txt";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  constexpr int kThreads = 8;
  constexpr int kLines = 2000;
  {
    BatchedLogWriter writer(fd);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&writer, t] {
        for (int i = 0; i < kLines; ++i) writer.add(std::to_string(t) + " " + std::to_string(i) + " " + std::string(50, 'x'));
      });
    }
    for (auto& thread : threads) thread.join();
  }  // the lines still waiting are written here
  ::close(fd);
  std::ifstream in(file);
  std::vector<int> next(kThreads, 0);
  int count = 0;
  for (std::string line; std::getline(in, line); ++count) {
    std::istringstream fields(line);
    int thread = -1;
    int index = -1;
    std::string pad;
    fields >> thread >> index >> pad;
    ASSERT_TRUE(thread >= 0 && thread < kThreads) << line;
    EXPECT_EQ(index, next[static_cast<std::size_t>(thread)]++) << line;
    EXPECT_EQ(pad, std::string(50, 'x')) << line;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST(BatchedLogWriter, AStalledFileDropsLinesBeyondTheBoundAndSaysSo) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string line(1024, 'y');
  const std::size_t lines = 3 * BatchedLogWriter::kMaxPendingBytes / line.size();
  std::mutex mutex;
  std::string written;
  const auto writtenSoFar = [&] {
    const std::lock_guard lock(mutex);
    return written;
  };
  {
    std::optional<BatchedLogWriter> writer(std::in_place, ends[1]);
    // Nobody reads the pipe yet: once it is full, the lines wait in the writer.
    for (std::size_t i = 0; i < lines; ++i) writer->add(line);
    std::thread reader([&] {
      char chunk[65536];
      for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) {
        const std::lock_guard lock(mutex);
        written.append(chunk, static_cast<std::size_t>(got));
      }
    });
    // Once the file takes lines again, new ones are written as before.
    for (int i = 0; i < 500 && writtenSoFar().find("after\n") == std::string::npos; ++i) {
      writer->add("after");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    writer.reset();
    ::close(ends[1]);
    reader.join();
  }
  ::close(ends[0]);
  // At most the batch the stalled write held and the full pending lines behind
  // it, besides the short lines of the drops' counts and the "after"s.
  constexpr std::size_t kShortLines = 64 * 1024;
  EXPECT_LT(written.size(), 2 * BatchedLogWriter::kMaxPendingBytes + kShortLines);
  const auto dropped = written.find("log lines dropped");
  ASSERT_NE(dropped, std::string::npos);
  EXPECT_NE(written.find("after\n", dropped), std::string::npos) << "nothing written after the stall";
}

}  // namespace
}  // namespace server
