#include "app/archives.h"

#include "common/commonroutines.h"
#include "common/programfolders.h"
#include "common/settings.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/ui/messageservice.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace app {

using namespace common;

namespace testhooks {
void (*beforeStep)(const char *step, const QString &path) = nullptr;
} // namespace testhooks

void maintenanceStep(const char *step, const QString &path)
{
    if (testhooks::beforeStep)
        testhooks::beforeStep(step, path);
}

namespace {

QStringList resolvedAll(const QString &folder, std::initializer_list<const char *> names)
{
    QStringList paths;
    for (const char *name : names)
        paths << qz::resolvePath(folder, QString::fromLatin1(name));
    return paths;
}

// Archives and says so; a failure is shown as its text and gives "".
QString archiveShown(const ProgramFolders &folders, const QStringList &paths, bool showMessage, const QString &doneText)
{
    try {
        const QString folder = ArchiveFiles(folders, paths);
        if (showMessage)
            ui::messages().message(doneText + u'\r' + QDir::toNativeSeparators(folder));
        return folder;
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
        return QString();
    }
}

} // namespace

QString ArchiveFiles(const ProgramFolders &folders, const QStringList &paths)
{
    const QString root = qz::resolvePath(folders.programDir, QStringLiteral("ARCHIVE"));
    QDateTime moment = qz::now();
    QString folder;
    do {
        folder = qz::joinPath(root, moment.toString(QStringLiteral("yyyyMMdd_hhmmsszzz")));
        moment = moment.addMSecs(1);
    } while (QFileInfo::exists(folder));
    EnsureDir(folder, true);
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        maintenanceStep("archive", path);
        qz::copyFileReplacing(path, qz::joinPath(folder, QFileInfo(path).fileName()));
    }
    return folder;
}

QString ArchiveDocuments(const ProgramFolders &folders, bool showMessage)
{
    QStringList paths;
    try {
        const QString &program = folders.programDir;
        const QString ini = qz::resolvePath(program, QString::fromLatin1(kSettingsFileName));
        paths = resolvedAll(program, {"URZB.dbf", "FINZB.dbf", "QZ.dbf", "VDD.dbf", "VDDARH.dbf", "ORDER.dbf"});
        const QString year = YearSuffix(ReadSettings(ini).OnYear);
        for (const char *prefix : {"Zvdb_", "Zkdb_", "Zpdb_", "Zminv_", "Zmink_", "Zminp_", "Zmglv_", "Zmglk_",
                                   "Zmglp_", "Zvdbf_", "Pvdb_", "ZmPv_"})
            paths << qz::resolvePath(program, QLatin1String(prefix) + year + QStringLiteral(".dbf"));
        paths << ini;
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
        return QString();
    }
    return archiveShown(folders, paths, showMessage,
                        QStringLiteral("Базу документів та файл налаштувань збережено в архів "));
}

QString ArchiveUserDictionaries(const ProgramFolders &folders, bool showMessage)
{
    QStringList paths;
    try {
        paths << qz::resolvePath(folders.programDir, QStringLiteral("fpo.dbf"));
        paths << resolvedAll(folders.ndiDir,
                             {"AccDisKr.dbf", "AccDistr.dbf", "Accounts.dbf", "BNP.DBF", "Budget.dbf", "Otrim.dbf",
                              "Pklvidmb.dbf", "Rsk.dbf"});
    } catch (const qz::Error &error) {
        ui::messages().message(error.message());
        return QString();
    }
    return archiveShown(folders, paths, showMessage, QStringLiteral("Довідники користувача збережено в архів "));
}

} // namespace app
