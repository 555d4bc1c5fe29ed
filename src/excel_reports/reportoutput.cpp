/*
 * Turns a filled workbook into a file on disk and shows it to the user. HandOverWorkbook makes the
 * folder first, then picks a free name, saves and opens, so an error from the folder or the save
 * means nothing is opened.
 */
#include "excel_reports/reportoutput.h"

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"
#include "platform/xlsx/workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace excel_reports {

QString ReportsFolder(const QString &dataFolder)
{
    return qz::resolvePath(dataFolder, QStringLiteral("Звіти"));
}

QString NewReportFilePath(const QString &folder, const QString &baseName)
{
    const QString stem = baseName + QLatin1Char(' ') + qz::now().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = qz::resolvePath(folder, stem + QStringLiteral(".xlsx"));
    // If stem.xlsx and stem (2).xlsx exist, n reaches 3 and the result is stem (3).xlsx; with no
    // file in the way the body never runs.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = qz::resolvePath(folder, QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n));
    return path;
}

void OpenReportFile(const QString &path)
{
    if (!ui::openUrl(QUrl::fromLocalFile(path)))
        ui::messages().message(QStringLiteral("Звіт збережено у файлі %1, але немає програми, щоб його відкрити")
                                   .arg(QDir::toNativeSeparators(path)));
}

QString HandOverWorkbook(const xlsx::Workbook &book, const QString &folder, const QString &baseName)
{
    // mkpath also succeeds for a folder that already exists, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw qz::Error(QStringLiteral("Не вдалося створити папку %1").arg(QDir::toNativeSeparators(folder)));
    const QString path = NewReportFilePath(folder, baseName);
    book.save(path);
    OpenReportFile(path);
    return path;
}

} // namespace excel_reports
