#pragma once

#include <QStringView>

class QString;

namespace common {

// The letter forms of the tables (see the .cpp for the rules): text written
// to a table passes through ToOemLetters, text shown through FixUkrLetters.
QString ToOemLetters(const QString &text);
// ToOemLetters of the text laid out in `out`, its room reused: for a writer
// of many texts.
void ToOemLettersInto(QStringView text, QString &out);
// ToOemLetters of the text without its leading and trailing blanks.
QString trimmedOemLetters(const QString &text);
QString FixUkrLetters(const QString &text);
QString FixUkrLettersPrint(const QString &text);
QString ToLegacyLetters(const QString &text);

} // namespace common
