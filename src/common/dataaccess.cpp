#include "common/dataaccess.h"

#include "common/programfolders.h"
#include "platform/core/filenames.h"
#include "platform/core/variantnumbers.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/codepageevidence.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/sql/connection.h"
#include "platform/sql/dbfdataset.h"
#include "platform/sql/memload.h"
#include "platform/sql/sqlerror.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>
#include <map>

namespace common {

namespace {

// Every failure to read a table is reported in one of two texts: a missing
// file names it and its folder (for `NDI` as the program always has,
// "...\NDI"); any other failure names the file, the folder and the error.
QString missingFileText(const QString &fileName, const QString &folder)
{
    const bool ndi = QFileInfo(folder).fileName().compare(QLatin1String("NDI"), Qt::CaseInsensitive) == 0;
    return QStringLiteral("Файл %1 не знайдено!\rПеревірте його існування в папці %2")
        .arg(fileName, ndi ? QStringLiteral("...\\NDI") : QDir::toNativeSeparators(folder));
}

QString readFailureText(const QString &fileName, const QString &folder, const QString &error)
{
    return QStringLiteral("Не вдалося прочитати файл %1 у папці %2:\r%3")
        .arg(fileName, QDir::toNativeSeparators(folder), error);
}

// The table a statement reads: the text from FROM to the end of the first
// ".dbf", without line breaks and quotes.
QString tableNameOf(const QString &sql)
{
    const qsizetype from = sql.indexOf(QLatin1String("from"), 0, Qt::CaseInsensitive);
    if (from < 0)
        return QStringLiteral("невизначена назва");
    QString name = sql.mid(from + 4);
    const qsizetype dbf = name.indexOf(QLatin1String(".dbf"), 0, Qt::CaseInsensitive);
    if (dbf >= 0)
        name.truncate(dbf + 4);
    name.remove(QRegularExpression(QStringLiteral("[\\r\\n'\"]")));
    return name.trimmed();
}

// Names from "a;b;" with their values.
std::vector<std::pair<QString, QVariant>> pairedParameters(const QString &names, const QVariant &values)
{
    QStringList list = names.split(QLatin1Char(';'));
    if (!list.isEmpty() && list.last().trimmed().isEmpty())
        list.removeLast();
    const bool hasValues = values.isValid() && !values.isNull();
    if (list.isEmpty() && hasValues)
        throw DataAccessError(QStringLiteral("не задано назви параметрів"));
    if (!list.isEmpty() && !hasValues)
        throw DataAccessError(QStringLiteral("не задано значення параметрів"));
    std::vector<std::pair<QString, QVariant>> pairs;
    const bool array = values.metaType().id() == QMetaType::QVariantList;
    const QVariantList elements = array ? values.toList() : QVariantList();
    for (qsizetype k = 0; k < list.size(); ++k)
        pairs.emplace_back(list[k].trimmed(), array ? elements.value(k) : values);
    return pairs;
}

void setParameters(sql::Query &query, const QString &names, const QVariant &values, bool typed)
{
    for (const auto &[name, value] : pairedParameters(names, values)) {
        if (!query.hasParameter(name))
            continue;
        if (typed)
            query.setParameterType(name, ParamTypeOf(value));
        query.setParameter(name, value);
    }
}

// A query on the same connection over part of another's text, with its
// parameter values and types, run up to its first row.
void runPart(const sql::Query &query, const QString &text, sql::Query &part)
{
    part.setSql(text);
    for (const QString &name : part.parameterNames()) {
        part.setParameterType(name, query.parameterType(name));
        part.setParameter(name, query.parameter(name));
    }
    part.openFirstRow();
}

template <typename Source, typename Destination>
void copyFields(Source &source, Destination &destination, const QString &fields, bool append, bool sourceOpen,
                bool destinationOpen)
{
    if (!sourceOpen)
        throw DataAccessError(QStringLiteral("Err In File"));
    if (!destinationOpen)
        throw DataAccessError(QStringLiteral("Err Out File"));
    try {
        if (append)
            destination.append();
        else
            destination.edit();
        for (const QString &field : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            destination.setFieldValue(field.trimmed(), source.fieldValue(field.trimmed()));
        destination.post();
    } catch (const qz::Error &) {
        destination.cancel();
        throw DataAccessError(QStringLiteral("Err Update"));
    }
}

} // namespace

QString VfpConnectionString(const QString &folder)
{
    return QStringLiteral(
               "Provider=VFPOLEDB.1;Mode=Share Deny None;NULL=TRUE;Extended Properties=\"\";User ID=\"\";"
               "Password=\"\";Mask Password=False;Cache Authentication=False;Encrypt Password=False;"
               "Collating Sequence=RUSSIAN;DSN=\"\";DELETED=true;CODEPAGE=1251;MVCOUNT=16384;"
               "NULL=FalseENGINEBEHAVIOR=90;TABLEVALIDATE=3;REFRESH=5;VARCHARMAPPING=False;ANSI=True;REPROCESS=5;"
               "Data Source=\"%1\"")
        .arg(folder);
}

bool LoadQueryToMem(sql::Query &query, data::MemTable &table, const QString &names, const QVariant &values)
{
    const QString folder = query.connection() ? query.connection()->folder() : QString();
    try {
        query.close();
        setParameters(query, names, values, false);
        sql::loadMemTable(query, table);
        query.close();
        return true;
    } catch (const sql::MissingTableError &e) {
        ui::messages().message(missingFileText(e.fileName(), e.folder()));
    } catch (const qz::Error &e) {
        ui::messages().message(readFailureText(tableNameOf(query.sql()), folder, e.message()));
    }
    query.close();
    return false;
}

void LoadNdiList(sql::Query &query, data::MemTable &table, const QString &fileName)
{
    try {
        query.close();
        sql::loadMemTable(query, table);
        query.close();
    } catch (const std::exception &) {
        query.close();
        ui::messages().message(
            QStringLiteral("Файл %1 не знайдено!\rПеревірте його існування в папці ...\\NDI").arg(fileName));
    }
}

void ReloadCodeList(sql::Query &query, data::MemTable &codes)
{
    LoadNdiList(query, codes, QStringLiteral("Klstt.dbf"));
}

bool RefreshMem(sql::Query &query, data::MemTable &table)
{
    return LoadQueryToMem(query, table);
}

bool QueryIsEmpty(sql::Query &query)
{
    query.close();
    const QStringList lines = query.sqlLines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            sql::Query part(query.connection());
            runPart(query, lines.mid(i).join(QLatin1Char('\n')), part);
            return part.isEmpty();
        }
    }
    throw sql::SqlError(QStringLiteral("Запит %1 не має частини SELECT").arg(query.name()));
}

bool SelectHasData(sql::Query &query)
{
    const QString text = query.sql();
    const qsizetype select = text.toUpper().indexOf(QLatin1String("SELECT"));
    if (select < 0)
        throw sql::SqlError(QStringLiteral("Запит %1 не має частини SELECT").arg(query.name()));
    sql::Query part(query.connection());
    runPart(query, text.mid(select), part);
    return !part.isEmpty() && !part.value(0, 0).toString().isEmpty();
}

void ReconnectKeepQueries(sql::Connection &connection, const QString &tableFileName)
{
    const QString file = tableFileName.toUpper();
    std::vector<std::pair<sql::Query *, int>> reopen;
    for (sql::Query *query : connection.openQueries()) {
        const QString text = query->sql().trimmed().toUpper();
        if (text.contains(QLatin1String("INSERT")))
            continue;
        if (text.contains(QLatin1String("SELECT")) && text.contains(file)) {
            query->close();
            continue;
        }
        reopen.emplace_back(query, query->recNo());
    }
    connection.close();
    connection.open();
    for (const auto &[query, recNo] : reopen) {
        query->open();
        query->setRecNo(recNo);
    }
}

bool OpenDbf(const ProgramFolders &folders, sql::DbfDataset &dataset, const QString &fileName, bool inNdi, int codeMode)
{
    const QString folder = inNdi ? folders.ndiDir : folders.programDir;
    const QString path = qz::resolvePath(folder, fileName);
    try {
        dataset.close();
        dataset.setTableName(path);
        if (!QFileInfo::exists(path)) {
            ui::messages().message(missingFileText(fileName.toUpper(), folder));
            return false;
        }
        switch (codeMode) {
        case 1:
            dataset.setCodePage(dbf::CodePage::Cp866);
            break;
        case 2:
            dataset.setCodePage(dbf::CodePage::Cp1251);
            break;
        case 0: {
            // The page the first records show, whatever the byte names.
            const dbf::DbfTable table(path, dbf::DbfTable::OpenOptions{dbf::CodePage::Cp1251});
            if (table.recordCount() > 0)
                dataset.setCodePage(dbf::CodePageEvidence::ofTable(table).page());
            else
                dataset.setCodePage(dbf::codePageOfLanguageByte(table.header().languageByte));
            break;
        }
        default:
            break;
        }
        dataset.open();
    } catch (const qz::Error &e) {
        ui::messages().message(readFailureText(fileName.toUpper(), folder, e.message()));
    }
    return dataset.isOpen();
}

sql::Query::ParameterType ParamTypeOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool || qz::integerOf(value))
        return sql::Query::ParameterType::Integer;
    if (qz::floatOf(value))
        return sql::Query::ParameterType::Real;
    if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
        return sql::Query::ParameterType::Date;
    return sql::Query::ParameterType::Text;
}

namespace {

bool runDatasetSql(sql::Query &query, const QString &sql, const QString &names, const QVariant &values, bool open)
{
    try {
        query.close();
        query.setSql(sql);
        const bool hasValues = values.isValid() && !values.isNull();
        if (names.trimmed().isEmpty() == hasValues)
            throw DataAccessError(QStringLiteral("помилка в параметрах запиту"));
        if (hasValues)
            setParameters(query, names, values, true);
        if (open)
            query.open();
        else
            query.execute();
        return true;
    } catch (const qz::Error &) {
        return false;
    }
}

} // namespace

bool OpenDatasetSql(sql::Query &query, const QString &sql, const QString &names, const QVariant &values)
{
    return runDatasetSql(query, sql, names, values, true);
}

bool ExecDatasetSql(sql::Query &query, const QString &sql, const QString &names, const QVariant &values)
{
    return runDatasetSql(query, sql, names, values, false);
}

bool CreateDbf(const ProgramFolders &folders, const QString &fileName, const QString &fieldList, int codeMode,
               bool inNdi)
{
    try {
        createTable(folders, fileName, dbf::parseFieldList(fieldList).fields, codeMode, inNdi);
        return true;
    } catch (const qz::Error &) {
        return false;
    }
}

void createTable(const ProgramFolders &folders, const QString &fileName, const std::vector<dbf::FieldDef> &fields,
                 int codeMode, bool inNdi)
{
    createTable(qz::joinPath(inNdi ? folders.ndiDir : folders.programDir, fileName), fields, codeMode);
}

void createTable(const QString &path, const std::vector<dbf::FieldDef> &fields, int codeMode)
{
    const unsigned char languageByte = codeMode == 2 ? dbf::kLanguageByte1251 : dbf::kLanguageByte866;
    dbf::DbfTable::create(path, fields, {languageByte, dbf::HeaderYear::TwoDigits});
}

void CopyFieldValues(sql::DbfDataset &source, sql::DbfDataset &destination, const QString &fields, bool append)
{
    copyFields(source, destination, fields, append, source.isOpen(), destination.isOpen());
}

void CopyFieldValues(sql::DbfDataset &source, data::MemTable &destination, const QString &fields, bool append)
{
    copyFields(source, destination, fields, append, source.isOpen(), destination.isActive());
}

void CopyFieldValues(data::MemTable &source, sql::DbfDataset &destination, const QString &fields, bool append)
{
    copyFields(source, destination, fields, append, source.isActive(), destination.isOpen());
}

void CopyFieldValues(data::MemTable &source, data::MemTable &destination, const QString &fields, bool append)
{
    copyFields(source, destination, fields, append, source.isActive(), destination.isActive());
}

void CopyStructureToMem(const sql::DbfDataset &dataset, data::MemTable &table)
{
    if (!dataset.isOpen())
        throw DataAccessError(QStringLiteral("не визанчено файл для створення структури"));
    std::vector<data::MemField> fields;
    for (const dbf::Field &field : dataset.header().fields)
        fields.push_back(sql::memFieldOf(field));
    table.close();
    table.open();
    table.setFields(std::move(fields));
}

bool CheckPayerAccount(const QString &account, QChar)
{
    return !account.trimmed().isEmpty();
}

} // namespace common
