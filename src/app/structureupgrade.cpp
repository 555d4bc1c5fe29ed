#include "app/structureupgrade.h"

#include "app/tablelock.h"

#include "common/commonroutines.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace app {

namespace testhooks {
void (*afterUpgradeStep)(int step) = nullptr;
} // namespace testhooks

namespace {

// Where characters 141-160 of a long text go.
constexpr int kHeadLength = 140;
constexpr int kTailLength = 20;

QString shownUpgradePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void stepDone(int step)
{
    if (testhooks::afterUpgradeStep)
        testhooks::afterUpgradeStep(step);
}

QString definitionText(const dbf::FieldDef &field)
{
    QString text = QChar::fromLatin1(field.type) + QString::number(field.width);
    if (field.decimals > 0)
        text += QLatin1Char('.') + QString::number(field.decimals);
    return text;
}

bool sameDefinition(const dbf::FieldDef &a, const dbf::FieldDef &b)
{
    return QChar::fromLatin1(a.type).toUpper() == QChar::fromLatin1(b.type).toUpper() && a.width == b.width
        && a.decimals == b.decimals;
}

// The table has exactly the listed fields, in any order.
bool hasLayout(const dbf::DbfHeader &header, const std::vector<dbf::FieldDef> &fields)
{
    if (header.fields.size() != fields.size())
        return false;
    for (const dbf::FieldDef &field : fields) {
        const int index = header.fieldIndex(field.name);
        if (index < 0 || !sameDefinition(header.fields[size_t(index)], field))
            return false;
    }
    return true;
}

QByteArrayView trimmedRight(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    return bytes;
}

QByteArray padded(QByteArray bytes, int width)
{
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

// Removes the new table unless the rebuild got as far as renaming it.
class RebuiltFile {
public:
    explicit RebuiltFile(QString path)
        : m_path(std::move(path))
    {
    }
    ~RebuiltFile()
    {
        if (!m_kept && QFileInfo(m_path).isFile())
            QFile::remove(m_path);
    }
    RebuiltFile(const RebuiltFile &) = delete;
    RebuiltFile &operator=(const RebuiltFile &) = delete;
    const QString &path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// Fills the new table from the old one, record by record, refusing any value
// that would not come through whole.
class RecordCopy {
public:
    RecordCopy(const dbf::DbfTable &source, dbf::DbfTable &target)
        : m_source(source),
          m_target(target)
    {
        plan();
    }

    void run()
    {
        const QByteArray blank = m_target.blankRecord().bytes();
        QByteArray bytes = blank;
        m_target.begin();
        for (auto scan = m_source.scan(); scan.next();) {
            const dbf::RecordRef record = scan.record();
            if (record.isDeleted())
                continue;
            m_recordNumber = scan.index() + 1;
            std::memcpy(bytes.data(), blank.constData(), size_t(blank.size()));
            for (const Span &span : m_spans)
                std::memcpy(bytes.data() + span.to, record.raw().data() + span.from, size_t(span.length));
            dbf::RecordBuffer row(m_target.sharedHeader(), m_target.codePage(), bytes);
            for (const Conversion &c : m_conversions)
                convert(record, c.from, row, c.to);
            for (const Split &split : m_splits)
                splitText(record, split, row);
            m_target.append(row);
        }
        m_target.commit();
    }

private:
    struct Span { // bytes copied as they are
        int from;
        int to;
        int length;
    };
    struct Conversion { // a value taken through its meaning
        int from;
        int to;
    };
    struct Split { // NAZ 1-140 into NAZ, 141-160 into NAZ1
        int from;
        int head;
        int tail;
        int oldTail; // the old table's own NAZ1, or -1
    };

    void plan()
    {
        const dbf::DbfHeader &from = m_source.header();
        const dbf::DbfHeader &to = m_target.header();
        const bool samePage = m_source.codePage() == m_target.codePage();
        std::vector<bool> splitHead(to.fields.size(), false);
        for (const QString &name : {QStringLiteral("NAZ"), QStringLiteral("NAP")}) {
            const QString tailName = name + QLatin1Char('1');
            const int source = from.fieldIndex(name);
            const int head = to.fieldIndex(name);
            const int tail = to.fieldIndex(tailName);
            if (source >= 0 && head >= 0 && tail >= 0 && from.fields[size_t(source)].type == 'C'
                && from.fields[size_t(source)].width > kHeadLength) {
                m_splits.push_back({source, head, tail, from.fieldIndex(tailName)});
                splitHead[size_t(head)] = true;
            }
        }
        for (size_t j = 0; j < to.fields.size(); ++j) {
            const dbf::Field &target = to.fields[j];
            const int i = from.fieldIndex(target.name);
            if (i < 0 || splitHead[j])
                continue;
            const dbf::Field &source = from.fields[size_t(i)];
            if (sameDefinition(source, target) && (samePage || target.type != 'C')) {
                if (!m_spans.empty() && m_spans.back().from + m_spans.back().length == source.offset
                    && m_spans.back().to + m_spans.back().length == target.offset)
                    m_spans.back().length += target.width;
                else
                    m_spans.push_back({source.offset, target.offset, target.width});
            } else {
                m_conversions.push_back({i, int(j)});
            }
        }
    }

    [[noreturn]] void misfit(int field, const QString &value, const QString &why) const
    {
        throw qz::Error(QStringLiteral("Таблиця %1, запис №%2, поле %3: значення %4 %5")
                            .arg(shownUpgradePath(m_source.path()))
                            .arg(m_recordNumber)
                            .arg(m_source.header().fields[size_t(field)].name, qz::quotedValue(value), why));
    }

    [[noreturn]] void doesNotFit(const dbf::RecordRef &record, int from, const dbf::FieldDef &target) const
    {
        misfit(from, record.text(from),
               QStringLiteral("не вміщується без втрат у поле %1").arg(definitionText(target)));
    }

    // The text of a character field in the new table's code page, trailing
    // blanks left out.
    QByteArray textIn(const dbf::RecordRef &record, int from) const
    {
        const QByteArrayView raw = trimmedRight(record.raw(from));
        if (m_source.codePage() == m_target.codePage())
            return raw.toByteArray();
        const QString text = record.text(from);
        QByteArray bytes = dbf::encode(m_target.codePage(), text);
        // Letters the page lacks become "?".
        if (bytes.count('?') > text.count(QLatin1Char('?')))
            misfit(from, text, QStringLiteral("має символи, яких немає в кодовій сторінці нової таблиці"));
        return bytes;
    }

    void convert(const dbf::RecordRef &record, int from, dbf::RecordBuffer &row, int to) const
    {
        if (record.isBlank(from))
            return; // stays blank
        const dbf::Field &source = m_source.header().fields[size_t(from)];
        const dbf::Field &target = row.header().fields[size_t(to)];
        const QByteArray raw = trimmedRight(record.raw(from)).trimmed().toByteArray();
        switch (target.type) {
        case 'C': {
            QByteArray bytes;
            if (source.type == 'C')
                bytes = textIn(record, from);
            else if ((source.type == 'D' && record.date(from)) || source.type == 'L'
                     || ((source.type == 'N' || source.type == 'F') && record.number(from)))
                bytes = raw;
            if (bytes.isEmpty() || bytes.size() > target.width)
                doesNotFit(record, from, target);
            row.setRaw(to, padded(bytes, target.width));
            return;
        }
        case 'N':
        case 'F': {
            std::optional<dbf::Decimal> value;
            if (source.type == 'N' || source.type == 'F')
                value = record.number(from);
            else if (source.type == 'C')
                value = dbf::Decimal::parse(std::string_view(raw.constData(), size_t(raw.size())));
            if (!value)
                doesNotFit(record, from, target);
            try {
                row.setNumber(to, *value);
            } catch (const dbf::DbfError &) {
                doesNotFit(record, from, target);
            }
            if (row.number(to) != value)
                doesNotFit(record, from, target);
            return;
        }
        case 'D': {
            std::optional<QDate> date;
            if (source.type == 'D')
                date = record.date(from);
            else if (source.type == 'C' && raw.size() == 8) {
                const QDate parsed = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd"));
                if (parsed.isValid())
                    date = parsed;
            }
            if (!date)
                doesNotFit(record, from, target);
            row.setDate(to, *date);
            return;
        }
        default:
            doesNotFit(record, from, target);
        }
    }

    void splitText(const dbf::RecordRef &record, const Split &split, dbf::RecordBuffer &row) const
    {
        // Each append gives the table a new header: the row holds the one it was made with.
        const dbf::DbfHeader &to = row.header();
        const QByteArray text = textIn(record, split.from);
        const dbf::Field &head = to.fields[size_t(split.head)];
        const dbf::Field &tail = to.fields[size_t(split.tail)];
        if (text.size() > kHeadLength + kTailLength || std::min<qsizetype>(text.size(), kHeadLength) > head.width)
            doesNotFit(record, split.from, head);
        row.setRaw(split.head, padded(text.left(kHeadLength), head.width));
        if (text.size() <= kHeadLength)
            return;
        if (split.oldTail >= 0 && !record.isBlank(split.oldTail)) {
            misfit(split.oldTail, record.text(split.oldTail),
                   QStringLiteral("не дає місця символам 141-160 поля %1").arg(to.fields[size_t(split.head)].name));
        }
        const QByteArray rest = text.mid(kHeadLength);
        if (rest.size() > tail.width)
            doesNotFit(record, split.from, tail);
        row.setRaw(split.tail, padded(rest, tail.width));
    }

    const dbf::DbfTable &m_source;
    dbf::DbfTable &m_target;
    std::vector<Span> m_spans;
    std::vector<Conversion> m_conversions;
    std::vector<Split> m_splits;
    int m_recordNumber = 0;
};

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Renames a file over another; throws naming the target.
void renameOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error) {
        throw qz::Error(QStringLiteral("Не вдалося замінити файл %1: %2")
                            .arg(shownUpgradePath(to), QString::fromLocal8Bit(error.message())));
    }
}

// Puts the old file into bak under its own name, replacing what is there:
// a second name of the same bytes, linked under a temporary name and renamed
// into place, so a table of hundreds of megabytes costs no copy; a copy where
// the file system has no links. A rebuild killed after this step has left
// the file there already: a rename between two names of one file would do
// nothing and leave the temporary name behind.
void keepInBak(const QString &file, const QString &target)
{
    const QString linked = target + QStringLiteral(".new");
    QFile::remove(linked);
    std::error_code same;
    if (std::filesystem::equivalent(nativePath(file), nativePath(target), same))
        return;
    std::error_code error;
    std::filesystem::create_hard_link(nativePath(file), nativePath(linked), error);
    if (error) {
        qz::copyFileReplacing(file, target);
        return;
    }
    try {
        renameOver(linked, target);
    } catch (...) {
        QFile::remove(linked);
        throw;
    }
}

// Writes the file's data to the disk.
void flushToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || ::fsync(file.handle()) != 0)
        throw qz::Error(QStringLiteral("Не вдалося записати файл %1").arg(shownUpgradePath(path)));
}

bool upgrade(const QString &path, const std::vector<dbf::FieldDef> &fields, unsigned char languageByte)
{
    const QString file = qz::resolvePath(path);
    // A header is read without the lock: programs started together all
    // check their tables, and only a change keeps the others waiting.
    if (hasLayout(dbf::DbfTable(file).header(), fields))
        return false;
    const TableLock held(file);
    // Another program may have rebuilt the table while this one waited.
    const dbf::DbfTable old(file);
    if (hasLayout(old.header(), fields))
        return false;

    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    RebuiltFile rebuilt(qz::resolvePath(folder, info.completeBaseName() + QStringLiteral(".qz")));
    dbf::DbfTable::create(rebuilt.path(), fields, {languageByte, old.header().yearStyle()});
    {
        dbf::DbfTable table(rebuilt.path());
        RecordCopy(old, table).run();
    }
    flushToDisk(rebuilt.path());
    stepDone(1);

    const QString bak = qz::resolvePath(folder, QStringLiteral("bak"));
    common::EnsureDir(bak, true);
    keepInBak(file, qz::resolvePath(bak, info.fileName()));
    stepDone(2);

    QFile::setPermissions(rebuilt.path(), QFile::permissions(file));
    renameOver(rebuilt.path(), file);
    rebuilt.keep();
    return true;
}

unsigned char languageByteOf(std::optional<int> codePage)
{
    return codePage && dbf::codePageOfNumber(*codePage) == qz::CodePage::Cp1251 ? dbf::kLanguageByte1251
                                                                                : dbf::kLanguageByte866;
}

} // namespace

bool UpgradeDbfStructure(const QString &path, const dbf::FieldList &fieldList)
{
    return upgrade(path, fieldList.fields, languageByteOf(fieldList.codePage));
}

bool UpgradeDbfStructureCp(const QString &path, const dbf::FieldList &fieldList, int codePage)
{
    return upgrade(path, fieldList.fields, languageByteOf(codePage));
}

} // namespace app
