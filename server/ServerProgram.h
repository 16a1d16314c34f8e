#pragma once

#include <string>
#include <vector>

namespace server {

// The whole glacimo-server program: reads its flags, serves until stopped,
// and gives the exit status (0 stopped cleanly, 1 database or address not
// usable, 2 bad flags, time zone or schedule).
int runProgram(const std::vector<std::string>& arguments);

}  // namespace server
