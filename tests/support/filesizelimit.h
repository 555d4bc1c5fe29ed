#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// A disk that fills up: while this object lives, no file of the process may
// grow past `bytes`. A write past it writes what fits and then fails with
// EFBIG (SIGXFSZ is ignored meanwhile) instead of ending the process.
//
//     const FileSizeLimit full(QFileInfo(path).size() + 1000);
//     EXPECT_THROW(table.commit(), dbf::DbfError);
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

} // namespace testsupport
