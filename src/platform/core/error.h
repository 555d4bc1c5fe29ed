#pragma once

#include <QStringList>
#include <QStringView>

#include <stdexcept>

class QIODevice;
class QString;

namespace qz {

// Base of every error the program raises. The message is the text shown to the
// user as it stands: it names what failed and where (file, record, field).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString message() const;
};

// The text of any error as the user is shown it: an Error's message, else
// what() read as UTF-8.
QString errorMessage(const std::exception &error);

// A value as a message quotes it: in «», at most its first 60 characters and
// "…" after them, so that a long value never buries the message; control
// characters are shown as their pictures (␀, ␚), which a message box can
// show and a C string can carry.
QString quotedValue(QStringView value);

// The items of a list a message names: at most the first ten and, for the
// rest, one line "… і ще <rest>: <how many>", so that a long list never
// buries the message either: cutList(rows, "рядків з помилками").
QStringList cutList(const QStringList &items, const QString &rest);

// Why a system call on `path` failed with the error number `code`, in the
// program's words: "файл не знайдено", "немає дозволу на доступ до файлу",
// "на диску немає вільного місця", ...; the system's own text for a reason
// the program has no words for.
QString systemReason(int code, const QString &path);

// Why the last operation of `device`, a file at `path`, failed: in the
// program's words where the reason is one of the system's (systemReason),
// else as the device says it.
QString fileReason(const QIODevice &device, const QString &path);

// The failure of a system call on `path` as an error: "<what> <path>: <the
// reason for errno>" (systemReason).
Error systemError(const QString &what, const QString &path);

// The failure of an operation of `device`, a file at `path`, as an error:
// "<what> <path>: <fileReason>".
Error fileError(const QString &what, const QString &path, const QIODevice &device);

} // namespace qz
