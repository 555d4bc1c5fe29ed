/*
 * Lays out the special fund summary of a change certificate in its state form (the _DB functions)
 * and its local form (the _MB functions) and checks what the two print. A test puts register rows
 * into the folder, then either calls a layOut function and reads texts back from the returned
 * document by section and cell name, or calls a Show function and looks at the previews and
 * messages the folder recorded. Both forms work on the same data module, folder.dm(), so one set
 * of rows serves both. The state functions also take the progress gauge; the local ones do not.
 */
#include "estimate_change_editors/registerprints/individualspecialfund.h"
#include "estimate_change_editors/registerprints/registerprintfolder.h"

#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "support/laidouttexts.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using estimate_change_editors::layOutR_ikoshtZmZsfPr_DB;
using estimate_change_editors::layOutR_ikoshtZmZsfPr_MB;
using registerprinttests::RegisterPrintFolder;
using registerprinttests::registerRow;
using testsupport::textOf;
using testsupport::u8;

// detailLines joins the cells in this order, so the position of a value in an expected line is its
// position here: the fourth is dSUTVSGR, the last dSUTVIR. Reordering the names means rewriting
// the expected lines.
const QStringList kFundCells = {u"dLevel"_s, u"dCode"_s,  u"dEconomic"_s, u"dSUTVSGR"_s, u"dSUTVSR"_s,
                                u"dS101R"_s, u"dS102R"_s, u"dS103R"_s,    u"dS104R"_s,   u"dSUTVDR"_s,
                                u"dS201R"_s, u"dS202R"_s, u"dS203R"_s,    u"dSUTVIR"_s};

// gtest builds a new fixture object for each test, so recorded messages, previews and gauge calls
// do not carry over from one test to the next and can be compared as whole lists.
class IndividualSpecialFund : public testing::Test {
protected:
    RegisterPrintFolder folder;
    testsupport::RecordingGauge gauge;
};

// Only rows changing the special fund print: one changing S100R alone
// prints with that amount unshown; zeros are empty.
TEST_F(IndividualSpecialFund, RowsOfTheSpecialFund)
{
    // The 2210 row changes only SUTVGR and must not appear. In the 2250 row 12.6 prints as 13,
    // while the -0.4 of SUTVDR and of S203R rounds to zero and must leave its cell empty.
    folder.addRegister({
        registerRow(u"3501010"_s, u"2210"_s, {{"SUTVGR", "700"}}),
        registerRow(u"3501010"_s, u"2240"_s, {{"SUTVSGR", "50"}, {"SUTVSR", "50"}, {"S100R", "50"}}),
        registerRow(u"3501010"_s, u"2250"_s,
                    {{"SUTVSGR", "12.6"},
                     {"SUTVSR", "10"},
                     {"S101R", "4"},
                     {"S104R", "6"},
                     {"SUTVDR", "-0.4"},
                     {"S203R", "-0.4"},
                     {"SUTVIR", "3"}}),
    });
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "state");
        const auto document =
            local ? layOutR_ikoshtZmZsfPr_MB(folder.dm()) : layOutR_ikoshtZmZsfPr_DB(folder.dm(), gauge);
        // Stops here when no document was made, because the next check dereferences it.
        ASSERT_TRUE(document);
        EXPECT_EQ(certificatetests::detailLines(*document, kFundCells),
                  (QStringList{u" | 3501010 | 2240 | 50 | 50 |  |  |  |  |  |  |  |  | "_s,
                               u" | 3501010 | 2250 | 13 | 10 | 4 |  |  | 6 |  |  |  |  | 3"_s}));
    }
}

// The two forms by the budget: the quotes of the approval, the heading and
// its working year (the clock a year on), the certificate line, the
// numbering of the columns, the caption of other own revenues and who signs.
TEST_F(IndividualSpecialFund, StateAndLocalForms)
{
    // The clock stands in 2027 while both headings must say 2026, so a form that took its year
    // from the clock would fail.
    qz::setClockForTesting(QDateTime(QDate(2027, 1, 15), QTime(9, 0)));
    common::Tdm &dm = folder.dm();
    dm.settings.cxRiv = u"2"_s;
    // The name is padded with a space on each side; the local form is expected to print it
    // trimmed.
    dm.dxMemR_ZPBudg.replaceContent({{"Name", data::MemFieldKind::Text}}, {{u8(" Обласний бюджет ")}});
    dm.dxMemR_ZPBudg.first();
    folder.addRegister({registerRow(u"3501010"_s, u"2240"_s, {{"SUTVSGR", "50"}})});
    const auto state = layOutR_ikoshtZmZsfPr_DB(dm, gauge);
    const auto local = layOutR_ikoshtZmZsfPr_MB(dm);
    // Reset before the first ASSERT, which would leave the test at once and let the changed clock
    // reach later tests.
    qz::resetClock();
    ASSERT_TRUE(state);
    ASSERT_TRUE(local);

    EXPECT_EQ(textOf(*state, u"title"_s, u"approve"_s), u8("\"ЗАТВЕРДЖУЮ\""));
    EXPECT_EQ(textOf(*state, u"title"_s, u"heading"_s), u8("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ"));
    EXPECT_EQ(textOf(*state, u"title"_s, u"year"_s), u8("на 2026 рік"));
    EXPECT_EQ(textOf(*state, u"title"_s, u"register"_s), u8("РЕЄСТР ЗМІН № 3 від 05 березня 2025 р."));
    EXPECT_EQ(textOf(*state, u"title"_s, u"certificate"_s), u8("довідка № 12 від 05 березня 2025 р."));
    EXPECT_EQ(textOf(*state, u"title"_s, u"officeCode"_s), u"26 1"_s);
    EXPECT_EQ(textOf(*state, u"title"_s, u"departmentName"_s), u8("Міністерство освіти"));
    EXPECT_EQ(textOf(*state, u"columnHeader"_s, u"hOwn"_s), u8("інші джерела власних надходжень бюджетних установ*"));
    // Comparing with a one-element list also proves that the number is printed exactly once.
    EXPECT_EQ(testsupport::linesOf(*state, u"columnNumbers"_s, u"n3"_s), QStringList{u"3"_s});
    EXPECT_EQ(testsupport::linesOf(*state, u"columnNumbers"_s, u"n14"_s), QStringList{u"14"_s});
    EXPECT_EQ(textOf(*state, u"summary"_s, u"buh"_s), u8("М. Шевчук"));
    EXPECT_EQ(textOf(*state, u"summary"_s, u"keru"_s), QString());

    EXPECT_EQ(textOf(*local, u"title"_s, u"approve"_s), u8("ЗАТВЕРДЖУЮ"));
    EXPECT_EQ(textOf(*local, u"headAndBudget"_s, u"budget"_s), u8("Обласний бюджет"));
    EXPECT_EQ(textOf(*local, u"headings"_s, u"heading"_s), u8("ЗВЕДЕННЯ ПОКАЗНИКІВ СПЕЦІАЛЬНОГО ФОНДУ на 2026 рік"));
    EXPECT_EQ(textOf(*local, u"headings"_s, u"certificate"_s), u8("(згідно з довідкою № 12 від 05 березня 2025)"));
    EXPECT_EQ(textOf(*local, u"unitAndOffice"_s, u"unitName"_s), u8("Луцька школа"));
    EXPECT_EQ(textOf(*local, u"columnHeader"_s, u"hOwn"_s), u8("інші джерела власних надходжень бюджетних установ**"));
    // The local form prints no number in n3, so its count falls one behind: n14 shows 13 where the
    // state form shows 14.
    EXPECT_EQ(testsupport::linesOf(*local, u"columnNumbers"_s, u"n3"_s), QStringList());
    EXPECT_EQ(testsupport::linesOf(*local, u"columnNumbers"_s, u"n14"_s), QStringList{u"13"_s});
    EXPECT_EQ(textOf(*local, u"summary"_s, u"keru"_s), u8("О. Коваль"));
}

// A certificate changing the general fund alone has nothing to print here;
// only the state budget's form shows the progress window.
TEST_F(IndividualSpecialFund, GeneralFundOnlyHasNoData)
{
    folder.addRegister({registerRow(u"3501010"_s, u"2210"_s, {{"SUTVGR", "700"}})});
    estimate_change_editors::ShowR_ikoshtZmZsfPr_DB(folder.dm(), gauge);
    estimate_change_editors::ShowR_ikoshtZmZsfPr_MB(folder.dm());
    EXPECT_TRUE(folder.previews.empty());
    EXPECT_EQ(folder.messages.shown,
              (QStringList{u8("message: Інформація відсутня !"), u8("message: Інформація відсутня !")}));
    // The gauge is hidden again even though there was nothing to print, and the single pair of
    // calls shows that the local form did not touch it.
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("ShowGauge: Формування звіту про зміни зведення показників СФ ..."), u"HideGauge"_s}));
}

// A failure is told, not dropped; the office dictionary's copy is gone.
TEST_F(IndividualSpecialFund, FailureIsTold)
{
    // No addRegister call comes first, unlike in the other tests. Both functions must turn the
    // failure into a message and return normally.
    estimate_change_editors::ShowR_ikoshtZmZsfPr_DB(folder.dm(), gauge);
    estimate_change_editors::ShowR_ikoshtZmZsfPr_MB(folder.dm());
    const QString failure = u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!");
    EXPECT_EQ(folder.messages.shown, (QStringList{failure, failure}));
    EXPECT_TRUE(folder.previews.empty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"Utrv.Dbf"_s)));
}

} // namespace
