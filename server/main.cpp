/*
 * Hands the arguments after the program name to runProgram, whose result becomes the exit status.
 */
#include <string>
#include <vector>

#include "server/ServerProgram.h"

int main(int argc, char** argv) { return server::runProgram(std::vector<std::string>(argv + 1, argv + argc)); }
