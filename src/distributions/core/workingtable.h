#pragma once

#include "platform/core/error.h"
#include "platform/dbf/filelock.h"

namespace common {
class Tdm;
}

namespace distributions {

// New or Edit refused: another program has the working table.
class WorkingTableTakenError : public qz::Error {
public:
    using qz::Error::Error;
};

// The working table "Vdd.dbf" belongs to one program from the New or Edit of
// a distribution until its Save or Cancel. The program holds the file for
// editing (dbf::FileLock::tryEditingHold), a lock the system drops when the
// program ends, however it ends; meanwhile the New and Edit of another
// program are refused, and it lists, views and prints as before. The
// template is copied over the table only by the program that holds it, or
// by one that holds it for the copy alone.
//
//     WorkingTable working(dm);
//     working.take();    // New, Edit: throws WorkingTableTakenError
//     ...the rows are written to the table, the archive takes them...
//     working.release(); // Save, Cancel
class WorkingTable {
public:
    explicit WorkingTable(common::Tdm &dm);

    // Takes the table for this program (again, when it has it already),
    // copies the template over it and reloads dm.dxMemR_DR from it, empty.
    // Throws WorkingTableTakenError while another program has it, qz::Error
    // naming the template when it is missing or cannot be copied; the table
    // is not taken then.
    void take();
    // Copies the template over the table taken by take(), empties
    // dm.dxMemR_DR and lets the table go; nothing when it is not taken.
    // Throws as take() does, the table still taken.
    void release();
    // The opening of the register: the template is copied over the table
    // unless another program has it, and dm.dxMemR_DR is empty either way.
    // Throws qz::Error naming the template when it is missing or cannot be
    // copied.
    void clearUnlessTaken();

    bool isTaken() const { return m_hold.isLocked(); }

private:
    // The hold of the table now in the folder, which is made from the
    // template first when it is missing; unlocked while another program has it.
    dbf::FileLock holdTable() const;
    void copyTemplate() const;
    void loadEmptyRows();

    common::Tdm &m_dm;
    dbf::FileLock m_hold;
};

} // namespace distributions
