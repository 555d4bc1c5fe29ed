#include "platform/dbf/fielddef.h"

#include "platform/dbf/dbferror.h"
#include "platform/dbf/languagebyte.h"

#include <QSet>
#include <QStringList>

namespace dbf {

namespace {

DbfError listError(int line, const QString &text, const QString &why)
{
    return DbfError(QStringLiteral("Список полів, рядок %1 %2: %3").arg(line).arg(qz::quotedValue(text), why));
}

int parseNumber(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    for (QChar c : trimmed) {
        if (!c.isDigit() || c.unicode() > 0x7F) {
            *ok = false;
            return 0;
        }
    }
    return trimmed.toInt(ok);
}

} // namespace

bool isNumericType(char type)
{
    return type == 'N' || type == 'F';
}

QString typeText(const FieldDef &field)
{
    return QStringLiteral("%1(%2,%3)").arg(QLatin1Char(field.type)).arg(field.width).arg(field.decimals);
}

FieldList parseFieldList(const QString &text)
{
    FieldList list;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lineNo = 0;
    for (QString line : lines) {
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(';'));
        if (parts.size() != 5 || !parts[4].trimmed().isEmpty())
            throw listError(lineNo, line, QStringLiteral("очікується «НАЗВА;Т;ШИРИНА;ДЕСЯТКОВІ;»"));
        const QString name = parts[0].trimmed().toUpper();
        const QString type = parts[1].trimmed().toUpper();
        bool okWidth = false;
        bool okDecimals = false;
        const int width = parseNumber(parts[2], &okWidth);
        const int decimals = parseNumber(parts[3], &okDecimals);
        if (type.size() != 1 || !okWidth || !okDecimals)
            throw listError(lineNo, line, QStringLiteral("неприпустимий тип, ширина або кількість десяткових"));
        if (name == QLatin1String("CODEPG")) {
            if (!list.fields.empty() || list.codePage)
                throw listError(lineNo, line, QStringLiteral("рядок CodePg може бути лише першим"));
            if (!codePageOfNumber(width))
                throw listError(lineNo, line, QStringLiteral("невідома кодова сторінка"));
            list.codePage = width;
            continue;
        }
        list.fields.push_back({name, type[0].toLatin1(), width, decimals});
    }
    validateFieldDefs(list.fields);
    return list;
}

QString fieldListText(const FieldList &list)
{
    QString text;
    if (list.codePage)
        text += QStringLiteral("CodePg;N;%1;0;\r\n").arg(*list.codePage);
    for (const FieldDef &f : list.fields)
        text += QStringLiteral("%1;%2;%3;%4;\r\n").arg(f.name, QChar::fromLatin1(f.type)).arg(f.width).arg(f.decimals);
    return text;
}

void validateFieldDefs(const std::vector<FieldDef> &fields)
{
    if (fields.empty())
        throw DbfError(QStringLiteral("Список полів порожній"));
    QSet<QString> names;
    for (const FieldDef &f : fields) {
        auto refuse = [&f](const QString &why) {
            return DbfError(QStringLiteral("Поле %1 (%2 %3.%4): %5")
                                .arg(f.name, QChar::fromLatin1(f.type))
                                .arg(f.width)
                                .arg(f.decimals)
                                .arg(why));
        };
        if (f.name.isEmpty() || f.name.size() > 10)
            throw refuse(QStringLiteral("назва порожня або довша за 10 символів"));
        for (QChar c : f.name) {
            if (c.unicode() <= 0x20 || c.unicode() > 0x7E)
                throw refuse(QStringLiteral("назва має недопустимі символи"));
        }
        const QString key = f.name.toUpper();
        if (names.contains(key))
            throw refuse(QStringLiteral("назва повторюється"));
        names.insert(key);
        switch (f.type) {
        case 'C':
            if (f.width < 1 || f.width > 254 || f.decimals != 0)
                throw refuse(QStringLiteral("неприпустима ширина символьного поля"));
            break;
        case 'N':
        case 'F':
            if (f.width < 1 || f.width > 20)
                throw refuse(QStringLiteral("неприпустима ширина числового поля"));
            if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
                throw refuse(QStringLiteral("неприпустима кількість десяткових"));
            break;
        case 'D':
            if (f.width != 8 || f.decimals != 0)
                throw refuse(QStringLiteral("поле дати має ширину 8"));
            break;
        case 'L':
            if (f.width != 1 || f.decimals != 0)
                throw refuse(QStringLiteral("логічне поле має ширину 1"));
            break;
        default:
            throw refuse(QStringLiteral("неприпустимий тип поля"));
        }
    }
}

FieldDef fieldNamed(const FieldList &list, const QString &name)
{
    for (const FieldDef &field : list.fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    throw DbfError(QStringLiteral("У переліку полів немає поля %1").arg(name));
}

} // namespace dbf
