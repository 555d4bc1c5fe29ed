/*
 * Checks the desktop helpers of the ui namespace against real Qt widgets and real folders:
 * translated captions, the file dialogs, opening a document and finding the removable media
 * folder. The choosers block until their dialog closes, so their tests first queue a zero timer;
 * it fires inside the dialog's event loop, finds the dialog as the active modal widget, looks at
 * it and ends it. Files are made in TempFolder objects, and the tests that change the environment
 * write the earlier values back.
 */
#include "platform/ui/desktop.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Gives UTF-8 as std::string, which compares by content with the char literals of the case tables
// and which gtest prints readably on a failure.
std::string text(const QString &value)
{
    return value.toStdString();
}

} // namespace

TEST(Toolkit, StandardButtonsSpeakUkrainian)
{
    // Must come before the box is made: the buttons look up their captions as they are created.
    ui::loadToolkitTranslations();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ларимена (QZ)"), QStringLiteral("Видалити документ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    struct Case {
        QMessageBox::StandardButton button;
        const char *text;
    };
    // text() keeps the ampersand that marks the mnemonic, so the expected captions carry it too;
    // "Скасувати" has none.
    const Case cases[] = {{QMessageBox::Yes, "Т&ак"}, {QMessageBox::No, "&Ні"}, {QMessageBox::Cancel, "Скасувати"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text(box.button(c.button)->text()), c.text);
    }
}

TEST(Toolkit, TheFileDialogSpeaksUkrainianAndShowsItsColumnsWhole)
{
    ui::loadToolkitTranslations();
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("VE2Vuv.ini")), "[DBConnection]\r\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Налаштування минулого року")));
    QFileDialog dialog(nullptr, QStringLiteral("Виберіть файл налаштувань програми"), folder.path(),
                       QStringLiteral("Ini-файли (VE2Vuv.ini)"));
    ui::prepareFileDialog(dialog);
    dialog.show();

    struct Case {
        const char *label;
        const char *text;
    };
    const Case labels[] = {{"lookInLabel", "Перегляд в:"},
                           {"fileNameLabel", "&Ім'я файлу:"},
                           {"fileTypeLabel", "Тип файлів:"}};
    // These object names belong to the children of Qt's own widget dialog; a native dialog would
    // have none to find.
    for (const Case &c : labels) {
        SCOPED_TRACE(c.label);
        auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(text(label->text()), c.text);
    }
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    QStringList captions;
    for (QAbstractButton *button : buttons->buttons())
        captions << button->text();
    EXPECT_EQ(text(captions.join(u'|')), "&Відкрити|Скасувати");

    // The folder is read in the background; both of its entries listed, every
    // column shows its title and its cells whole within the view.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
    QApplication::processEvents();
    const QHeaderView *header = view->header();
    int width = 0;
    for (int column = 0; column < header->count(); ++column) {
        const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(text(title));
        const int section = header->sectionSize(column);
        EXPECT_GE(section, header->fontMetrics().horizontalAdvance(title));
        // QTreeView makes sizeHintForColumn protected while its base class has it public; the call
        // is virtual, so the cast does not change which one runs.
        EXPECT_GE(section, static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column));
        width += section;
    }
    EXPECT_LE(width, view->viewport()->width());
}

TEST(ChooseFileToOpen, ThePatternsOfTheFilterMatchNamesInAnyLetterCase)
{
    TempFolder folder;
    // Files an export writes and the same in other letter cases; the last
    // two are of another kind.
    for (const char *name :
         {"Fu00123405032024.dbf", "FU00123405032025.DBF", "f343u.DBF", "Fp00123405032024.dbf", "Ff00123405032024.dbf"})
        writeFile(folder.file(QString::fromLatin1(name)), QByteArray());
    QStringList listed;
    QTimer::singleShot(0, [&listed] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; }));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        dialog->reject();
    });
    // Only the last pair of brackets holds the patterns in force; were *.dbf among them, all five
    // files would be listed.
    ui::chooseFileToOpen(nullptr, QStringLiteral("Документи в файлі DBF на ГМД"),
                         QStringLiteral("Файл бази даних (*.dbf) (fu*.dbf f???u.dbf)"), folder.path());
    // The sort is case-sensitive, and capitals come before small letters: FU, then Fu, then f.
    listed.sort();
    EXPECT_EQ(text(listed.join(u'|')), "FU00123405032025.DBF|Fu00123405032024.dbf|f343u.DBF");
}

TEST(ChooseFileToSave, OffersTheNameGivenAndGivesATypedNameItsSuffix)
{
    ui::loadToolkitTranslations();
    TempFolder folder;
    struct Case {
        const char *typed; // nothing: the name offered is taken
        const char *chosen;
    };
    const Case cases[] = {{"", "Залишки.pdf"}, {"Кошторис", "Кошторис.pdf"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        QString offered;
        bool saving = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            // Read before a name is typed, so it is the name put forward by the call; value(0)
            // gives an empty string rather than failing on an empty list.
            offered = dialog->selectedFiles().value(0);
            if (*c.typed)
                dialog->selectFile(QString::fromUtf8(c.typed));
            // accept() is protected in QFileDialog but is a slot, so it can be called by name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString chosen =
            ui::chooseFileToSave(nullptr, QStringLiteral("Зберегти звіт у файл PDF"),
                                 QStringLiteral("Файли PDF (*.pdf)"), folder.file(QStringLiteral("Залишки.pdf")));
        EXPECT_TRUE(saving);
        EXPECT_EQ(text(offered), text(folder.file(QStringLiteral("Залишки.pdf"))));
        EXPECT_EQ(text(chosen), text(folder.file(QString::fromUtf8(c.chosen))));
    }
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
TEST(OpenWithDesktop, FailsWhenTheDesktopHasNoApplicationForTheFile)
{
    // The desktop's own tool, answering that no application takes the type.
    TempFolder tools;
    const QString asked = tools.file(QStringLiteral("asked"));
    const QString xdgMime = tools.file(QStringLiteral("xdg-mime"));
    // The script writes its arguments into the asked file and nothing to standard output, so its
    // caller gets an empty answer. It needs no other tool: the shell is named by its full path and
    // echo is built into it.
    writeFile(xdgMime, QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(asked).toUtf8());
    QFile::setPermissions(xdgMime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TempFolder folder;
    writeFile(folder.file(QStringLiteral("help.chm")), "ITSF");

    const QByteArray path = qgetenv("PATH");
    // With this folder alone in PATH, a search by name finds the script and not the tool of the
    // machine.
    qputenv("PATH", QFile::encodeName(tools.path()));
    const bool opened = ui::openWithDesktop(QUrl::fromLocalFile(folder.file(QStringLiteral("help.chm"))));
    qputenv("PATH", path);

    EXPECT_FALSE(opened);
    EXPECT_EQ(readFile(asked), "query default application/vnd.ms-htmlhelp\n");
}
#endif

TEST(RemovableMediaFolder, IsTheFirstMountFolderThatExistsElseHome)
{
    struct Case {
        const char *name;
        QStringList folders; // made under the root
        QString user;
        QString expected; // under the root; empty: the home folder
    };
    // The first row has both user folders, and the one under /media wins. The second has /media
    // itself too, yet the user's folder under /run/media goes first. The third has only another
    // user's folder, which is not taken.
    const Case cases[] = {
        {"the user's folder under /media", {"media/anna", "run/media/anna"}, "anna", "media/anna"},
        {"the user's folder under /run/media", {"media", "run/media/anna"}, "anna", "run/media/anna"},
        {"/media itself when the user has none", {"media/boris"}, "anna", "media"},
        {"/media when no user is named", {"media/anna"}, "", "media"},
        {"the home folder when nothing is mounted", {"run"}, "anna", ""},
    };
    const QByteArray user = qgetenv("USER");
    const QByteArray logName = qgetenv("LOGNAME");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        for (const QString &folder : c.folders)
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        // Both variables get the same name, so the result does not hang on which of them is read.
        qputenv("USER", c.user.toUtf8());
        qputenv("LOGNAME", c.user.toUtf8());
        const QString found = ui::removableMediaFolder(root.path() + u'/');
        EXPECT_EQ(text(found), text(c.expected.isEmpty() ? QDir::homePath() : root.file(c.expected)));
    }
    qputenv("USER", user);
    qputenv("LOGNAME", logName);
}
