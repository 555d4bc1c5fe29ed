/*
 * Checks the wording of the program's errors: how a long value or list is shortened, and how a
 * failed file operation gives its reason. systemError is first tested alone with errno set by
 * hand, then the copying and settings calls are made to fail for real in a temporary folder.
 * Expected paths go through nativeName, as the temporary folder's path is known only at run time.
 */
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/core/inifile.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

TEST(QuotedValue, ALongValueIsCutAfterSixtyCharacters)
{
    const QString sixty = QString(60, u'Б');
    struct Case {
        const char *what;
        QString value;
        QString quoted;
    };
    // The limit counts UTF-16 units. Fifty-nine letters and an emoji make 61, and a cut at 60
    // would leave half of the emoji's pair, so the whole emoji goes and 59 letters remain before
    // the ellipsis.
    const Case cases[] = {
        {"an empty value", QString(), u"«»"_s},
        {"sixty characters, whole", sixty, u"«"_s + sixty + u"»"_s},
        {"ten thousand characters", QString(10000, u'Б'), u"«"_s + sixty + u"…»"_s},
        {"an emoji across the cut", QString(59, u'Б') + u"😀"_s, u"«"_s + QString(59, u'Б') + u"…»"_s},
        {"control characters", u"a\tb"_s + QChar(0) + u"\x7F"_s, u"«a␉b␀␡»"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qz::quotedValue(c.value), c.quoted);
    }
}

TEST(CutList, ALongListNamesItsFirstTenAndCountsTheRest)
{
    // Numbers the lines from 1, so items(10) is also the expected beginning of every longer list.
    const auto items = [](int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << u"рядок %1"_s.arg(i);
        return list;
    };
    struct Case {
        const char *what;
        int count;
        QStringList cut;
    };
    // The closing line comes on top of the ten: eleven items still give eleven lines, the last
    // counting 1, and three thousand give 2990. Its noun phrase is the one the caller passes.
    const Case cases[] = {
        {"none", 0, {}},
        {"ten, whole", 10, items(10)},
        {"eleven", 11, items(10) << u"… і ще рядків з помилками: 1"_s},
        {"three thousand", 3000, items(10) << u"… і ще рядків з помилками: 2990"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qz::cutList(items(c.count), u"рядків з помилками"_s), c.cut);
    }
}

// A system call's failure names the file and says why in the program's words.
TEST(SystemError, SaysTheReasonInTheProgramsWords)
{
    // Neither path is created. ENOENT is the same for a missing file and a missing folder, so the
    // two cases differ only in whether the folder around the file exists.
    testsupport::TempFolder folder;
    const QString file = folder.file(u"Zzmpv.Dbf"_s);
    const QString inMissingFolder = folder.file(u"немає/Zzmpv.Dbf"_s);
    struct Case {
        const char *what;
        int code;
        QString path;
        QString message;
    };
    // For a path inside a job folder the message gives the bare file name and speaks of the
    // program's work folder, where the other cases show the full path.
    const Case cases[] = {
        {"a missing file", ENOENT, file, u"Не вдалося прочитати файл %1: файл не знайдено"_s.arg(qz::nativeName(file))},
        {"a file in a missing folder", ENOENT, inMissingFolder,
         u"Не вдалося прочитати файл %1: папку %2 не знайдено"_s.arg(qz::nativeName(inMissingFolder),
                                                                     qz::nativeName(folder.file(u"немає"_s)))},
        {"no permission", EACCES, file,
         u"Не вдалося прочитати файл %1: немає дозволу на доступ до файлу"_s.arg(qz::nativeName(file))},
        {"a full disk", ENOSPC, file,
         u"Не вдалося прочитати файл %1: на диску немає вільного місця"_s.arg(qz::nativeName(file))},
        {"a work file of a job folder gone", ENOENT, folder.file(u".job.partial-Ab12Cd/ZminTmp.Dbf"_s),
         u"Не вдалося прочитати файл ZminTmp.Dbf: робочу папку програми не знайдено"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set right before the call, since building the cases or the trace may itself change
        // errno.
        errno = c.code;
        EXPECT_EQ(qz::systemError(u"Не вдалося прочитати файл"_s, c.path).message(), c.message);
    }
}

// Every reader and writer of whole files says why it failed in the same words.
TEST(FileError, FileCallsSayTheReasonInTheProgramsWords)
{
    testsupport::TempFolder folder;
    const QString source = folder.file(u"Zzmpv.Dbf"_s);
    const QString target = folder.file(u"немає/fZmpv.dbf"_s);
    // The one file that exists, so that copying it can fail only on the side of the target.
    testsupport::writeFile(folder.file(u"наявний.dbf"_s), "x");
    struct Case {
        const char *what;
        std::function<void()> call;
        QString message;
    };
    // The lambdas hold references to the folder and the paths and run only in the loop below,
    // while these are still alive. The wording tells the sides of a copy apart: a missing source
    // could not be read, a missing target folder could not be written to.
    const Case cases[] = {
        {"a missing template copied", [&] { qz::copyFileReplacing(source, folder.file(u"f.dbf"_s)); },
         u"Не вдалося прочитати файл %1: файл не знайдено"_s.arg(qz::nativeName(source))},
        {"a copy into a missing folder", [&] { qz::copyFileReplacing(folder.file(u"наявний.dbf"_s), target); },
         u"Не вдалося записати файл %1: папку %2 не знайдено"_s.arg(qz::nativeName(target),
                                                                    qz::nativeName(folder.file(u"немає"_s)))},
        {"a folder read as a settings file", [&] { qz::IniFile().load(folder.path()); },
         u"Не вдалося прочитати файл %1: це папка, а не файл"_s.arg(qz::nativeName(folder.path()))},
        {"a copy into a job folder gone",
         [&] {
             // The job folder is never created, so the write fails and must give the same reason
             // as systemError does for such a path.
             qz::copyFileReplacing(folder.file(u"наявний.dbf"_s), folder.file(u".job.partial-Ab12Cd/ZminTmp.Dbf"_s));
         },
         u"Не вдалося записати файл ZminTmp.Dbf: робочу папку програми не знайдено"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached only when the call returns normally; without it a call that reports no error
            // would pass unnoticed. It does not stop the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}
