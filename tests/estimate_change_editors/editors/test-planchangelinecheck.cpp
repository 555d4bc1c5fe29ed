/*
 * Runs CheckPlanChangeLine over a table of monthly change lines and compares the whole refusal
 * text, where an empty text means that the line passes. Every case starts from the same new line
 * and alters only what it is about. The refusal opens with a heading and lists its items in a
 * fixed order, separated by carriage returns. A duplicate is looked for only when no other item
 * was found, so the cases that must not reach that query name kNoTable as their table.
 */
#include "estimate_change_editors/editorfolder.h"

#include "estimate_change_editors/editors/changelinecheck.h"

#include "common/tdm.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

// A new line of certificate "12" that no stored line holds.
ChangeLineInput newMonthlyLine()
{
    // Valid in itself: the case that only sets the register number to 999 passes with these codes,
    // so a refusal elsewhere comes from what its case changed.
    return {.certificate = {.NR = 2, .NOM = u"12"_qs, .DAT = QDate(2026, 3, 2)},
            .codes = {.SK = u"11"_qs,
                      .BUDGET = u"9900000000"_qs,
                      .KVK = u"350"_qs,
                      .KPK = u"3501020"_qs,
                      .KFK = u"0"_qs,
                      .UTRV = u"26"_qs,
                      .KPOL = u"350021"_qs,
                      .SRK = u"2"_qs,
                      .KEKV = u"2210"_qs}};
}

TEST(PlanChangeLineCheck, CollectsTheItemsInOrderAndQueriesDuplicatesOnlyWhenNothingElseFails)
{
    // One folder serves all the cases, so a setting changed by one of them would reach the next if
    // the loop did not set it again.
    MonthlyFolder folder;
    const documentwindows::EditedRow storedFirst = storedLine(350, 11, 2);
    // With these two codes the new line matches a stored line of certificate "12" in the same
    // fund, which makes it a duplicate when it is added.
    const auto storedCodes = [](ChangeLineInput &line, common::Tdm &) {
        line.codes.KPOL = u"350"_qs;
        line.codes.KPK = u"3501010"_qs;
    };
    struct Case {
        const char *name;
        // The data module is passed as well, because the kind of budget is a setting and not part
        // of the line.
        std::function<void(ChangeLineInput &, common::Tdm &)> change;
        // Empty when a line is added; otherwise the stored row being changed, whose own key must
        // not count as a duplicate of itself.
        std::optional<documentwindows::EditedRow> edited;
        QString table;
        QString refusal;
    };
    const Case cases[] = {
        {"all codes empty: the items in order, no duplicate query",
         [](ChangeLineInput &line, common::Tdm &) {
             // A single space stands for an empty box here: the check has to report it as a
             // missing code, not as one that its dictionary lacks.
             line.codes.KPK = line.codes.UTRV = line.codes.KPOL = line.codes.SRK = line.codes.KEKV = u" "_qs;
         },
         std::nullopt, kNoTable,
         u"Виявлено помилки:\r\rВідсутній КПК !\rВідсутній КЕКВ!\rВідсутній код ГУТРВ !"
         "\rВідсутній код одержувача(КПОЛ) !\rВідсутній рівень розпорядника !"_qs},
        {"a state budget's duplicate: the recipient padded, KFK 0", storedCodes, std::nullopt, kChanges,
         u"Виявлено помилки:\r\rПо розпоряднику: 00350; КПК: 3501010; КФК: 0; КЕКВ: 2210; № довідки: 12"
         "  показники змін місячного плану раніше внесені в базу!"_qs},
        {"a duplicate of another fund is none",
         [&](ChangeLineInput &line, common::Tdm &dm) {
             storedCodes(line, dm);
             // Set after storedCodes, so the fund is the one difference from the stored line, and
             // that alone makes it no duplicate.
             line.codes.SK = u"12"_qs;
         },
         std::nullopt, kChanges, QString()},
        {"a functional budget's duplicate: KPK 0",
         [](ChangeLineInput &line, common::Tdm &dm) {
             // Under this budget the functional code identifies the line: the message shows KFK
             // 110 and KPK 0, the reverse of the state budget's case. The recipient 350022 is
             // printed as it is, while 350 above is padded to 00350.
             dm.settings.BudgetVidB = u"ТКВМБ"_qs;
             line.certificate.NOM = u"8"_qs;
             line.codes.SK = u"12"_qs;
             line.codes.KPOL = u"350022"_qs;
             line.codes.KPK = u"0"_qs;
             line.codes.KFK = u"110"_qs;
             line.codes.KEKV = u"2240"_qs;
         },
         std::nullopt, kChanges,
         u"Виявлено помилки:\r\rПо розпоряднику: 350022; КПК: 0; КФК: 110; КЕКВ: 2240; № довідки: 8"
         "  показники змін місячного плану раніше внесені в базу!"_qs},
        {"a line changed without a key change runs no query", storedCodes, storedFirst, kNoTable, QString()},
        {"a line changed to an economic code of its certificate",
         [&](ChangeLineInput &line, common::Tdm &dm) {
             storedCodes(line, dm);
             // The key now differs from the edited row's, so the query runs, and it finds the line
             // that already holds 2240 under this certificate.
             line.codes.KEKV = u"2240"_qs;
         },
         storedFirst, kChanges,
         u"Виявлено помилки:\r\rПо розпоряднику: 00350; КПК: 3501010; КФК: 0; КЕКВ: 2240; № довідки: 12"
         "  показники змін місячного плану раніше внесені в базу!"_qs},
        {"the register number at its limit, 0 and below pass",
         [](ChangeLineInput &line, common::Tdm &) { line.certificate.NR = 999; }, std::nullopt, kChanges, QString()},
        {"a register number of 0", [](ChangeLineInput &line, common::Tdm &) { line.certificate.NR = 0; }, std::nullopt,
         kChanges, QString()},
        {"a negative register number", [](ChangeLineInput &line, common::Tdm &) { line.certificate.NR = -4; },
         std::nullopt, kChanges, QString()},
        {"the certificate's boxes: no number, no date, the register number over its limit",
         [](ChangeLineInput &line, common::Tdm &) { line.certificate = {.NR = 1000, .NOM = u" "_qs}; }, std::nullopt,
         kNoTable,
         u"Виявлено помилки:\r\rНе задано номер довідки змін розпису !\rНе вказано дату довідки змін розпису!"
         "\rЗначення реквізиту \"№ реєстру змін\" не може бути більше 999 !"_qs},
        {"a number too long, codes not in their dictionaries",
         [](ChangeLineInput &line, common::Tdm &) {
             // Sixteen characters, one over the limit of 15. The code errors are listed before
             // this one although the number is set first here.
             line.certificate.NOM = u"1234567890123456"_qs;
             line.codes.KPK = u"3509999"_qs;
             line.codes.UTRV = u"28"_qs;
             line.codes.KEKV = u"22a0"_qs;
         },
         std::nullopt, kNoTable,
         u"Виявлено помилки:\r\rВведений КПК відсутній в довіднику!\rВведений КЕКВ відсутній в довіднику!"
         "\rКод ГУТРВ відсутній в довіднику!"
         "\rДовжина номера довідки змін розпису не може перевищувати 15 символів."_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before the change is applied, as the functional budget's case leaves its own value
        // behind in the shared folder.
        folder.dm().settings.BudgetVidB = u"ДБ"_qs;
        ChangeLineInput line = newMonthlyLine();
        c.change(line, folder.dm());
        QString refusal;
        // An exception would mean that the check touched something it should not, such as querying
        // a table in a case that expects no query. The refusal then stays empty and the comparison
        // still runs.
        EXPECT_NO_THROW(refusal = CheckPlanChangeLine(folder.dm(), c.table, line, c.edited));
        EXPECT_EQ(refusal.toStdString(), c.refusal.toStdString());
    }
}

} // namespace
