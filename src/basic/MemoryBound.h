#pragma once

#include <cstdint>
#include <string>

// What the program may allocate, so that a structure that grows with the shape of a file (a
// table of n x n distances, a table of items x dimensions) is refused before it is allocated
// instead of ending the program when memory runs out.

// The memory the program may still take: the least of the machine's physical memory, its
// control group's limit and what the process's address-space and data limits leave.
std::uint64_t UsableMemoryBytes();

// Whether one structure of `bytes` may be allocated while a dataset opens: at most an eighth
// of the usable memory, since the open holds copies of it (its text, the table read back)
// beside it.
bool FitsMemoryBound(std::uint64_t bytes);
// That bound.
std::uint64_t MemoryBoundBytes();

// Gives the pages of the memory freed so far back to the system, where the allocator can: after a
// large read of passing copies, before work that takes large blocks of its own, which the freed
// pages in the middle of the heap would not serve.
void ReturnFreedMemory();

// A size for a message: "80 GB", "512 MB", "3 KB", "12 bytes".
std::string FormatBytes(std::uint64_t bytes);
