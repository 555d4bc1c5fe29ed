/*
 * Checks how app::TableLock gets hold of a table that another program has locked, by running a
 * real child process against a temporary file. A change in progress is waited out, while a table
 * open for editing is refused at once with an error. The wait must also keep this program's
 * windows alive, so one test lets a timer of the waiting process end the other program's hold.
 */
#include "app/tablelock.h"

#include "platform/core/error.h"
#include "platform/dbf/filelock.h"
#include "support/childprocess.h"
#include "support/heldlock.h"
#include "support/recordinglockwaits.h"
#include "support/tempfolder.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using testsupport::Child;
using testsupport::Pipe;
using testsupport::TempFolder;

TEST(TableLock, WaitsForAnotherProgramsChangeAndLocksTheFileItLeftAtThePath)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("QZ.DBF"));
    testsupport::writeFile(path, "old");
    Pipe locked;
    Child other("rebuilding program", [&] {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        const dbf::FileLock lock = dbf::FileLock::tryExclusive(fd, path);
        if (!lock.isLocked() || !locked.send(1))
            return 1;
        ::usleep(300'000);
        testsupport::writeFile(path + QStringLiteral(".new"), "new");
        // rename() puts a new file at the path while the child's lock stays on the old one, so a
        // lock taken on the old file would guard nothing reachable by this name.
        return ::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                        QFile::encodeName(path).constData());
    });
    // With this end closed, a child that quits before sending ends the pipe instead of leaving
    // receive() waiting.
    locked.closeWrite();
    ASSERT_EQ(locked.receive(), std::optional<int>(1));

    const app::TableLock held(path);
    EXPECT_TRUE(testsupport::exitedNormally(other.wait()));
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), QByteArray("new"));
    EXPECT_TRUE(held.lock().covers(now.handle()));
}

TEST(TableLock, ATableOpenForEditingInAnotherProgramIsRefusedAtOnceSayingSo)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("Vdd.dbf"));
    testsupport::writeFile(path, "table");
    const testsupport::HeldByAnotherProgram editing(path, testsupport::Hold::Editing);
    const testsupport::RecordingLockWaits waits;
    try {
        const app::TableLock held(path);
        ADD_FAILURE() << "locked";
    } catch (const qz::Error &error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Файл %1 відкрито для редагування в іншій програмі").arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_EQ(waits.starts, 0);
}

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

TEST(TableLock, TheWindowsPaintAndShowTheWaitCursorWhileAChangeIsWaitedFor)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("QZ.DBF"));
    testsupport::writeFile(path, "table");
    PaintCounter window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    testsupport::HeldByAnotherProgram changing(path);

    // The other program ends its change only once this one has painted and
    // run a timer while it waits.
    window.paints = 0;
    window.update();
    int paintsSeen = 0;
    std::optional<Qt::CursorShape> cursor;
    // The timer fires only if the wait runs the event loop; without that, release() is never
    // reached and the hold does not end.
    QTimer::singleShot(20, [&] {
        paintsSeen = window.paints;
        // With no override cursor set, the optional stays empty and the comparison below fails
        // without reading a null pointer.
        if (const QCursor *shown = QGuiApplication::overrideCursor())
            cursor = shown->shape();
        changing.release();
    });
    const app::TableLock held(path);
    EXPECT_GE(paintsSeen, 1);
    EXPECT_EQ(cursor, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    // held is still alive here, so the cursor goes back with the end of the wait, not with the
    // unlock.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
