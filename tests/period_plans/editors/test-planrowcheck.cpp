/*
 * Tests the check that a plan row passes before it is stored. CheckPlanRow takes the texts of the
 * editor's boxes and returns the refusals as one text, or an empty string when the row may be
 * saved; a failing query comes out as an exception. The first test covers rows of the year table,
 * the second change rows, whose certificate number also belongs to the key. Both start from a
 * valid row and alter what the case is about, in a fresh folder each time.
 */
#include "period_plans/editors/yearlyfixture.h"

#include "period_plans/editors/planrowcheck.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"

#include <QDate>
#include <QFile>
#include <QVariantHash>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

// The key of a row under KEKVB 2281; with a certificate's `number` of a
// change row.
common::YearRowKey planKey(qint64 kpol, qint64 kpk, qint64 kfk, qint64 kekv, qint64 sk,
                           const std::optional<QString> &number = std::nullopt)
{
    // KEKVB is fixed at 2281, the same value the tests pass to CheckPlanRow; a key built with
    // another one would never equal the checked row's.
    QVariantHash values = {{u"KPOL"_qs, kpol},  {u"KPK"_qs, kpk},   {u"KFK"_qs, kfk},
                           {u"KEKVB"_qs, 2281}, {u"KEKV"_qs, kekv}, {u"SK"_qs, sk}};
    // The number goes into the values and selects the field list together, so NOM is in the key of
    // a change row and absent from that of a plan row.
    if (number)
        values.insert(u"NOM"_qs, *number);
    return {planKeyFields(number ? PlanTable::Change : PlanTable::PlanOfUse), values};
}

documentwindows::YearRowInput plannedRow()
{
    // Passes the check as it stands: its codes are known to the fixture and recipient 350022 has
    // no KEKV 2282 row in the year table. A case that expects a refusal thus gets it from its own
    // change alone. The fields are box texts, so they may hold blanks or letters.
    return {.SK = u"10"_qs,
            .BUDGET = u"9900000000"_qs,
            .KVK = u"350"_qs,
            .KPK = u"3501010"_qs,
            .KFK = u"0"_qs,
            .UTRV = u"26"_qs,
            .KPOL = u"350022"_qs,
            .SRK = u"2"_qs,
            .KEKV = u"2282"_qs,
            .amounts = {}};
}

// Row 1 of the fixture's table: recipient 123, KPK 3501010, KEKV 2210, SK 10.
documentwindows::EditedRow storedFirstRow()
{
    // The key is the one the row had when it was opened. The check compares it with the key now in
    // the boxes to tell whether a duplicate is possible at all.
    return {.key = planKey(123, 3501010, 0, 2210, 10), .recordNumber = 1};
}

// Removing the table's file turns the duplicate query into an exception. A case with `tableGone`
// that still returns normally proves the query was not run, and the one expecting "!" proves that
// it was.
TEST(PlanRowCheck, CollectsTheRefusalsAndLooksForTheKeyOnlyWhenItMay)
{
    const QString head = u"Виявлено помилки:\r"_qs;
    struct Case {
        const char *name;
        std::function<void(common::Tdm &, documentwindows::YearRowInput &)> change;
        std::optional<documentwindows::EditedRow> edited;
        bool tableGone;            // a query of the year table would throw
        QString refusal;           // "!" : the check throws
        common::YearRowKey stored; // the key the row is stored with, when it passes
    };
    const Case cases[] = {
        {"every required box empty, each text in order and no duplicate query",
         [](common::Tdm &, documentwindows::YearRowInput &row) {
             row.KPK = u"  "_qs;
             row.KEKV.clear();
             row.UTRV = u" "_qs;
             // A non-breaking space counts as blank too, so this recipient is reported as absent
             // and not as an unknown code.
             row.KPOL = u" \u00a0"_qs;
             row.SRK.clear();
         },
         std::nullopt,
         true,
         head
             + u"\rВідсутній КПК !\rВідсутній КЕКВ!\rВідсутній код ГУТРВ !\rВідсутній код одержувача(КПОЛ) !"
               u"\rВідсутній рівень розпорядника !"_qs,
         {}},
        {"a state budget keyed by KPK", [](common::Tdm &, documentwindows::YearRowInput &) {}, std::nullopt, false,
         QString(), planKey(350022, 3501010, 0, 2282, 10)},
        {"a state budget's KPK not among the state programmes",
         [](common::Tdm &dm, documentwindows::YearRowInput &) { dm.dxMemR_ZPP.clear(); },
         std::nullopt,
         false,
         head + u"\rВведений КПК відсутній в довіднику!"_qs,
         {}},
        {"a local programme of \"ПКВМБ\"",
         [](common::Tdm &dm, documentwindows::YearRowInput &) {
             // With this budget kind the KPK is not looked up among the state programmes: the list
             // is emptied below and the row still passes, while the case before is refused over
             // the same empty list.
             dm.settings.BudgetVidB = u"ПКВМБ"_qs;
             dm.dxMemR_ZPP.clear();
         },
         std::nullopt, false, QString(), planKey(350022, 3501010, 0, 2282, 10)},
        {"\"ТКВМБ\" keyed by KFK, the KPK box's 0 kept out",
         [](common::Tdm &dm, documentwindows::YearRowInput &row) {
             // Here the KFK identifies the programme. It is trimmed to 10116, and the expected key
             // holds 0 for KPK.
             dm.settings.BudgetVidB = u"ТКВМБ"_qs;
             row.KPK = u"0"_qs;
             row.KFK = u" 10116 "_qs;
         },
         std::nullopt, false, QString(), planKey(350022, 0, 10116, 2282, 10)},
        {"\"ТКВМБ\" without KFK",
         [](common::Tdm &dm, documentwindows::YearRowInput &row) {
             dm.settings.BudgetVidB = u"ТКВМБ"_qs;
             // In this kind of budget an empty KFK is refused, although the KPK box still holds
             // 3501010.
             row.KFK.clear();
         },
         std::nullopt,
         false,
         head + u"\rВідсутній КФК !"_qs,
         {}},
        {"a new row of a key held, KPOL shown in five",
         [](common::Tdm &, documentwindows::YearRowInput &row) {
             // Together with the KEKV below this gives the key of the fixture's first row. The
             // refusal pads the recipient to five digits, 123 to 00123.
             row.KPOL = u"123"_qs;
             row.KEKV = u"2210"_qs;
         },
         std::nullopt,
         false,
         head
             + u"\rПо одержувачу бюджетних коштів: 00123; КПК: 3501010; КФК: 0; КЕКВ: 2281; Код показника: 2210\r"
               u" показники плану використання бюджетних коштів раніше внесені в базу!"_qs,
         {}},
        {"a changed row of the same key: no duplicate query",
         [](common::Tdm &, documentwindows::YearRowInput &row) {
             // The boxes give back the very key the row was opened with, so it can't collide with
             // another row and the missing table goes unnoticed.
             row.KPOL = u"123"_qs;
             row.KEKV = u"2210"_qs;
         },
         storedFirstRow(), true, QString(), planKey(123, 3501010, 0, 2210, 10)},
        {"a changed row of another KEKV: the query runs",
         [](common::Tdm &, documentwindows::YearRowInput &row) {
             row.KPOL = u"123"_qs;
             // 2210 becomes 2240, so the key differs from the stored one and has to be looked for;
             // with the file gone that search throws.
             row.KEKV = u"2240"_qs;
         },
         storedFirstRow(),
         true,
         u"!"_qs,
         {}},
        {"a row of SK 20 changed onto a key of SK 10 held",
         [](common::Tdm &, documentwindows::YearRowInput &row) {
             // The row is opened with SK 20 and KEKV 2240 but checked with SK 10 and 2210, a key
             // the first row already holds. Being an edited row doesn't spare it the refusal.
             row.KPOL = u"123"_qs;
             row.KEKV = u"2210"_qs;
         },
         documentwindows::EditedRow{.key = planKey(123, 3501010, 0, 2240, 20), .recordNumber = 2},
         false,
         head
             + u"\rПо одержувачу бюджетних коштів: 00123; КПК: 3501010; КФК: 0; КЕКВ: 2281; Код показника: 2210\r"
               u" показники плану використання бюджетних коштів раніше внесені в базу!"_qs,
         {}},
        {"an unknown KEKV saved without leaving its box",
         [](common::Tdm &, documentwindows::YearRowInput &row) { row.KEKV = u"9999"_qs; },
         std::nullopt,
         false,
         head + u"\rВведений КЕКВ відсутній в довіднику!"_qs,
         {}},
        {"a KEKV that is no number",
         [](common::Tdm &, documentwindows::YearRowInput &row) { row.KEKV = u"22a0"_qs; },
         std::nullopt,
         false,
         head + u"\rВведений КЕКВ відсутній в довіднику!"_qs,
         {}},
        {"a recipient outside the office's network",
         [](common::Tdm &, documentwindows::YearRowInput &row) { row.KPOL = u"350031"_qs; },
         std::nullopt,
         false,
         head + u"\rКод одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !"_qs,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        YearlyFolder folder;
        common::Tdm &dm = folder.dm();
        documentwindows::YearRowInput row = plannedRow();
        c.change(dm, row);
        // Done after `change` and before the check, so the missing file is met by the check alone.
        if (c.tableGone)
            ASSERT_TRUE(QFile::remove(folder.folder.file(kYearTable)));
        // There is no text to compare when the check throws, so the case ends here.
        if (c.refusal == u"!"_qs) {
            EXPECT_ANY_THROW(CheckPlanRow(dm, kYearTable, row, 2281, 10, c.edited, kPlanOfUseDuplicate));
            continue;
        }
        EXPECT_EQ(CheckPlanRow(dm, kYearTable, row, 2281, 10, c.edited, kPlanOfUseDuplicate), c.refusal);
        if (c.refusal.isEmpty()) {
            // Compared for rows that pass only, as a refused row has no key to store. The text
            // form takes in the whole key, which shows for instance that " 10116 " went in trimmed
            // and as a number.
            const common::YearRowKey key = shownPlanKey(dm, row, 2281, 10);
            EXPECT_EQ(key.text(), c.stored.text());
        }
    }
}

// A change table of certificate "12" holding recipient 350022's KEKV 2282
// of SK 10 under KEKVB 2281.
TEST(PlanRowCheck, OfAChangeRowTakesItsCertificateIntoTheCheckAndTheKey)
{
    const QString head = u"Виявлено помилки:\r"_qs;
    // Unlike the refusal for a plan row, this one names the certificate after the codes. The
    // recipient already has six digits, so no zeros are put before it.
    const QString held = u"\rПо одержувачу бюджетних коштів: 350022; КПК: 3501010; КФК: 0; КЕКВ: 2281; "
                         u"Код показника: 2282; № довідки: 12\r"_qs
        + QString::fromUtf16(kPlanChangeDuplicate);
    const QDate date(2026, 3, 10);
    struct Case {
        const char *name;
        documentwindows::Certificate certificate;
        std::optional<documentwindows::EditedRow> edited;
        QString refusal;
    };
    // The key carries number "12", so saving the row under the same number leaves the key
    // unchanged.
    const documentwindows::EditedRow storedRow{.key = planKey(350022, 3501010, 0, 2282, 10, u"12"_qs),
                                               .recordNumber = 1};
    // The number is trimmed and compared as a whole: " 12 " meets the stored "12", while "1" does
    // not. An apostrophe must pass through the query as part of the number, without ending a text
    // literal. The last case moves a row from "13" to "12", which changes its key and brings the
    // duplicate up.
    const Case cases[] = {
        {"an empty number and no date, saved with F4 from the number box",
         {.NOM = u"  "_qs, .DAT = QDate()},
         std::nullopt,
         head
             + u"\rНе задано номер довідки про зміни плану використання !"
               u"\rНе вказано дату довідки про зміни плану використання!"_qs},
        {"a number over ten characters",
         {.NOM = u"12345678901"_qs, .DAT = date},
         std::nullopt,
         head + u"\rДовжина номера довідки про зміни плану використання не може перевищувати 10 символів."_qs},
        {"the key held under the same number", {.NOM = u" 12 "_qs, .DAT = date}, std::nullopt, head + held},
        {"the key under another number", {.NOM = u"13"_qs, .DAT = date}, std::nullopt, QString()},
        {"a number that only begins the one held", {.NOM = u"1"_qs, .DAT = date}, std::nullopt, QString()},
        {"a number with an apostrophe", {.NOM = u"1'2"_qs, .DAT = date}, std::nullopt, QString()},
        {"the row changed keeping its number", {.NOM = u"12"_qs, .DAT = date}, storedRow, QString()},
        {"another row changed onto the number held",
         {.NOM = u"12"_qs, .DAT = date},
         documentwindows::EditedRow{.key = planKey(350022, 3501010, 0, 2282, 10, u"13"_qs), .recordNumber = 2},
         head + held},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        YearlyFolder folder;
        folder.folder.addChangeTable(kChangeTable,
                                     {changeRow({{u"BUDGET"_qs, u"9900000000"_qs},
                                                 {u"SRK"_qs, u"2"_qs},
                                                 {u"NOM"_qs, u"12"_qs},
                                                 {u"DAT"_qs, u"20260310"_qs},
                                                 {u"KVK"_qs, u"350"_qs},
                                                 {u"KPOL"_qs, u"350022"_qs},
                                                 {u"KPK"_qs, u"3501010"_qs},
                                                 {u"KFK"_qs, u"0"_qs},
                                                 {u"KEKVB"_qs, u"2281"_qs},
                                                 {u"KEKV"_qs, u"2282"_qs},
                                                 {u"SK"_qs, u"10"_qs}})});
        // The row is the same in every case and its key is held under "12". Only the certificate
        // and the edited row decide the outcome.
        documentwindows::YearRowInput row = plannedRow();
        // The certificate goes in together with the texts for its refusals; the first two cases
        // expect those texts.
        EXPECT_EQ(CheckPlanRow(folder.dm(), kChangeTable, row, 2281, 10, c.edited, kPlanChangeDuplicate,
                               ShownCertificate{c.certificate, kYearlyChangeCertificate}),
                  c.refusal);
    }
}

} // namespace
