#pragma once

#include <string>

namespace server {

// The throwaway PostgreSQL cluster of this test run: the one the test runner
// started (its state folder in GLACIMO_TEST_POSTGRES_DIR), or else one this
// program starts on first use and stops when it exits.
class PostgresCluster {
 public:
  // The cluster, started if need be; a test fails when none can be had.
  static PostgresCluster& instance();

  // The address of database name on the cluster.
  std::string address(const std::string& database) const;

  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;
  ~PostgresCluster();

 private:
  PostgresCluster();

  std::string stateFolder_;
  std::string socketFolder_;
  bool ownCluster_ = false;
};

}  // namespace server
