/*
 * Passes libFuzzer's bytes to dbfFuzzOne and returns its result unchanged.
 */
#include "fuzz-dbfreader-entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return dbfFuzzOne(data, size);
}
