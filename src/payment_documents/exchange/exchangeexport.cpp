#include "payment_documents/exchange/exchangeexport.h"

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/documents/recordstatus.h"
#include "common/documents/workfileexport.h"
#include "common/tdm.h"
#include "payment_documents/exchange/exchangefiles.h"
#include "platform/core/filenames.h"
#include "platform/core/stagingfolder.h"
#include "platform/data/memtable.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace payment_documents {

namespace {

// One exchange file of an export: built under its working name in the
// program folder, copied under its final name.
struct Target {
    QString workingName;
    QString finalName;
    QString reportLine; // %1 is the path of the copy
    bool keepWorkingFile = false;
    std::vector<int> rows;
};

struct PageTexts {
    QString notLoaded;
    QString notMarked;
};

PageTexts textsOf(ExportPage page)
{
    switch (page) {
    case ExportPage::Legal:
        return {QStringLiteral("Потрібно завантажити юридичні зобов\"язання !"),
                QStringLiteral("Відсутні відмічені юридичні зобов\"язання !")};
    case ExportPage::Financial:
        return {QStringLiteral("Потрібно завантажити фінансові зобов\"язання !"),
                QStringLiteral("Відсутні відмічені фінансові зобов\"язання !")};
    case ExportPage::Instructions:
        break;
    }
    return {QStringLiteral("Потрібно завантажити платіжні інструкції !"),
            QStringLiteral("Відсутні відмічені платіжні інструкції !")};
}

data::MemTable &tableOf(common::Tdm &dm, ExportPage page)
{
    switch (page) {
    case ExportPage::Legal:
        return dm.dxMemR_ZU;
    case ExportPage::Financial:
        return dm.dxMemR_ZF;
    case ExportPage::Instructions:
        break;
    }
    return dm.dxMemR_ZP;
}

ExchangeKind kindOf(ExportPage page)
{
    switch (page) {
    case ExportPage::Legal:
        return ExchangeKind::Legal;
    case ExportPage::Financial:
        return ExchangeKind::Financial;
    case ExportPage::Instructions:
        break;
    }
    return ExchangeKind::Instructions;
}

// The targets of the page, the instruction variants in the order of their
// kinds 6, 11, 12.
std::vector<Target> targetsOf(ExportPage page, const QString &account, const QString &kpol, const QDate &date)
{
    const ExchangeKind kind = kindOf(page);
    const auto finalName = [&](InstructionVariant variant) { return ExchangeFileName(kind, variant, kpol, date); };
    switch (page) {
    case ExportPage::Legal:
        return {{ObligationWorkingName(kind, account),
                 finalName(InstructionVariant::Payments),
                 QStringLiteral("Файл юридичних зобов\"язань %1 cформовано!"),
                 true,
                 {}}};
    case ExportPage::Financial:
        return {{ObligationWorkingName(kind, account),
                 finalName(InstructionVariant::Payments),
                 QStringLiteral("Файл фінансових зобов\"язань %1 cформовано!"),
                 false,
                 {}}};
    case ExportPage::Instructions:
        break;
    }
    return {
        {InstructionWorkingName(InstructionVariant::Payments),
         finalName(InstructionVariant::Payments),
         QStringLiteral("Файл платіжних інструкцій %1 сформовано!"),
         false,
         {}},
        {InstructionWorkingName(InstructionVariant::RemainderSent),
         finalName(InstructionVariant::RemainderSent),
         QStringLiteral("Файл платіжних інструкцій перераховагого залишка %1 сформовано!"),
         false,
         {}},
        {InstructionWorkingName(InstructionVariant::RemainderReceived),
         finalName(InstructionVariant::RemainderReceived),
         QStringLiteral("Файл платіжних інструкцій отриманого залишка %1 сформовано!"),
         false,
         {}},
    };
}

Target &targetOf(std::vector<Target> &targets, ExportPage page, const data::MemTable &table, int row)
{
    if (page != ExportPage::Instructions)
        return targets.front();
    return targets[size_t(VariantOfKind(int(table.value(row, u"VZK").toLongLong())))];
}

// Copies the targets that received rows into the export folder, through a
// staging folder beside it, so that the folder gets them all or none (files
// go into one that exists one by one, each whole); the report lines of those
// that got there and of a failure. False when one did not.
bool copyTargets(common::Tdm &dm, const std::vector<Target> &targets, const QString &folder, QStringList &report)
{
    std::vector<const Target *> copied;
    try {
        qz::StagingFolder staging(folder);
        for (const Target &target : targets) {
            if (target.rows.empty())
                continue;
            documents::copyWorkFile(dm, target.workingName, staging.filePath(target.finalName));
            copied.push_back(&target);
        }
        size_t placed = 0;
        staging.commit([&](const QString &path) { report << copied[placed++]->reportLine.arg(path); });
    } catch (const qz::Error &error) {
        report << error.message();
        return false;
    }
    return true;
}

void clearMarks(data::MemTable &table, const std::vector<Target> &targets)
{
    for (const Target &target : targets) {
        for (int row : target.rows) {
            table.setCurrentRow(row);
            table.edit();
            table.setFieldValue(u"OP", qint64(documents::op::Stored));
            table.post();
        }
    }
}

} // namespace

bool ExportMarked(common::Tdm &dm, ExportPage page, const QString &account, const QString &folderSuffix,
                  QWidget *dialogParent)
{
    data::MemTable &table = tableOf(dm, page);
    const PageTexts texts = textsOf(page);
    if (!table.isActive() || table.rowCount() == 0) {
        ui::messages().message(texts.notLoaded);
        return false;
    }
    const std::vector<int> marked = documents::markedRows(table, u"OP");
    if (marked.empty()) {
        ui::messages().message(texts.notMarked);
        return false;
    }

    const QDate date = table.value(marked.front(), page == ExportPage::Instructions ? u"DA" : u"DATER").toDate();
    std::vector<Target> targets = targetsOf(page, account, dm.OwnKpol, date);
    const ExchangeKind kind = kindOf(page);
    try {
        for (const Target &target : targets)
            common::createTable(dm.folders, target.workingName, ExchangeFieldList(kind).fields, 2);
    } catch (const qz::Error &error) {
        ui::messages().error(error.message());
        return false;
    }
    try {
        documents::ExchangeWriter writer(dm.ADOConnection2, exchangeLayout(kind, dm.settings.BudgetVidB));
        for (int row : marked) {
            Target &target = targetOf(targets, page, table, row);
            writer.append(target.workingName, table, row);
            target.rows.push_back(row);
        }
    } catch (const documents::ExchangeWriteError &error) {
        ui::messages().error(error.message());
        return false;
    }

    const QString chosen =
        ui::chooseFolder(dialogParent, QStringLiteral("Виберіть папку куди буде записана папка з документами"));
    if (chosen.isEmpty())
        return false;
    const QString folder = ExportFolderPath(chosen, account, folderSuffix);
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())) {
        ui::messages().error(QStringLiteral("Неможливо створити папку %1").arg(folder));
        return false;
    }
    QStringList report;
    const bool copied = copyTargets(dm, targets, folder, report);
    if (copied)
        ui::messages().message(report.join(QStringLiteral("\r\n")));
    else
        ui::messages().error(report.join(QStringLiteral("\r\n")));
    for (const Target &target : targets) {
        if (!target.keepWorkingFile)
            QFile::remove(qz::resolvePath(dm.folders.programDir, target.workingName));
    }
    if (copied)
        clearMarks(table, targets);
    table.first();
    return copied;
}

} // namespace payment_documents
