/*
 * Checks how acFormPlanZmZFI2 forms the certificate one programme at a time, asking for the basis
 * and then printing before it turns to the next programme. The tests write a dictionary of codes
 * and a change table, run the forming with a scripted pick or cancel, and compare the calls
 * recorded. Both window slots append to one list, so the order of basis and print is compared
 * along with their contents. The print slot has to read the work table while it runs, because the
 * next programme's forming puts its own rows there.
 */
#include "estimate_change_registers/forming/registerfixture.h"

#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/generalfundcertificate.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"

#include <QFile>

using namespace estimate_change_registers;

namespace changetests {
namespace {

// The certificate's forming with recording slots: the basis dialog and the
// print record their calls, the print with the rows of ZminmTmp it would
// show ("KEKVR KVKR SUTVRR SUTV1R", table order).
class GeneralFundCertificateTest : public RegisterFormingTest {
protected:
    GeneralFundCertificateTest()
    {
        // The certificate is formed in this mode; the cancel test switches to the group mode,
        // where the menu item does nothing.
        dm().settings.Vrosp = u"інд."_qs;
        folder.builder().addTable(u"Fpo.dbf"_qs, common::FpoFieldList(), {}, dbf::kLanguageByte866);
        setEconomicCodes({u"2282"_qs, u"2210"_qs, u"2110"_qs, u"2120"_qs, u"5000"_qs});
        // EditMode is read when the slot runs, so the number recorded is the one the dialog would
        // find: 1 for the ministry's register, 11 for the main unit's.
        windows.ShowR_iPlanPidstava = [this](ChangeRegister &, QWidget *) {
            calls << QStringLiteral("basis %1").arg(dm().EditMode);
        };
        windows.ShowR_iplanZmPr2 = [this](ChangeRegister &, qint64 kpk, qint64 kfk, int mode, QWidget *) {
            calls
                << QStringLiteral("print %1 %2 %3: %4").arg(kpk).arg(kfk).arg(mode).arg(certificateRows().join(u", "));
        };
    }

    // NDI's economic codes, in this order.
    void setEconomicCodes(const QStringList &codes)
    {
        std::vector<fixtures::Row> rows;
        for (const QString &code : codes)
            rows.push_back({code, QStringLiteral("Код ") + code});
        // The constructor has already written a dictionary, so a test that calls this again has to
        // drop that file before its own codes go in.
        QFile::remove(folder.file(u"NDI/KLstt.dbf"_qs));
        folder.builder().addTable(u"NDI/KLstt.dbf"_qs, fixtures::KlsttFieldList(), rows, dbf::kLanguageByte866);
    }

    QStringList certificateRows()
    {
        sql::Query rows(&dm().ADOConnection2);
        // No ORDER BY: the expected strings check the order in which the forming wrote the codes
        // as well as the sums.
        rows.setSql(u"SELECT KEKVR, KVKR, SUTVRR, SUTV1R FROM \"ZminmTmp.Dbf\""_qs);
        rows.open();
        QStringList texts;
        for (int row = 0; row < rows.rowCount(); ++row)
            texts << QStringLiteral("%1 %2 %3 %4")
                         .arg(rows.value(row, 0).toLongLong())
                         .arg(rows.value(row, 1).toLongLong())
                         .arg(rows.value(row, 2).toDouble(), 0, 'f', 2)
                         .arg(rows.value(row, 3).toDouble(), 0, 'f', 2);
        return texts;
    }

    bool form(const CertificatePicker &chosenBy) { return acFormPlanZmZFI2(*reg, windows, nullptr, chosenBy); }

    std::string recorded() const { return calls.join(u'\n').toStdString(); }

    ChangeRegisterWindows windows;
    QStringList calls;
};

TEST_F(GeneralFundCertificateTest, OneRowPerCodeOfTheFormSummingTheLiveRows)
{
    // Three of the six rows count: 2110 gets 100.00 + 50.00 = 150.00 across two values of NR, and
    // 2120 gets 30.00 in spite of its other date. The 999.00 has KVK 0, the mark of a removed row.
    folder.addChanges(kAssignmentChanges,
                      {planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "100.00"),
                       planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "50.00", {{u"NR"_qs, u"2"_qs}}),
                       planRow(u"П-1"_qs, 3501010, 0, 2120, 11, "999.00", {{u"KVK"_qs, u"0"_qs}}),
                       planRow(u"П-1"_qs, 3501010, 0, 2120, 11, "30.00", {{u"DAT"_qs, u"20260305"_qs}}),
                       planRow(u"П-1"_qs, 3501010, 0, 2282, 12, "70.00"),
                       planRow(u"П-1"_qs, 3501010, 0, 2111, 11, "80.00")});
    EXPECT_TRUE(form(pick(u"П-1"_qs)));
    // The dictionary holds 2282 first and 2110 third, yet the certificate starts with 2110. A code
    // with nothing to sum still gets its row of 0.00.
    EXPECT_EQ(recorded(),
              "basis 1\nprint 3501010 0 1: 2110 350 150.00 150.00, 2120 350 30.00 30.00, "
              "2282 350 0.00 0.00, 5000 350 0.00 0.00")
        << "the codes' order; 2210 is no code of the form, 2220, 2230, 2270, 2281 and 2700 are not in the "
           "dictionary; the special fund's 2282 and the sub-code 2111 not counted";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(folder.gauge.calls.join(u'|').toStdString(),
              "ShowGauge: КПК: 3501010. Формування даних для звіту про зміни плану асигнувань загального фонду "
              "бюджету ...|HideGauge");
    // Either spelling will do, since on a case-sensitive file system the two names are different
    // files.
    EXPECT_TRUE(QFile::exists(folder.file(u"Klstt.Dbf"_qs)) || QFile::exists(folder.file(u"KLstt.dbf"_qs)))
        << "the print names the codes from the program folder's copy";
}

TEST_F(GeneralFundCertificateTest, EachProgrammeIsFormedAndShownInTurn)
{
    setEconomicCodes({u"2110"_qs});
    // The rows start with 3502010, but the passes go by ascending programme code. 3501010 has rows
    // of departments 350 and 351 and must give one pass, 1.00 + 10.00 = 11.00 under the larger,
    // 351. 3501020 has a row of 2210 alone, outside the dictionary, so it is printed with 2110 at
    // 0.00.
    folder.addChanges(kAssignmentChanges,
                      {planRow(u"П-1"_qs, 3502010, 0, 2110, 11, "3.00"),
                       planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "1.00"),
                       planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "10.00", {{u"KVK"_qs, u"351"_qs}, {u"NR"_qs, u"2"_qs}}),
                       planRow(u"П-1"_qs, 3501020, 0, 2210, 11, "2.00"),
                       planRow(u"П-1"_qs, 3503010, 0, 2110, 11, "9.00", {{u"KVK"_qs, u"0"_qs}})});
    // The ministry goes first because nothing in the loop switches back once useMainUnitRegister
    // has run.
    for (const bool mainUnit : {false, true}) {
        SCOPED_TRACE(mainUnit ? "main unit" : "ministry");
        if (mainUnit) {
            useMainUnitRegister();
            // The main unit reads this table instead, where 3501010 has a single row, hence 350
            // and 1.00 in place of 351 and 11.00.
            folder.addChanges(u"Zmglv_26.dbf"_qs,
                              {planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "1.00"),
                               planRow(u"П-1"_qs, 3501020, 0, 2210, 11, "2.00"),
                               planRow(u"П-1"_qs, 3502010, 0, 2110, 11, "3.00")});
        }
        calls.clear();
        EXPECT_TRUE(form(pick(u"П-1"_qs)));
        const int mode = mainUnit ? 11 : 1;
        // The first arg puts the mode in each %1; the call with two strings then fills %2 and %3
        // together.
        EXPECT_EQ(recorded(),
                  QStringLiteral("basis %1\nprint 3501010 0 %1: 2110 %2 %3 %3\n"
                                 "basis %1\nprint 3501020 0 %1: 2110 350 0.00 0.00\n"
                                 "basis %1\nprint 3502010 0 %1: 2110 350 3.00 3.00")
                      .arg(mode)
                      .arg(mainUnit ? u"350"_qs : u"351"_qs, mainUnit ? u"1.00"_qs : u"11.00"_qs)
                      .toStdString())
            << "one pass of a programme whose rows differ in their department; none of removed rows only";
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(GeneralFundCertificateTest, ACancelEndsSilentlyAndTheGroupModeDoesNothing)
{
    folder.addChanges(kAssignmentChanges, {planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "1.00")});
    folder.addChanges(u"Zmglv_26.dbf"_qs, {planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "1.00")});
    for (const bool mainUnit : {false, true}) {
        SCOPED_TRACE(mainUnit ? "main unit" : "ministry");
        if (mainUnit)
            useMainUnitRegister();
        EXPECT_FALSE(form(cancel()));
        EXPECT_EQ(offered.join(u',').toStdString(), "П-1");
    }
    dm().settings.Vrosp = u"звед."_qs;
    folder.gauge.calls.clear();
    offered.clear();
    acPrintPlanZmZFI2Execute(*reg, windows, nullptr);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(folder.gauge.calls.isEmpty());
    // The calls were not cleared after the two cancels, so the empty text proves for them too that
    // neither the basis nor the print was reached.
    EXPECT_EQ(recorded(), "");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(GeneralFundCertificateTest, AFailureStopsBeforeTheNextProgramme)
{
    const QString failure = u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs;
    setEconomicCodes({u"2110"_qs});
    reg->setKind(3); // the certificate reads the assignments whatever the kind
    EXPECT_FALSE(form(pick(u"П-1"_qs)));
    EXPECT_EQ(messages.shown.join(u'|'), failure) << "no assignments table: the message before any list";
    EXPECT_TRUE(offered.isEmpty());

    messages.shown.clear();
    folder.addChanges(kAssignmentChanges,
                      {planRow(u"П-1"_qs, 3501010, 0, 2110, 11, "1.00"),
                       planRow(u"П-1"_qs, 3502010, 0, 2110, 11, "3.00")});
    // Taking the file away from inside the first print lets 3501010 finish and makes the forming
    // of 3502010 fail. The assertion returns from the slot alone, not from the test.
    windows.ShowR_iplanZmPr2 = [this](ChangeRegister &, qint64 kpk, qint64, int, QWidget *) {
        calls << QStringLiteral("print %1: %2").arg(kpk).arg(certificateRows().join(u", "));
        ASSERT_TRUE(QFile::rename(folder.file(u"Zzminm.Dbf"_qs), folder.file(u"kept.dbf"_qs)));
    };
    EXPECT_FALSE(form(pick(u"П-1"_qs)));
    // There is no second basis line, so the failure comes before the dialog of 3502010 would open.
    EXPECT_EQ(recorded(), "basis 1\nprint 3501010: 2110 350 1.00 1.00");
    EXPECT_EQ(messages.shown.join(u'|'), failure);
    EXPECT_EQ(folder.gauge.calls.back().toStdString(), "HideGauge");
    // The failed pass must stop before it empties the table, so the rows of 3501010 are still
    // there.
    EXPECT_EQ(certificateRows().join(u", ").toStdString(), "2110 350 1.00 1.00") << "the work table as shown";
}

} // namespace
} // namespace changetests
