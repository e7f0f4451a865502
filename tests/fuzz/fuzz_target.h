// The libFuzzer entry point, also called by the replay program.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);
