/*
 * Drives dictionary windows as a user would and builds the program folder they read. The
 * DictionaryFolder constructor writes the NDI tables, makes the data module over them, opens its
 * connection and fills the caches, so a test starts with loaded data. A modal window blocks its
 * caller, so a test queues its step with whenOpen before it opens the window. The step then works
 * through act, typeInto or click, and the opening call returns once the window is closed.
 */
#include "dictionaryfixture.h"

#include "dictionaries/dictionarydescription.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/data/memtable.h"
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/dataaccess.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/codepage.h"
#include "platform/dbf/languagebyte.h"

#include <gtest/gtest.h>

namespace dictionarytests {

const char *nameOf(Action action)
{
    switch (action) {
    case Action::Enter:
        return "Enter";
    case Action::DoubleClick:
        return "double click";
    case Action::Ok:
        return "OK";
    case Action::Close:
        return "Закрити";
    case Action::Escape:
        return "Esc";
    }
    return "";
}

void click(QWidget *window, const char *name)
{
    // The window must have a button of this object name, since findChild gives nullptr for an
    // unknown one. A disabled button ignores click().
    window->findChild<QPushButton *>(QLatin1String(name))->click();
}

void doubleClickCurrent(dictionaries::DictionaryWindow &window)
{
    QTableView *view = window.grid()->view();
    // The cache's row number serves as the view's row, which holds while the grid shows the rows
    // in cache order.
    const QModelIndex index = view->model()->index(window.spec().cache->currentRow(), 1);
    const QPoint point = view->visualRect(index).center();
    // visualRect is in viewport coordinates, so both clicks go to the viewport and not to the view
    // itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
}

void typeInto(dictionaries::DictionaryWindow &window, const QString &field, const QVariant &value)
{
    QAbstractItemModel *model = window.grid()->view()->model();
    const QModelIndex cell = model->index(window.spec().cache->currentRow(), window.grid()->columnIndex(field));
    // The result of setData is dropped; a test sees a refusal in the cache, the file or the
    // recorded messages.
    model->setData(cell, value, Qt::EditRole);
}

dictionaries::DictionaryWindow *modalList()
{
    // The cast also gives nullptr when the modal widget is of another class.
    return qobject_cast<dictionaries::DictionaryWindow *>(QApplication::activeModalWidget());
}

void whenOpen(std::function<void(dictionaries::DictionaryWindow &window)> step)
{
    // The timer fires when events are next handled, normally in the modal window's own loop. By
    // then whenOpen has returned, so step is captured by copy. A failed ASSERT_NE leaves just this
    // lambda, and the test goes on.
    QTimer::singleShot(0, [step] {
        dictionaries::DictionaryWindow *window = modalList();
        ASSERT_NE(window, nullptr);
        step(*window);
    });
}

void act(dictionaries::DictionaryWindow &window, Action action)
{
    QTableView *view = window.grid()->view();
    switch (action) {
    case Action::Enter:
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        break;
    case Action::DoubleClick:
        doubleClickCurrent(window);
        break;
    case Action::Ok:
        click(&window, "bOK");
        break;
    case Action::Close:
        click(&window, "bCancel");
        break;
    case Action::Escape:
        QTest::keyClick(&window, Qt::Key_Escape);
        break;
    }
    // Work that the action has queued is done before the caller looks at the result.
    QApplication::processEvents();
}

QByteArray cp866(const QString &text)
{
    return qz::encode(qz::CodePage::Cp866, text);
}

DictionaryFolder::DictionaryFolder()
{
    fixtures::FolderBuilder folder(m_folder.path());
    // Code 2 is stored twice, with 0 and with 1 in the last field, so a search by the code alone
    // does not tell the two rows apart.
    folder.addTable(QStringLiteral("NDI/Rsk.dbf"), fixtures::RskFieldList(),
                    {{QStringLiteral("1"), QStringLiteral("Загальний фонд"), QStringLiteral("0")},
                     {QStringLiteral("2"), QStringLiteral("Спеціальний фонд"), QStringLiteral("0")},
                     {QStringLiteral("2"), QStringLiteral("Спеціальний фонд (бюджет)"), QStringLiteral("1")},
                     {QStringLiteral("5"), QStringLiteral("Власні надходження"), QStringLiteral("1")}},
                    dbf::kLanguageByte866);
    const dbf::FieldList klvid{
        {{"KFK", 'N', 7, 0}, {"NAMEK", 'C', 50, 0}, {"NAMEP", 'C', 100, 0}, {"PRIM", 'C', 50, 0}}, 101};
    folder.addTable(QStringLiteral("NDI/Klvid.dbf"), klvid,
                    {{QStringLiteral("10000"), QStringLiteral("Державні послуги"), QStringLiteral("Загальнодержавні"),
                      QString()}},
                    dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("NDI/Pklvid.dbf"), fixtures::PklvidFieldList(),
                    {{QStringLiteral("3501010"), QStringLiteral("10000"), QStringLiteral("Керівництво")},
                     {QStringLiteral("3601010"), QStringLiteral("10000"), QStringLiteral("Інше відомство")}},
                    dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("NDI/BNK.dbf"), fixtures::BnkFieldList(),
                    {{QStringLiteral("820172"), QStringLiteral("Казначейство"), QStringLiteral("0001")},
                     {QStringLiteral("300001"), QStringLiteral("Перший банк"), QStringLiteral("0002")}},
                    dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("NDI/KLstt.dbf"), fixtures::KlsttFieldList(),
                    {{QStringLiteral("2210"), QStringLiteral("Предмети, матеріали")}}, dbf::kLanguageByte866);
    m_dm = std::make_unique<common::Tdm>(common::ProgramFolders{m_folder.path(), m_folder.file(QStringLiteral("NDI"))});
    m_dm->ADOConnection1.open();
    // A fatal ASSERT cannot be used in a constructor, so a failed load is recorded and the
    // remaining caches are still tried.
    EXPECT_TRUE(common::RefreshMem(m_dm->qrSelRSK, m_dm->dxMemR_SK));
    EXPECT_TRUE(common::RefreshMem(m_dm->qrSelKFK, m_dm->dxMemR_ZPF));
    EXPECT_TRUE(common::RefreshMem(m_dm->qrSelBNK, m_dm->dxMemR_ZPB));
    EXPECT_TRUE(common::RefreshMem(m_dm->qrSelKEKV, m_dm->dxMemR_ZPK));
    // Bound to 350, the selection takes 3501010 and leaves out 3601010, which is in the file too.
    EXPECT_TRUE(common::LoadQueryToMem(m_dm->qrSelKPK, m_dm->dxMemR_ZPP, QStringLiteral("paKpk"), 350));
}

// Defined here because the header only declares Tdm, and unique_ptr needs the complete type to
// delete it. m_dm is declared after m_folder and so is destroyed before it.
DictionaryFolder::~DictionaryFolder() = default;

QString DictionaryFolder::ndiFile(const QString &name) const
{
    return m_folder.file(QStringLiteral("NDI/") + name);
}

} // namespace dictionarytests
