// Run under a C locale (LANG=C, LC_ALL=C): what the program shows is Ukrainian
// all the same.

#include "platform/ui/desktop.h"
#include "support/printers.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// The texts of the file dialog's row naming `name`: name, size, type, date.
QStringList rowOf(const QTreeView &view, const QString &name)
{
    const QAbstractItemModel *model = view.model();
    // The file model is a tree, so just the children of the view's root index count. A name not
    // among them gives an empty list, which the size checks in the test catch.
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        if (model->index(row, 0, view.rootIndex()).data().toString() != name)
            continue;
        QStringList texts;
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column)
            texts << model->index(row, column, view.rootIndex()).data().toString();
        return texts;
    }
    return {};
}

} // namespace

TEST(UkrainianLocale, TheFileDialogShowsFoldersSizesAndDatesInUkrainian)
{
    // Under a Ukrainian system locale the texts could come out right without the call below, so
    // the test insists on C.
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("C"));
    ui::useUkrainianLocale();
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Звіти")));
    testsupport::writeFile(folder.file(QStringLiteral("Qz.dbf")), QByteArray(178, ' '));
    QFile table(folder.file(QStringLiteral("Qz.dbf")));
    ASSERT_TRUE(table.open(QIODevice::ReadWrite));
    // A fixed time makes the date column predictable: 5 March 2026, 14:07 must read "05.03.26
    // 14:07". The file has to be open for the time to be set.
    ASSERT_TRUE(table.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    table.close();
    QFileDialog dialog(nullptr, QStringLiteral("Виберіть файл"), folder.path(), QStringLiteral("Файли DBF (*.dbf)"));
    ui::prepareFileDialog(dialog);
    dialog.show();
    // "treeView" is a child of Qt's own dialog; a native one would have no such widget.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // The dialog's file model fills in the background; two rows mean that the folder and the table
    // are both listed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));

    const QStringList reports = rowOf(*view, QStringLiteral("Звіти"));
    ASSERT_EQ(reports.size(), 4);
    EXPECT_EQ(reports[2], QStringLiteral("Тека"));
    const QStringList qz = rowOf(*view, QStringLiteral("Qz.dbf"));
    ASSERT_EQ(qz.size(), 4);
    EXPECT_EQ(qz[1], QStringLiteral("178 байти"));
    EXPECT_EQ(qz[3], QStringLiteral("05.03.26 14:07"));
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Дата зміни"));
}
