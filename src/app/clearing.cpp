#include "app/clearing.h"

#include "app/archives.h"
#include "app/tablelock.h"
#include "common/programfolders.h"
#include "common/tablelayouts.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/dbf/dbftable.h"
#include "platform/ui/messageservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace app {

using namespace common;

namespace {

struct Clearable {
    DocumentTable table;
    const char *name;           // the table, found without regard to case
    const char *backup;         // its backup beside it
    dbf::FieldList (*layout)(); // its layout; none: a copy of Zvdd.Dbf
    const char *shown;          // how the result names it
};

// In the order of clearing.
constexpr Clearable kClearables[] = {
    {DocumentTable::Urzb, "URZB.dbf", "URZB.Bak", UrzbFieldList, "URZB.dbf \r"},
    {DocumentTable::Finzb, "FINZB.dbf", "FINZB.Bak", FinzbFieldList, "FINZB.dbf \r"},
    {DocumentTable::Qz, "QZ.dbf", "Qz.Bak", QzFieldList, "QZ.dbf \r"},
    {DocumentTable::Vdd, "VDD.dbf", "VDD.Bak", nullptr, "VDD.dbf \r"},
    {DocumentTable::VddArh, "VDDARH.dbf", "VDDARH.Bak", nullptr, "VDDARH.dbf \r"},
    {DocumentTable::Order, "ORDER.dbf", "ORDER.Bak", OrderFieldList, "ORDER.dbf \r"},
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), path, file);
    return file.readAll();
}

// Keeps the table in its backup and checks the copy, then makes it empty.
void clear(const ProgramFolders &folders, const Clearable &clearable)
{
    const QString &program = folders.programDir;
    const QString path = qz::resolvePath(program, QString::fromLatin1(clearable.name));
    std::optional<TableLock> held;
    dbf::HeaderYear year = dbf::HeaderYear::Since1900;
    if (QFileInfo::exists(path)) {
        held.emplace(path);
        if (clearable.layout)
            year = dbf::DbfTable(path).header().yearStyle();
        const QString backup = qz::resolvePath(program, QString::fromLatin1(clearable.backup));
        maintenanceStep("backup", path);
        qz::copyFileReplacing(path, backup);
        if (contentOf(backup) != contentOf(path))
            throw qz::Error(QStringLiteral("Резервна копія %1 не збігається з файлом %2")
                                .arg(QDir::toNativeSeparators(backup), QDir::toNativeSeparators(path)));
    }
    maintenanceStep("clear", path);
    if (clearable.layout) {
        dbf::DbfTable::create(path, clearable.layout().fields,
                              {dbf::kLanguageByte866, year, held ? &held->lock() : nullptr});
    } else {
        const QString zvdd = qz::resolvePath(program, QStringLiteral("Zvdd.Dbf"));
        if (!QFileInfo(zvdd).isFile())
            throw qz::Error(QStringLiteral("Не знайдено файл %1").arg(QDir::toNativeSeparators(zvdd)));
        qz::copyFileReplacing(zvdd, path);
    }
}

} // namespace

void ClearDocumentTables(const ProgramFolders &folders, const std::vector<DocumentTable> &chosen)
{
    if (chosen.empty())
        return;
    if (!ui::messages().question(QStringLiteral("Ви дійсно бажаєте очистити відмічені бази документів?")))
        return;

    std::vector<const Clearable *> tables;
    QStringList paths;
    try {
        for (const Clearable &clearable : kClearables) {
            if (std::find(chosen.begin(), chosen.end(), clearable.table) == chosen.end())
                continue;
            tables.push_back(&clearable);
            paths << qz::resolvePath(folders.programDir, QString::fromLatin1(clearable.name));
        }
        ArchiveFiles(folders, paths);
    } catch (const qz::Error &error) {
        ui::messages().message(error.message() + QStringLiteral("\r\nБази документів НЕ очищено."));
        return;
    }

    QString cleared;
    QStringList failures;
    for (const Clearable *clearable : tables) {
        try {
            clear(folders, *clearable);
            cleared += QString::fromLatin1(clearable->shown);
        } catch (const std::exception &error) {
            failures << QString::fromLatin1(clearable->name) + QStringLiteral(": ") + qz::errorMessage(error);
        }
    }
    if (!cleared.isEmpty())
        ui::messages().message(QStringLiteral("Бази документів \r") + cleared + QStringLiteral("очищено від записів!"));
    if (!failures.isEmpty())
        ui::messages().message(QStringLiteral("Бази документів НЕ очищено:\r\n")
                               + failures.join(QStringLiteral("\r\n")));
}

} // namespace app
