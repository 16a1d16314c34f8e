#pragma once

#include <string>
#include <vector>

#include "server/ServerOptions.h"

namespace server {

// "glacimo-server admin ...": an operator's look at and hand on the
// database the servers share, with the server's own database settings:
//   player show ID [YYYY-MM]          the player's claims of a month (default: this one)
//   player grant ID YYYY-MM-DD GIFT   a claim of that day made by hand, once, as a claim would
//   backup FILE                       a consistent copy of a SQLite database, made while it is in use
//   migrate --to postgresql://...     the SQLite database's identities and claims copied into PostgreSQL
//   schedule show                     the named days, default gifts and banner of the schedule file
// GIFT is icecream:AMOUNT or coupon:PICTURE[:DESCRIPTION]. Exit status: 0
// done, 1 not done (the day already claimed, an unknown player, a database
// failure, a copy not complete), 2 a bad command line. Output goes to standard output, problems
// to standard error.
int runAdminCommand(const std::vector<std::string>& arguments, const Environment& environment);

// The admin command's part of --help.
std::string adminUsageText();

}  // namespace server
