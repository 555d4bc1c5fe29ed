#include "app/ndirefresh.h"

#include "app/archives.h"
#include "app/tablelock.h"
#include "common/programfolders.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/valuecheck.h"
#include "platform/sql/dbfdataset.h"
#include "platform/sql/memload.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace app {

namespace {

// The refusal of a file: the window's text and, on a line below, why.
qz::Error refusal(const QString &reason)
{
    return qz::Error(NdiLoadMessage() + QLatin1Char('\r') + reason);
}

// Opens the file as one of the four tables with every field the program
// reads; throws the refusal otherwise.
void openChecked(const QString &path, sql::DbfDataset &dataset)
{
    const QString fileName = QFileInfo(path).fileName();
    const NdiReference *reference = NdiReferenceOf(fileName);
    if (!reference) {
        throw refusal(
            QStringLiteral("Файл %1 не є жодним з довідників BNK.dbf, KLSTT.dbf, Pklvid.dbf, Bnp.dbf").arg(fileName));
    }
    if (!QFileInfo(path).isFile())
        throw refusal(QStringLiteral("Файл %1 не знайдено").arg(QDir::toNativeSeparators(path)));
    try {
        dataset.setTableName(path);
        dataset.open();
    } catch (const qz::Error &error) {
        throw refusal(error.message());
    }
    QStringList read;
    for (const dbf::FieldDef &field : reference->fields) {
        const QString fault = dbf::fieldFault(dataset.header(), field);
        if (!fault.isEmpty())
            throw refusal(QStringLiteral("У файлі %1 %2").arg(fileName, fault));
        read << field.name;
    }
    try {
        dbf::checkValuesReadable(dbf::DbfTable(path), read);
    } catch (const qz::Error &error) {
        throw refusal(error.message());
    }
}

// Every live record of the open dataset, a value per field.
std::vector<std::vector<QVariant>> rowsOf(sql::DbfDataset &dataset)
{
    const auto &fields = dataset.header().fields;
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(size_t(dataset.recordCount()));
    try {
        for (dataset.first(); !dataset.isEof(); dataset.next()) {
            std::vector<QVariant> row;
            row.reserve(fields.size());
            for (const dbf::Field &field : fields)
                row.push_back(dataset.fieldValue(field.name));
            rows.push_back(std::move(row));
        }
    } catch (const qz::Error &error) {
        throw refusal(error.message());
    }
    return rows;
}

} // namespace

const QList<NdiReference> &NdiReferences()
{
    static const QList<NdiReference> references = {
        {QStringLiteral("BNK.dbf"), {{"MFO", 'N', 9, 0}, {"NAZ", 'C', 38, 0}, {"NCKS", 'C', 4, 0}}},
        {QStringLiteral("KLSTT.dbf"),
         {{"KEKV", 'N', 4, 0}, {"NAMEK", 'C', 50, 0}, {"NA", 'C', 125, 0}, {"PRIM", 'C', 30, 0}}},
        {QStringLiteral("Pklvid.dbf"),
         {{"KPK", 'N', 7, 0}, {"KFK", 'N', 7, 0}, {"NAMEK", 'C', 50, 0}, {"NAMEP", 'C', 254, 0}, {"PRIM", 'C', 50, 0}}},
        {QStringLiteral("Bnp.dbf"), {{"NOMG", 'N', 3, 0}, {"NOM", 'N', 5, 0}, {"NAP", 'C', 140, 0}}},
    };
    return references;
}

const NdiReference *NdiReferenceOf(const QString &fileName)
{
    for (const NdiReference &reference : NdiReferences()) {
        if (reference.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &reference;
    }
    return nullptr;
}

QString NdiLoadMessage()
{
    return QStringLiteral("Неможливо загрузити файл\r помилкова структура або відсутні дрйвера");
}

void LoadNdiFile(const QString &path, data::MemTable &table)
{
    sql::DbfDataset dataset;
    openChecked(path, dataset);
    std::vector<data::MemField> fields;
    for (const dbf::Field &field : dataset.header().fields)
        fields.push_back(sql::memFieldOf(field));
    table.replaceContent(std::move(fields), rowsOf(dataset));
}

QString ReplaceNdiTable(const common::ProgramFolders &folders, const QString &path)
{
    {
        // Every record must read, as it had to when the file was loaded.
        sql::DbfDataset dataset;
        openChecked(path, dataset);
        rowsOf(dataset);
    }
    const QString target = qz::resolvePath(folders.ndiDir, QFileInfo(path).fileName());
    std::optional<TableLock> held;
    if (QFileInfo::exists(target)) {
        held.emplace(target);
        ArchiveFiles(folders, {target});
    }
    qz::copyFileReplacing(path, target);
    return target;
}

} // namespace app
