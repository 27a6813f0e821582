#include "FileSizeLimit.h"

#include <gtest/gtest.h>

TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &FAction), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &FLimit), 0);
    rlimit limit = FLimit;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

TFileSizeLimit::~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FLimit);
    ::sigaction(SIGXFSZ, &FAction, nullptr);
}
