#pragma once

#include <ostream>

#include "pace/PaceOptions.h"

// Runs every strategy of the options and writes their results into the
// output folder (see --help); says on out what each run took and on err what
// failed. The exit status: 0 done, 1 a file or the plots failed, 2 a save or
// schedule refused.
int runPaceProgram(const PaceOptions& options, std::ostream& out, std::ostream& err);
