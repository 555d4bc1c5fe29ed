#pragma once

#include <QtGlobal>

#include <memory>

namespace dbf {

// A read-only view of a file in memory, shared by the scans that read it, so
// that a scan touches only the bytes it needs instead of copying every record.
//
// Reading a page the file no longer holds (another program cut the file short
// while it was read) does not end the program: that page reads as zeros and
// damaged() turns true, so the reader reports the file instead of using what
// it read.
class FileMapping {
public:
    // Maps the first `length` bytes of an open file; nothing when the system
    // refuses, and the caller reads the file instead.
    static std::shared_ptr<FileMapping> map(int fd, qint64 length);
    ~FileMapping();
    FileMapping(const FileMapping &) = delete;
    FileMapping &operator=(const FileMapping &) = delete;

    const char *data() const { return m_data; }
    qint64 length() const { return m_length; }
    bool damaged() const;

private:
    FileMapping(const char *data, qint64 length, int slot);
    const char *m_data;
    qint64 m_length;
    int m_slot; // in the table of mappings the fault handler reads
};

} // namespace dbf
