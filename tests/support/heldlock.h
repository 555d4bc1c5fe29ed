#pragma once

#include "support/childprocess.h"

#include <QString>

#include <memory>

namespace testsupport {

// Another program holding a table: a forked child takes the file's lock and
// keeps it until this object goes away.
//
//     const HeldByAnotherProgram busy(folder.file("Vdd.dbf"));
//     PackDocumentsAtStart(folders); // Vdd.dbf is listed as not packed
class HeldByAnotherProgram {
public:
    explicit HeldByAnotherProgram(const QString &path);
    ~HeldByAnotherProgram();

private:
    Pipe m_locked;
    Pipe m_release;
    std::unique_ptr<Child> m_child;
};

} // namespace testsupport
