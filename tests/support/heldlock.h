#pragma once

#include "support/childprocess.h"

#include <QString>

#include <memory>

namespace testsupport {

// How another program holds a table: changing it as a whole (a pack, a copy
// over it), or holding it for editing (a distribution open in its register).
enum class Hold { WholeFileChange, Editing };

// Another program holding a table: a forked child takes the file's lock and
// keeps it until released or until this object goes away.
//
//     const HeldByAnotherProgram busy(folder.file("Vdd.dbf"));
//     PackDocumentsAtStart(folders); // Vdd.dbf is listed as not packed
class HeldByAnotherProgram {
public:
    explicit HeldByAnotherProgram(const QString &path, Hold hold = Hold::WholeFileChange);
    ~HeldByAnotherProgram();
    HeldByAnotherProgram(const HeldByAnotherProgram &) = delete;
    HeldByAnotherProgram &operator=(const HeldByAnotherProgram &) = delete;

    // Lets the table go: the child has ended when it returns.
    void release();

private:
    Pipe m_locked;
    Pipe m_release;
    std::unique_ptr<Child> m_child;
};

} // namespace testsupport
