#pragma once

#include <cstddef>
#include <cstdint>

// Every fuzz target defines this entry point. The fuzz build links it with
// libFuzzer; every other build links it with FuzzReplay.cpp, which feeds it
// each committed input, so the seeds and every input that once failed run
// with the normal tests.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
