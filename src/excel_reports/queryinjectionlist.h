#pragma once

#include <QStringList>

namespace excel_reports {

// The statement words a template's query must not hold, as whole words in
// any case.
class TQueryInjectionList {
public:
    TQueryInjectionList();

    // The characters that may stand before and after a word.
    static QString delimiters();

    // The index of a forbidden word found in the text, looking from the last
    // entry to the first; -1 when none is there.
    int Check(const QString &text) const;
    QString word(int index) const;
    int count() const;
    // Replaces the entries: upper-cased, empty ones dropped.
    void setWords(const QStringList &words);

private:
    QStringList m_words;
};

} // namespace excel_reports
