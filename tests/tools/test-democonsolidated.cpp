// The consolidated forms on the demo folder, each formed and previewed as
// the program's print commands do it.

#include "fixtures/demofolder.h"

#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include "common/tdm.h"
#include "estimates/prints/consolidatedprints.h"
#include "estimates/refined/koshtuzprint.h"
#include "estimates/refined/planuzprint.h"
#include "estimates/refined/refinedzsfprint.h"
#include "platform/core/clock.h"
#include "platform/report/pages.h"
#include "platform/ui/reportpreview.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using testsupport::u8;

namespace {

// Records the previews instead of showing them.
struct DemoPreviews {
    // The shower holds this object's address, so it has to stay in place until the destructor has
    // taken the shower down again.
    DemoPreviews()
    {
        ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { documents.push_back(document); });
    }
    // Without the empty shower a later preview would be pushed into a vector that no longer
    // exists.
    ~DemoPreviews() { ui::setReportPreviewShower({}); }
    std::vector<report::LaidOutDocument> documents;
};

bool prints(const report::LaidOutDocument &document, const QString &text)
{
    // The match is on one whole text run: a name broken over two runs, or printed together with
    // other text, does not count as printed.
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            if (run.text == text)
                return true;
        }
    }
    return false;
}

class DemoConsolidatedForms : public ::testing::Test {
protected:
    // The folder is built once for the suite and shared, while SetUp makes a fresh data module
    // over it, so settings changed by a test go no further but files do.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<testsupport::TempFolder>();
        fixtures::buildDemoFolder(s_folder->path());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{s_folder->path(), s_folder->file(u"NDI"_qs)});
        // The year comes from the program's clock and must be the one the folder was built for,
        // because the year tables carry it in their names.
        dm->settings.OnYear = QString::number(qz::today().year());
        dm->settings.BudgetKind = dm->settings.BudgetVidB = u8("ДБ");
        dm->settings.SumK = u8("грн.");
        dm->settings.Vrosp = u8("звед.");
        dm->ADOConnection2.open();
    }

    static std::unique_ptr<testsupport::TempFolder> s_folder;
    std::unique_ptr<common::Tdm> dm;
};

std::unique_ptr<testsupport::TempFolder> DemoConsolidatedForms::s_folder;

// Every consolidated form prints the spending units of both demo offices by
// their names in the network: the demo unit in Kyiv (office 26) and its
// branch in Vinnytsia (office 2).
TEST_F(DemoConsolidatedForms, EachFormShowsTheUnitsOfBothOffices)
{
    struct Case {
        const char *name;
        std::function<void(common::Tdm &, common::GaugeService &)> print;
        // How many documents the print command is to preview; a command that prints two forms, or
        // a case that calls two commands, has 2.
        size_t previews;
    };
    const Case cases[] = {
        {"estimate and special-fund summary",
         [](common::Tdm &dm, common::GaugeService &gauge) { estimates::acPrintKoshtExecute(dm, gauge, 1); }, 2},
        {"general-fund plan",
         [](common::Tdm &dm, common::GaugeService &gauge) { estimates::acPrintPlanExecute(dm, gauge, 1, u"ZF"_qs); },
         1},
        {"special-fund plan",
         [](common::Tdm &dm, common::GaugeService &gauge) { estimates::acPrintPlanExecute(dm, gauge, 1, u"SF"_qs); },
         1},
        {"refined estimate and special-fund summary",
         [](common::Tdm &dm, common::GaugeService &) {
             estimates::ShowR_koshtUzPr(dm, 1);
             estimates::ShowR_koshtzsfUzPr(dm, 1);
         },
         2},
        {"refined plans of both funds",
         [](common::Tdm &dm, common::GaugeService &) {
             estimates::ShowR_planUzPr(dm, 1, 1);
             estimates::ShowR_planUzPr(dm, 1, 2);
         },
         2},
    };
    const QString kyiv = u8("Державна установа \"Центр бюджетного обліку\"");
    const QString vinnytsia = u8("Вінницька філія державної установи \"Центр бюджетного обліку\"");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders are made anew for each case, so a message or a preview left by one form
        // cannot be counted for the next.
        testsupport::RecordingGauge gauge;
        testsupport::RecordingMessages messages;
        DemoPreviews previews;

        c.print(*dm, gauge);

        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        // Checked before the loop below, which would pass without looking at anything if no
        // document had come. As an ASSERT it ends the whole test, so the cases after a failing one
        // are not run.
        ASSERT_EQ(previews.documents.size(), c.previews);
        for (const report::LaidOutDocument &document : previews.documents) {
            // Both names are looked for in each document separately: in a case with two previews,
            // one form showing both units does not make up for the other.
            EXPECT_TRUE(prints(document, kyiv));
            EXPECT_TRUE(prints(document, vinnytsia));
        }
    }
}

} // namespace
