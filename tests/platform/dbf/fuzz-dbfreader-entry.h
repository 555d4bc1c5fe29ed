#pragma once

#include <cstddef>
#include <cstdint>

// Opens `size` bytes as a DBF table, with the code page the file names and
// again with the other page, and reads every value of every record through
// every accessor. A malformed file ending in DbfError is a fine outcome;
// anything else (a crash, a hang, a read out of bounds, another exception)
// is a fault of the reader. Returns 0.
int dbfFuzzOne(const uint8_t *data, size_t size);
