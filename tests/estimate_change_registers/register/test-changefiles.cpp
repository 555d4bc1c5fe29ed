#include "estimate_change_registers/changefixture.h"
#include "estimate_change_registers/exchange/exchangecases.h"

#include "estimate_change_registers/register/tfrmr_koshtzm.h"

#include "common/documents/recordstatus.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/recordingfilechooser.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

class ChangeFilesWindow : public ::testing::Test {
protected:
    void SetUp() override { folder.dm().OwnKpol = u"350021"_qs; }

    template <class Window>
    std::unique_ptr<Window> open()
    {
        auto window = std::make_unique<Window>(folder.dm(), folder.gauge);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->template findChild<QAction *>(u"acExec"_qs)->trigger();
        if (auto *sheets = window->template findChild<QTabWidget *>(u"cxGrid1"_qs))
            sheets->setCurrentIndex(sheets->count() - 1);
        return window;
    }

    static void trigger(QWidget *window, const char *name)
    {
        QAction *action = window->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    // The certificate list, once it opens, gets the numbers marked and is
    // confirmed.
    void markInList(const QStringList &numbers)
    {
        QTimer::singleShot(0, [this, numbers] {
            QWidget *list = QApplication::activeModalWidget();
            ASSERT_NE(list, nullptr);
            data::MemTable &certificates = folder.dm().dxMemNDov;
            for (int row = 0; row < certificates.rowCount(); ++row) {
                if (numbers.contains(certificates.value(row, u"NOM").toString()))
                    documents::setStatus(certificates, row, u"OP", documents::op::Marked);
            }
            list->findChild<QPushButton *>(u"bOK"_qs)->click();
        });
    }

    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    testsupport::TempFolder media;
};

} // namespace

TEST_F(ChangeFilesWindow, ExportsTheTwoMarkedOfThreeCertificatesAndACancelWritesNothing)
{
    folder.addChanges(u"Zminv_26.dbf"_qs,
                      {exchangeRow(2210, "Д-1", "2026-03-01", "1.00"), exchangeRow(2210, "Д-2", "2026-03-01", "2.00"),
                       exchangeRow(2240, "Д-3", "2026-03-01", "3.00")});
    const auto window = open<TfrmR_KoshtZm>();
    testsupport::RecordingSaveChooser chooser;
    chooser.answers = {media.file(u"Zminv_350021.dbf"_qs)};

    markInList({u"Д-1"_qs, u"Д-3"_qs});
    trigger(window.get(), "acSaveZminf");
    markInList({u"Д-2"_qs});
    trigger(window.get(), "acSaveZminf");

    EXPECT_EQ(chooser.captions,
              (QStringList{u"Зберегти документи в файлі DBF "_qs, u"Зберегти документи в файлі DBF "_qs}));
    EXPECT_TRUE(chooser.offered.value(0).endsWith(u"/Zminv_350021.dbf"_qs)) << chooser.offered.value(0).toStdString();
    EXPECT_EQ(messages.shown,
              QStringList{u"message: Файл змін річного кошторису та помісячного плану за довідками "
                          "Мінфіну "_qs
                          + media.file(u"Zminv_350021.dbf"_qs) + u" зформовано!"_qs})
        << "the cancel says nothing";
    EXPECT_EQ(summary(media.file(u"Zminv_350021.dbf"_qs)),
              (QStringList{u"2210|Д-1|20260301|350|1.00|0.00|Одеса"_qs, u"2240|Д-3|20260301|350|3.00|0.00|Одеса"_qs}));
    EXPECT_EQ(folder.files().filter(u"fZmnv"_qs), QStringList()) << "no work file stays";
}

TEST_F(ChangeFilesWindow, TheMinistryRegisterReloadsAfterAnImportTheOtherDoesNot)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<TfrmR_KoshtZm>()> open;
        QString table;
        int rowsShown;
    };
    const Case cases[] = {
        {"ministry", [this] { return std::unique_ptr<TfrmR_KoshtZm>(open<TfrmR_KoshtZm>()); }, u"Zminv_26.dbf"_qs, 2},
        {"main unit", [this] { return std::unique_ptr<TfrmR_KoshtZm>(open<TfrmR_KoshtZmGl>()); }, u"Zmglv_26.dbf"_qs,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        folder.addChanges(c.table, {exchangeRow(2210, "Д-1", "2026-03-01", "1.00")});
        const QString file = media.file(c.table);
        folder.builder().addTable(u"../"_qs + QFileInfo(media.path()).fileName() + u"/"_qs + c.table,
                                  common::ChangeRowFieldList(), {exchangeRow(2240, "Д-1", "2026-03-01", "4.00")},
                                  dbf::kLanguageByte1251);
        ASSERT_TRUE(QFileInfo::exists(file));
        const std::unique_ptr<TfrmR_KoshtZm> window = c.open();
        ASSERT_EQ(folder.dm().dxMemZminv_gg.rowCount(), 1);
        testsupport::RecordingFileChooser chooser;
        chooser.answers = {file};

        markInList({u"Д-1"_qs});
        trigger(window.get(), "acAddllAll");

        EXPECT_EQ(messages.shown, QStringList{u"message: Дані з магнітного носія дописано в БД змін кошторису !"_qs});
        EXPECT_EQ(summary(folder.file(c.table)).size(), 2);
        EXPECT_EQ(folder.dm().dxMemZminv_gg.rowCount(), c.rowsShown);
    }
}
