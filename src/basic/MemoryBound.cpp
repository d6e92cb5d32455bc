/*
 * Estimates how much memory the process may still use. It takes the least of physical memory, the
 * control-group limits, and what the address-space and data rlimits leave. An eighth of that is
 * the bound that FitsMemoryBound checks sizes against.
 */
#include "basic/MemoryBound.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Marks that no limit was found; min() keeps any real limit over it.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kUnlimited;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// A limit file's number; none for "max", for no such file and for more than 64 bits.
std::uint64_t LimitIn(const std::string& path) {
    std::ifstream limit(path);
    std::string text;
    // At most 19 digits, so the value fits in 64 bits before stoull.
    if (!(limit >> text) || text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return kUnlimited;
    return std::stoull(text);
}

// The least memory limit of the process's control group and the groups above it: memory.max
// of cgroup v2, or memory.limit_in_bytes of the memory controller of cgroup v1.
std::uint64_t GroupLimit() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    std::uint64_t least = kUnlimited;
    while (std::getline(in, line)) {
        std::string folder, file;
        if (line.rfind("0::", 0) == 0) {
            folder = "/sys/fs/cgroup";
            file = "/memory.max";
        } else if (line.find(":memory:") != std::string::npos) {
            folder = "/sys/fs/cgroup/memory";
            file = "/memory.limit_in_bytes";
        } else {
            continue;
        }
        // Takes the path after the second colon and reads limits from it up to the root. For
        // example, /a/b reads /a/b, then /a, then / (the top folder's own file).
        for (std::string group = line.substr(line.find(':', line.find(':') + 1) + 1);;) {
            least = std::min(least, LimitIn(folder + (group == "/" ? "" : group) + file));
            if (group.empty() || group == "/")
                break;
            group.erase(std::max<size_t>(group.rfind('/'), 1));
        }
    }
    return least;
}

// The process's virtual and data sizes now, from /proc/self/statm (in pages).
bool CurrentSizes(std::uint64_t& virtualBytes, std::uint64_t& dataBytes) {
    std::ifstream in("/proc/self/statm");
    std::uint64_t size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    if (!(in >> size >> resident >> shared >> text >> library >> data))
        return false;
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    virtualBytes = size * page;
    dataBytes = data * page;
    return true;
}

// What a resource limit leaves beyond what the process holds of it already.
std::uint64_t LeftUnder(int resource, std::uint64_t used) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnlimited;
    const std::uint64_t cap = static_cast<std::uint64_t>(limit.rlim_cur);
    // A process already at or over the cap gets 0.
    return cap > used ? cap - used : 0;
}

} // namespace

std::uint64_t UsableMemoryBytes() {
    std::uint64_t usable = std::min(PhysicalMemory(), GroupLimit());
    std::uint64_t virtualBytes = 0, dataBytes = 0;
    // Without statm, the rlimits are not applied.
    if (CurrentSizes(virtualBytes, dataBytes)) {
        usable = std::min(usable, LeftUnder(RLIMIT_AS, virtualBytes));
        usable = std::min(usable, LeftUnder(RLIMIT_DATA, dataBytes));
    }
    // With no limit found anywhere, the result is 2^32 bytes.
    return usable == kUnlimited ? std::uint64_t(1) << 32 : usable;
}

std::uint64_t MemoryBoundBytes() {
    return UsableMemoryBytes() / 8;
}

bool FitsMemoryBound(std::uint64_t bytes) {
    return bytes <= MemoryBoundBytes();
}

std::string FormatBytes(std::uint64_t bytes) {
    const char* const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    int unit = 0;
    std::uint64_t scale = 1;
    // Divides by 1000 per unit up to TB and rounds half up: 1500 gives "2 KB" and 999 gives "999
    // bytes".
    while (bytes / scale >= 1000 && unit < 4) {
        scale *= 1000;
        ++unit;
    }
    return std::to_string((bytes + scale / 2) / scale) + " " + units[unit];
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // Asks glibc to give freed heap memory back to the system; on other platforms this does
    // nothing.
    malloc_trim(0);
#endif
}
