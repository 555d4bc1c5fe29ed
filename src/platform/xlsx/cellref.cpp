/*
 * Converts between cell addresses such as "AB12" and row and column numbers. A parsed address
 * passes the constructor's range check, so it is either wholly in range or the invalid 0, 0.
 */
#include "platform/xlsx/cellref.h"

#include <QStringView>

namespace xlsx {

CellRef::CellRef(int row, int column)
{
    if (row >= 1 && row <= maxRow && column >= 1 && column <= maxColumn) {
        m_row = row;
        m_column = column;
    }
}

CellRef CellRef::fromString(QStringView text)
{
    qsizetype at = 0;
    const auto skipDollar = [&] {
        if (at < text.size() && text[at] == u'$')
            ++at;
    };
    skipDollar();
    int column = 0;
    const qsizetype columnStart = at;
    // A fourth letter is left to the row part, which refuses it as no digit.
    while (at < text.size() && at - columnStart < 3) {
        const char16_t letter = QChar::toUpper(text[at].unicode());
        if (letter < u'A' || letter > u'Z')
            break;
        // A counts as 1, not 0: "AB" gives 1, then 1 * 26 + 2 = 28.
        column = column * 26 + (letter - u'A' + 1);
        ++at;
    }
    if (at == columnStart)
        return {};
    skipDollar();
    const qsizetype rowStart = at;
    // Seven digits are enough for maxRow and cannot overflow an int.
    if (rowStart >= text.size() || text[rowStart] == u'0' || text.size() - rowStart > 7)
        return {};
    int row = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < u'0' || text[at] > u'9')
            return {};
        row = row * 10 + (text[at].unicode() - u'0');
    }
    return CellRef(row, column);
}

QString CellRef::columnName(int column)
{
    if (column < 1 || column > maxColumn)
        return {};
    QString name;
    while (column > 0) {
        // The reverse, last letter first: 28 gives digit 1 (B) and leaves 1, which gives digit 0
        // (A).
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

QString CellRef::toString() const
{
    return isValid() ? columnName(m_column) + QString::number(m_row) : QString();
}

} // namespace xlsx
