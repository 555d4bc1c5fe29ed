#include "platform/core/inifile.h"

#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <optional>
#include <vector>

namespace qz {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// One line of the file: its text and the bytes that ended it ("\r\n", "\n",
// or none for a last line without a line end).
struct Line {
    QString text;
    QByteArray end;
};

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// True when reading would take a pair of quotes off the (trimmed) value.
bool hasEnclosingQuotes(QStringView value)
{
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

// The name of a "[Name]" line, trimmed.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// Position of the "=" of a "key=value" line; -1 for comments and other lines.
qsizetype equalsOf(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#') || trimmed.startsWith(u'['))
        return -1;
    return line.indexOf(u'=');
}

QStringView keyOf(QStringView line, qsizetype equals)
{
    return line.left(equals).trimmed();
}

QStringView rawValueOf(QStringView line, qsizetype equals)
{
    return line.mid(equals + 1).trimmed();
}

// The text as written after "=": one line, trimmed, quoted when reading would
// otherwise take its own quotes off.
QString writtenForm(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    line = line.trimmed();
    if (hasEnclosingQuotes(line))
        line = line.front() + line + line.front();
    return line;
}

} // namespace

class IniFile::Private {
public:
    QString path;
    std::vector<Line> lines;

    // Index of the "[section]" line, or -1.
    int findSection(QStringView section) const
    {
        for (int i = 0; i < int(lines.size()); ++i) {
            const std::optional<QStringView> name = sectionName(lines[i].text);
            if (name && name->compare(section, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // One past the last line of the section that starts at `header`.
    int sectionEnd(int header) const
    {
        int i = header + 1;
        while (i < int(lines.size()) && !sectionName(lines[i].text))
            ++i;
        return i;
    }

    // Index of the key's line in the section, or -1.
    int findKey(QStringView section, QStringView key) const
    {
        const int header = findSection(section);
        if (header < 0)
            return -1;
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const qsizetype equals = equalsOf(lines[i].text);
            if (equals >= 0 && keyOf(lines[i].text, equals).compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // Inserts a line at `index`, giving a line end to the line before it when
    // that line had none (the last line of the file).
    void insertLine(int index, const QString &text)
    {
        if (index > 0 && lines[index - 1].end.isEmpty())
            lines[index - 1].end = kCrLf;
        lines.insert(lines.begin() + index, Line{text, kCrLf});
    }
};

IniFile::IniFile()
    : d(std::make_unique<Private>())
{
}

IniFile::IniFile(const QString &path)
    : IniFile()
{
    load(path);
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile &&) noexcept = default;
IniFile &IniFile::operator=(IniFile &&) noexcept = default;

void IniFile::load(const QString &path)
{
    d->path = path;
    d->lines.clear();
    const QString resolved = resolvePath(path);
    if (!QFileInfo::exists(resolved))
        return;
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("Не вдалося прочитати файл"), resolved, file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fileError(QStringLiteral("Не вдалося прочитати файл"), resolved, file);

    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            d->lines.push_back({decode(CodePage::Cp1251, QByteArrayView(bytes).sliced(start)), QByteArray()});
            break;
        }
        const bool crlf = newline > start && bytes[newline - 1] == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        d->lines.push_back({decode(CodePage::Cp1251, QByteArrayView(bytes).sliced(start, textEnd - start)),
                            crlf ? kCrLf : QByteArrayLiteral("\n")});
        start = newline + 1;
    }
}

const QString &IniFile::path() const
{
    return d->path;
}

bool IniFile::contains(QStringView section, QStringView key) const
{
    return d->findKey(section, key) >= 0;
}

QString IniFile::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    const int index = d->findKey(section, key);
    if (index < 0)
        return defaultValue;
    const QString &line = d->lines[index].text;
    QStringView raw = rawValueOf(line, equalsOf(line));
    if (hasEnclosingQuotes(raw))
        raw = raw.mid(1, raw.size() - 2);
    return raw.toString();
}

bool IniFile::boolValue(QStringView section, QStringView key, bool defaultValue) const
{
    bool isNumber = false;
    const qlonglong number = value(section, key).toLongLong(&isNumber);
    return isNumber ? number != 0 : defaultValue;
}

void IniFile::setValue(QStringView section, QStringView key, const QString &text)
{
    const QString written = writtenForm(text);
    const int index = d->findKey(section, key);
    if (index >= 0) {
        Line &line = d->lines[index];
        const qsizetype equals = equalsOf(line.text);
        if (rawValueOf(line.text, equals) != written)
            line.text = keyOf(line.text, equals).toString() + u'=' + written;
        return;
    }
    const QString keyLine = key.toString() + u'=' + written;
    const int header = d->findSection(section);
    if (header >= 0) {
        // After the last line of the section that is not blank, so that a
        // blank line before the next section stays where it is.
        int at = d->sectionEnd(header);
        while (at > header + 1 && d->lines[at - 1].text.trimmed().isEmpty())
            --at;
        d->insertLine(at, keyLine);
        return;
    }
    d->insertLine(int(d->lines.size()), u'[' + section.toString() + u']');
    d->insertLine(int(d->lines.size()), keyLine);
}

void IniFile::setBool(QStringView section, QStringView key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::save()
{
    saveAs(d->path);
}

void IniFile::saveAs(const QString &path)
{
    const QString resolved = resolvePath(path);
    QByteArray bytes;
    for (const Line &line : d->lines) {
        bytes += encode(CodePage::Cp1251, line.text);
        bytes += line.end;
    }
    replaceFile(resolved, [&](QIODevice &file) {
        if (file.write(bytes) != bytes.size())
            throw fileError(QStringLiteral("Не вдалося записати файл"), resolved, file);
    });
    d->path = path;
}

} // namespace qz
