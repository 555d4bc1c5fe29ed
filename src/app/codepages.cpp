#include "app/codepages.h"

#include "app/tablelock.h"

#include "common/gaugeservice.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/dbf/codepageevidence.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/messageservice.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace app {

namespace {

constexpr qint64 kLanguageByteOffset = 29;
constexpr int kCodePage866 = 101;
constexpr int kCodePage1251 = 201;

// A file of the folders that is no table the program can read (a year table
// overwritten by another file): said as such, not as a table held elsewhere.
class NotATable : public qz::Error {
public:
    using qz::Error::Error;
};

// What the code-page step reads of a table: its byte and what its first
// records say of their page (nothing without records).
struct TableText {
    unsigned char languageByte = 0;
    std::optional<dbf::CodePageEvidence> evidence;
};

TableText readTableText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw qz::fileError(QStringLiteral("Не вдалося відкрити файл"), file.fileName(), file);
    // Only the first 32 bytes must be a table's: tables of other programs
    // with field types the program does not read get their byte too.
    const QByteArray prefix = file.read(32);
    quint16 headerLength = 0;
    try {
        headerLength = dbf::DbfHeader::headerLengthOf(prefix, file.size(), path);
    } catch (const dbf::DbfError &error) {
        throw NotATable(error.message());
    }
    TableText text;
    text.languageByte = static_cast<unsigned char>(prefix[kLanguageByteOffset]);
    const qint32 records = dbf::readInt32(prefix.constData() + 4);
    const quint16 recordLength = dbf::readUInt16(prefix.constData() + 10);
    if (records < 0 || recordLength == 0 || headerLength + qint64(records) * recordLength > file.size()) {
        throw NotATable(QStringLiteral("Файл %1 пошкоджено або це не таблиця DBF: записи, вказані в заголовку, "
                                       "у ньому не вміщаються")
                            .arg(qz::nativeName(path)));
    }
    if (records == 0)
        return text;
    if (!file.seek(headerLength))
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), file.fileName(), file);
    const QByteArray sample = file.read(qint64(std::min(records, dbf::CodePageEvidence::kRecords)) * recordLength);
    if (file.error() != QFileDevice::NoError)
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), file.fileName(), file);
    text.evidence = dbf::CodePageEvidence::ofRecords(sample, recordLength);
    return text;
}

int numberOf(qz::CodePage page)
{
    return page == qz::CodePage::Cp866 ? kCodePage866 : kCodePage1251;
}

bool isTemplate(const QString &fileName)
{
    static const char *const templates[] = {"Zplat.Dbf",  "Zfinzb.Dbf", "ZUrzb1.Dbf", "zvdd1.dbf", "Zzdb1.Dbf",
                                            "ZzPvdb.Dbf", "Zmin.Dbf",   "Zzdbu1.Dbf", "Zzdbu.Dbf", "Zfpo.Dbf"};
    for (const char *name : templates) {
        if (fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString pageName(qz::CodePage page)
{
    return page == qz::CodePage::Cp866 ? QStringLiteral("866") : QStringLiteral("1251");
}

// Says in the progress window (when there is one) why a table keeps its byte.
void keptLine(common::GaugeService *gauge, const QString &path, const dbf::CodePageEvidence &evidence,
              qz::CodePage wanted)
{
    if (!gauge)
        return;
    const QString why = evidence.page() == wanted
        ? QStringLiteral("за його записами кодову сторінку не визначено однозначно")
        : QStringLiteral("його записи в кодовій сторінці %1").arg(pageName(evidence.page()));
    gauge->AddGaugeLine(QStringLiteral("Кодову сторінку файлу %1 не змінено: %2").arg(QFileInfo(path).fileName(), why));
}

// The code page to give a table that should have the byte `wanted`: none
// when it has it, or when its text does not clearly read right in that page
// (CodePageEvidence::clearlyIn(): the table keeps its byte and the progress
// window says so).
std::optional<int> codePageToSet(const QString &path, unsigned char wanted, common::GaugeService *gauge)
{
    const TableText text = readTableText(path);
    if (text.languageByte == wanted)
        return std::nullopt;
    const qz::CodePage wantedPage = *dbf::codePageOfLanguageByte(wanted);
    const bool samePage = dbf::codePageOfLanguageByte(text.languageByte) == wantedPage;
    if (samePage || !text.evidence || text.evidence->clearlyIn(wantedPage))
        return numberOf(wantedPage);
    keptLine(gauge, path, *text.evidence, wantedPage);
    return std::nullopt;
}

// fpo.dbf takes the page of its own text when its records clearly show it;
// an empty one keeps whatever it has.
std::optional<int> networkCodePageToSet(const QString &path, common::GaugeService *gauge)
{
    const TableText text = readTableText(path);
    if (!text.evidence)
        return std::nullopt;
    const qz::CodePage page = text.evidence->page();
    if (text.languageByte == dbf::languageByteOf(page))
        return std::nullopt;
    if (dbf::codePageOfLanguageByte(text.languageByte) == page || text.evidence->clearlyIn(page))
        return numberOf(page);
    keptLine(gauge, path, *text.evidence, page);
    return std::nullopt;
}

// A byte to write.
struct Change {
    QString path;
    QString name;   // as the failure names it
    QString reason; // the failure's second line
    int codePage;
};

// Runs one table's step; a failure gets its box and the walk goes on.
template <typename Step>
void eachTable(const QString &fileName, const QString &reason, Step &&step)
{
    const QString failed = QStringLiteral("не можливо встановити кодову сторінку в файлі") + fileName + u'\r';
    try {
        step();
    } catch (const NotATable &error) {
        ui::messages().message(failed + QStringLiteral("файл не є таблицею, яку програма може прочитати\r")
                                   + error.message(),
                               QStringLiteral("ПОМИЛКА!!!"));
    } catch (const std::exception &) {
        ui::messages().message(failed + reason, QStringLiteral("ПОМИЛКА!!!"));
    }
}

} // namespace

int DetectDbfCodePage(const QString &path)
{
    const TableText text = readTableText(qz::resolvePath(path));
    return text.evidence ? numberOf(text.evidence->page()) : int(text.languageByte);
}

void SetDbfCodePage(const QString &path, int codePage)
{
    const std::optional<qz::CodePage> page = dbf::codePageOfNumber(codePage);
    if (!page)
        throw qz::Error(QStringLiteral("Невідома кодова сторінка %1").arg(codePage));
    const char wanted = char(dbf::languageByteOf(*page));

    const QString resolved = qz::resolvePath(path);
    const TableLock held(resolved);
    QFile file(resolved);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw qz::fileError(QStringLiteral("Не вдалося відкрити файл"), file.fileName(), file);
    char current = 0;
    if (!file.seek(kLanguageByteOffset) || !file.getChar(&current))
        throw qz::fileError(QStringLiteral("Не вдалося прочитати файл"), file.fileName(), file);
    if (current == wanted)
        return;
    if (!file.seek(kLanguageByteOffset) || !file.putChar(wanted) || !file.flush())
        throw qz::fileError(QStringLiteral("Не вдалося записати у файл"), file.fileName(), file);
}

void FixCodePages(common::Tdm &dm, common::GaugeService *gauge)
{
    // What to change is read first, so that a start with nothing to change
    // leaves the connections alone.
    std::vector<Change> changes;
    auto plan = [&](const QString &folder, const QString &name, const QString &reason, auto &&codePageToSet) {
        const QString path = qz::joinPath(folder, name);
        eachTable(name, reason, [&] {
            if (const std::optional<int> codePage = codePageToSet(path))
                changes.push_back({path, name, reason, *codePage});
        });
    };
    const QString &ndi = dm.folders.ndiDir;
    const QString ndiReason = QStringLiteral("файл заблоковано або недостатньо прав");
    for (const QString &name : qz::findFiles(ndi, QStringLiteral("*.dbf")))
        plan(ndi, name, ndiReason,
             [&](const QString &path) { return codePageToSet(path, dbf::kLanguageByte866, gauge); });
    const QString &program = dm.folders.programDir;
    const QString programReason = QStringLiteral("файл заблоковано або не достатньо прав");
    for (const QString &name : qz::findFiles(program, QStringLiteral("*.dbf"))) {
        plan(program, name, programReason, [&](const QString &path) {
            if (name.compare(u"fpo.dbf", Qt::CaseInsensitive) == 0)
                return networkCodePageToSet(path, gauge);
            return codePageToSet(path, isTemplate(name) ? dbf::kLanguageByte1251 : dbf::kLanguageByte866, gauge);
        });
    }
    if (changes.empty())
        return;

    sql::Connection *const connections[] = {&dm.ADOConnection1, &dm.ADOConnection2, &dm.datasetConnection};
    std::vector<sql::Connection *> open;
    for (sql::Connection *connection : connections) {
        if (connection->isOpen()) {
            open.push_back(connection);
            connection->close();
        }
    }
    for (const Change &change : changes)
        eachTable(change.name, change.reason, [&] { SetDbfCodePage(change.path, change.codePage); });
    for (sql::Connection *connection : open)
        connection->open();
}

} // namespace app
