#include "PostgresCluster.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace server {

namespace {

const std::string kScript = GLACIMO_SOURCE_DIR "/tests/server/postgres_cluster.sh";

std::string firstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

PostgresCluster& PostgresCluster::instance() {
  static PostgresCluster cluster;
  return cluster;
}

PostgresCluster::PostgresCluster() {
  if (const char* folder = std::getenv("GLACIMO_TEST_POSTGRES_DIR"); folder && *folder) {
    stateFolder_ = folder;
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "glacimo-pg-state-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    stateFolder_ = pattern;
    ownCluster_ = true;
    const std::string start = kScript + " start " + stateFolder_;
    EXPECT_EQ(std::system(start.c_str()), 0) << "could not start a PostgreSQL cluster with " << start;
  }
  socketFolder_ = firstLine(std::filesystem::path(stateFolder_) / "socket_dir");
  EXPECT_FALSE(socketFolder_.empty()) << "no PostgreSQL cluster is running for " << stateFolder_;
}

PostgresCluster::~PostgresCluster() {
  if (!ownCluster_) return;
  const std::string stop = kScript + " stop " + stateFolder_;
  if (std::system(stop.c_str()) != 0) std::fprintf(stderr, "could not stop the cluster: %s\n", stop.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(stateFolder_, ignored);
}

std::string PostgresCluster::address(const std::string& database) const {
  return "postgresql://glacimo@/" + database + "?host=" + socketFolder_;
}

}  // namespace server
