/*
 * Keeps the working table to one program at a time and resets it from the empty template. take()
 * gets the editing hold, replaces the file, holds the new file and loads its rows; release()
 * resets the file and the rows before giving up the hold. The hold in m_hold is the only record of
 * ownership, so isTaken() follows it directly.
 */
#include "distributions/core/workingtable.h"

#include "common/tdm.h"
#include "distributions/core/distributiontables.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"

#include <QFileInfo>

#include <utility>

namespace distributions {

namespace {

QString programFile(const common::Tdm &dm, const char *name)
{
    return qz::resolvePath(dm.folders.programDir, QLatin1String(name));
}

WorkingTableTakenError takenError()
{
    return WorkingTableTakenError(
        QStringLiteral("Реєстр розподілів редагується на іншому робочому місці.\r"
                       "Створити або змінити розподіл можна буде після того, як там його збережуть або відмінять"));
}

} // namespace

WorkingTable::WorkingTable(common::Tdm &dm)
    : m_dm(dm)
{
}

void WorkingTable::take()
{
    {
        // A hold this program already has is moved into the local one, so a repeated take() passes
        // through the same steps. It ends with this block, and if the copy throws, m_hold no
        // longer owns the table.
        const dbf::FileLock current = m_hold.isLocked() ? std::move(m_hold) : holdTable();
        if (!current.isLocked())
            throw takenError();
        copyTemplate();
    }
    // The copy is a new file, which another program may have taken since.
    m_hold = dbf::FileLock::tryEditingHold(programFile(m_dm, kWorkingFile));
    if (!m_hold.isLocked())
        throw takenError();
    try {
        loadWorkingRows(m_dm);
    } catch (...) {
        // Without this reset a failed load would leave isTaken() true and other programs refused.
        m_hold.reset();
        throw;
    }
}

void WorkingTable::release()
{
    if (!m_hold.isLocked())
        return;
    // The copy comes before the reset, so that no other program can take the table halfway, and a
    // failed copy leaves the hold in place for another try.
    copyTemplate();
    loadEmptyRows();
    m_hold.reset();
}

void WorkingTable::clearUnlessTaken()
{
    {
        // This hold lasts for the copy alone; when it is refused, the other program's rows stay
        // untouched in the file.
        const dbf::FileLock held = holdTable();
        if (held.isLocked())
            copyTemplate();
    }
    loadEmptyRows();
}

dbf::FileLock WorkingTable::holdTable() const
{
    const QString path = programFile(m_dm, kWorkingFile);
    // No program holds a table that is not there.
    if (!QFileInfo::exists(path))
        copyTemplate();
    return dbf::FileLock::tryEditingHold(path);
}

void WorkingTable::copyTemplate() const
{
    const QString source = programFile(m_dm, kTemplateFile);
    if (!QFileInfo(source).isFile())
        throw qz::Error(QStringLiteral("Файл %1 не знайдено!").arg(qz::nativeName(source)));
    qz::copyFileReplacing(source, programFile(m_dm, kWorkingFile));
}

void WorkingTable::loadEmptyRows()
{
    data::MemTable &rows = m_dm.dxMemR_DR;
    rows.open();
    rows.clear();
}

} // namespace distributions
