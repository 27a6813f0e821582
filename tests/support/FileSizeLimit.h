#pragma once

// A full disk, for the tests of saving: while it lives, no file of this process can grow beyond
// `bytes` (RLIMIT_FSIZE), and a write that would make one grow fails instead of ending the
// process (SIGXFSZ ignored). Both are put back as they were when it goes. Only regular files are
// limited: pipes and terminals are not.

#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FLimit{};
    struct sigaction FAction {};
};
