#include "core/FileLimit.h"

#include <dirent.h>
#include <sys/resource.h>

std::uint64_t RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            return raised.rlim_cur;
    }
    return limit.rlim_cur;
}

std::uint64_t OpenFileLimit() {
    rlimit limit{};
    return getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
}

int OpenFileCount() {
    // The directory's own descriptor is counted too and left out again.
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return -1;
    int count = 0;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(folder);
    return count - 1;
}

bool RoomForAnotherFile(int reserve) {
    const int open = OpenFileCount();
    const std::uint64_t limit = OpenFileLimit();
    // Without /proc there is nothing to count by; opening then fails as it would anyway.
    if (open < 0 || limit == RLIM_INFINITY)
        return true;
    return static_cast<std::uint64_t>(open) + 1 + static_cast<std::uint64_t>(reserve) <= limit;
}
