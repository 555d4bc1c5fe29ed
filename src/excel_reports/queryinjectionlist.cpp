/*
 * Upper-cases a text once and tests it against a list of upper-case words through ContainsWord,
 * with one delimiter string for both sides, so letter case does not matter and a word inside a
 * longer one is passed over. The index Check returns is a position in the current list, and word()
 * turns it into the text; setWords renumbers the entries, so an older index no longer applies.
 */
#include "excel_reports/queryinjectionlist.h"

#include "excel_reports/routines.h"

namespace excel_reports {

// "UPDATE" stands twice, as it always has; the search from the last entry
// makes the second one the entry reported.
TQueryInjectionList::TQueryInjectionList()
    : m_words{QStringLiteral("ALTER"),    QStringLiteral("DELETE"),     QStringLiteral("DENY"),
              QStringLiteral("CREATE"),   QStringLiteral("GRANT"),      QStringLiteral("DROP"),
              QStringLiteral("GO"),       QStringLiteral("RESTORE"),    QStringLiteral("RETURN"),
              QStringLiteral("ROLLBACK"), QStringLiteral("REVOKE"),     QStringLiteral("SET"),
              QStringLiteral("SETUSER"),  QStringLiteral("SHUTDOWN"),   QStringLiteral("UPDATE"),
              QStringLiteral("TRUNCATE"), QStringLiteral("UPDATETEXT"), QStringLiteral("USE"),
              QStringLiteral("UPDATE")}
{
}

QString TQueryInjectionList::delimiters()
{
    return QStringLiteral(" !\"#$%&'()*+,-./:;<=>?@`~[\\]^_{|}");
}

int TQueryInjectionList::Check(const QString &text) const
{
    const QString upper = text.toUpper();
    const QString around = delimiters();
    for (qsizetype i = m_words.size() - 1; i >= 0; --i) {
        if (ContainsWord(m_words[i], upper, around, around))
            return int(i);
    }
    return -1;
}

QString TQueryInjectionList::word(int index) const
{
    // An index outside the list, such as the -1 from Check, gives an empty text.
    return m_words.value(index);
}

int TQueryInjectionList::count() const
{
    return int(m_words.size());
}

void TQueryInjectionList::setWords(const QStringList &words)
{
    m_words.clear();
    for (const QString &word : words) {
        if (!word.isEmpty())
            m_words << word.toUpper();
    }
}

} // namespace excel_reports
