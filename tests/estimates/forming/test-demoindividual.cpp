#include "estimates/forming/individualestimate.h"
#include "estimates/forming/individualplan.h"
#include "estimates/prints/individualprints.h"
#include "estimates/refined/ikoshtuzprint.h"
#include "estimates/refined/refinedestimate.h"
#include "estimates/refined/refinedzsfprint.h"

#include "fixtures/demofolder.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/core/filenames.h"
#include "platform/data/memtable.h"
#include "platform/report/pages.h"
#include "platform/ui/reportpreview.h"
#include "support/dbfreadback.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include <QDate>
#include <QScopeGuard>
#include <QStringList>

#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;

constexpr qint64 kDemoUnit = 350021;
constexpr qint64 kDemoProgramme = 3501010;

// The demo folder in individual mode, its working year the current one.
class DemoIndividual : public testing::Test {
protected:
    void SetUp() override
    {
        fixtures::buildDemoFolder(folder.path());
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)});
        dm->settings.OnYear = QString::number(qz::today().year());
        dm->settings.BudgetKind = dm->settings.BudgetVidB = u8("ДБ");
        dm->settings.SumK = u8("грн.");
        dm->settings.Vrosp = u8("інд.");
        dm->ADOConnection2.open();
    }

    // The form table's rows by code: the total of each, as stored.
    std::map<QString, QString> formTotals() const
    {
        std::map<QString, QString> totals;
        for (const testsupport::RawRecord &record : testsupport::readBack(dm->workPath(u"ZdbriTmp.dbf"_s)).live)
            totals[QString::fromLatin1(record.at(u"KEKVR"_s)).trimmed()] =
                QString::fromLatin1(record.at(u"SUTVTGR"_s)).trimmed();
        return totals;
    }

    testsupport::TempFolder folder;
    std::unique_ptr<common::Tdm> dm;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
};

// The demo unit's first programme reaches every part of the official form:
// receipts with their income codes and other receipts broken down, the
// credits granted and repaid, the expenditure of its plan codes.
TEST_F(DemoIndividual, UnitsProgrammeFillsEveryPartOfTheForm)
{
    ASSERT_TRUE(estimates::acFormKoshtI2(*dm, gauge, kDemoProgramme, 0, kDemoUnit))
        << messages.shown.join(u'\n').toStdString();
    const std::map<QString, QString> totals = formTotals();
    const std::pair<const char *, const char *> expected[] = {
        {"10", "467960.50"},      // the receipts: assignments and credits of both funds
        {"25020300", "11040.00"}, // other own revenues
        {"14", "2000.00"},        // other receipts: an income and a financing
        {"15", "1200.00"},        {"16", "800.00"},     {"26", "800.00"},      {"17", "9900.00"}, // the repayment
        {"18", "467960.50"},      {"2110", "16380.00"}, {"2210", "254120.50"}, {"4112", "19800.00"},
        {"4122", "9900.00"},
    };
    for (const auto &[code, total] : expected) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(totals.count(QLatin1String(code)));
        EXPECT_EQ(totals.at(QLatin1String(code)), QLatin1String(total));
    }
}

// The print of the register in individual mode offers the demo year's units
// and previews the estimate and the special-fund summary of each programme
// of the one chosen.
TEST_F(DemoIndividual, PrintOfTheUnitPreviewsEachProgramme)
{
    QStringList previews; // their titles
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &document) { previews << document.title; });
    const auto unset = qScopeGuard([] { ui::setReportPreviewShower({}); });
    int offered = 0;
    estimates::acPrintKoshtI2Execute(*dm, gauge, [&offered](data::MemTable &units) {
        offered = units.rowCount();
        return int(kDemoUnit);
    });
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(previews.size(), 4) << messages.shown.join(u'\n').toStdString();
    EXPECT_NE(previews.value(0), previews.value(1));
    EXPECT_EQ(previews.mid(0, 2), previews.mid(2, 2));
}

// The refined estimates of credits granted and repaid hold the demo unit
// alone, so each prints its two individual forms.
TEST_F(DemoIndividual, RefinedCreditsPrintForTheOneUnit)
{
    for (const int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(estimates::formRefinedEstimate(*dm, kind));
        const auto estimate = estimates::layOutR_ikoshtUzPr(*dm, kind);
        ASSERT_TRUE(estimate);
        EXPECT_FALSE(estimate->pages.empty());
        EXPECT_TRUE(estimates::layOutR_ikoshtzsfUzPr(*dm, kind));
    }
}

// The individual plans of both funds of each programme of the demo unit
// list every plan code of the demo dictionary; 2282, which the plans leave
// out, as a zero row.
TEST_F(DemoIndividual, PlansListEveryPlanCodeAndTheMissingOneAsZero)
{
    for (const int kpk : {3501010, 3501020}) {
        for (const int sk : {11, 12}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(kpk).arg(sk).toStdString());
            ASSERT_TRUE(estimates::acFormPlanI2(*dm, gauge, sk, kpk, 0, kDemoUnit))
                << messages.shown.join(u'\n').toStdString();
            QStringList codes;
            QString missing;
            for (const testsupport::RawRecord &record : testsupport::readBack(dm->workPath(u"ZdbmiTmp.Dbf"_s)).live) {
                const QString code = QString::fromLatin1(record.at(u"KEKVR"_s)).trimmed();
                codes << code;
                const double year = QString::fromLatin1(record.at(u"SUTVRR"_s)).trimmed().toDouble();
                EXPECT_EQ(year == 0, code == u"2282"_s) << code.toStdString();
            }
            EXPECT_EQ(codes.join(u' ').toStdString(), "2110 2120 2220 2230 2270 2281 2282 2700 5000");
        }
    }
}

} // namespace
