#pragma once

#include <QStringList>
#include <QStringView>

#include <stdexcept>

class QString;

namespace qz {

// Base of every error the program raises. The message is the text shown to the
// user as it stands: it names what failed and where (file, record, field).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString message() const;
};

// A value as a message quotes it: in «», at most its first 60 characters and
// "…" after them, so that a long value never buries the message; control
// characters are shown as their pictures (␀, ␚), which a message box can
// show and a C string can carry.
QString quotedValue(QStringView value);

// The items of a list a message names: at most the first ten and, for the
// rest, one line "… і ще <rest>: <how many>", so that a long list never
// buries the message either: cutList(rows, "рядків з помилками").
QStringList cutList(const QStringList &items, const QString &rest);

// The failure of a system call on `path` as an error: "<what> <path>: <the
// system's reason for errno>".
Error systemError(const QString &what, const QString &path);

} // namespace qz
