/*
 * The tests take one acceptable line, change a few of its values and compare the whole refusal
 * text that CheckChangeLine returns, where an empty text means the line passed. The table name
 * given to the check doubles as a probe: kNoTable throws when read, so a case using it also shows
 * that no stored lines were queried. The check receives the line by reference and tidies it in
 * place. The amounts come from annualLineAmounts, which adds the totals to the parts it is given.
 */
#include "estimate_change_editors/editorfolder.h"

#include "estimate_change_editors/editors/changelinecheck.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

data::Money money(const char *text)
{
    return data::Money::parse(QString::fromLatin1(text));
}

// A new line of certificate "12" that no stored line holds.
ChangeLineInput newLine()
{
    // KPK 3501020 is in the dictionary but in no stored line, which keeps this line free of
    // duplicates; cases that need one switch to a stored KPK.
    return {.certificate = {.NR = 1, .NOM = u"12"_qs, .DAT = QDate(2026, 3, 2)},
            .codes = {.SK = u"10"_qs,
                      .BUDGET = u"9900000000"_qs,
                      .KVK = u"350"_qs,
                      .KPK = u"3501020"_qs,
                      .KFK = u"0"_qs,
                      .UTRV = u"26"_qs,
                      .KPOL = u"350021"_qs,
                      .SRK = u"2"_qs,
                      .KEKV = u"2240"_qs,
                      .amounts = annualLineAmounts({{u"SUTVG"_qs, money("10")}})}};
}

TEST(ChangeLineCheck, CollectsTheItemsInOrderAndQueriesDuplicatesOnlyWhenNothingElseFails)
{
    EditorFolder folder;
    // This is the key of the folder's first stored line, the starting point of the two cases that
    // edit instead of adding.
    const documentwindows::EditedRow storedFirst = storedLine(350021, 10, 1);
    struct Case {
        const char *name;
        std::function<void(ChangeLineInput &, common::Tdm &)> change;
        // Empty for a new line; otherwise the key of the stored line being changed.
        std::optional<documentwindows::EditedRow> edited;
        QString table;
        QString refusal;
    };
    const Case cases[] = {
        {"all empty: the items in order, no duplicate query",
         [](ChangeLineInput &line, common::Tdm &) {
             // Replacing the certificate whole clears its number and date. The codes get a blank
             // rather than an empty text, so the case also shows that blanks count as missing.
             line.certificate = {.NR = 1};
             line.codes.KPK = line.codes.UTRV = line.codes.KPOL = line.codes.SRK = line.codes.KEKV = u" "_qs;
         },
         std::nullopt, kNoTable,
         u"Виявлено помилки:\r\rВідсутній КПК !\rВідсутній КЕКВ!\rВідсутній код ГУТРВ !"
         "\rВідсутній код одержувача(КПОЛ) !\rВідсутній рівень розпорядника !"
         "\rНе задано номер довідки змін розпису !\rНе вказано дату довідки змін розпису!"_qs},
        {"a number too long, codes not in their dictionaries",
         [](ChangeLineInput &line, common::Tdm &) {
             // Sixteen characters, one more than the limit. The KEKV below is not even a number,
             // yet it is reported as absent from the dictionary like the others.
             line.certificate.NOM = u"1234567890123456"_qs;
             line.codes.KPK = u"3509999"_qs;
             line.codes.KEKV = u"22a0"_qs;
             line.codes.KPOL = u"350099"_qs;
         },
         std::nullopt, kNoTable,
         u"Виявлено помилки:\r\rВведений КПК відсутній в довіднику!\rВведений КЕКВ відсутній в довіднику!"
         "\rКод одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !"
         "\rДовжина номера довідки змін розпису не може перевищувати 15 символів."_qs},
        {"an amount beyond N15.2",
         [](ChangeLineInput &line, common::Tdm &) {
             // With its sign, point and two decimals the amount takes 16 characters, one too many
             // for a width of 15. The totals SUTVS and SUTVSG inherit it, hence three messages
             // from one typed value.
             line.codes.amounts = annualLineAmounts({{u"S101"_qs, money("-100000000000")}});
         },
         std::nullopt, kNoTable,
         u"Виявлено помилки:\r\rСума -100000000000.00 не вміщується в поле S101 (N15.2)!"
         "\rСума -100000000000.00 не вміщується в поле SUTVS (N15.2)!"
         "\rСума -100000000000.00 не вміщується в поле SUTVSG (N15.2)!"_qs},
        {"all amounts 0 pass (the save only warns)",
         [](ChangeLineInput &line, common::Tdm &) { line.codes.amounts = annualLineAmounts({}); }, std::nullopt,
         kChanges, QString()},
        {"a duplicate of a recipient code shorter than the padding",
         [](ChangeLineInput &line, common::Tdm &) {
             // Once the blanks are gone, even the one inside "3 50", this is the folder's third
             // line. The message shows the short code padded to five digits, 00350.
             line.certificate.NOM = u" 7/2 "_qs;
             line.codes.KPOL = u"3 50"_qs;
             line.codes.KPK = u"3501010"_qs;
             line.codes.KEKV = u"2210"_qs;
         },
         std::nullopt, kChanges,
         u"Виявлено помилки:\r\rПо розпоряднику: 00350; КПК: 3501010; КФК: 0; КЕКВ: 2210; № довідки: 7/2"
         " показники змін кошторису вже внесені !"_qs},
        {"\"ТКВМБ\": the programme code 0, the functional one compared",
         [](ChangeLineInput &line, common::Tdm &dm) {
             // Here KPK 0 passes and KFK 110 tells the lines apart; with KEKV 2240 from newLine()
             // this meets the folder's fourth line.
             dm.settings.BudgetVidB = u"ТКВМБ"_qs;
             line.certificate.NOM = u"5"_qs;
             line.codes.KPK = u"0"_qs;
             line.codes.KFK = u"110"_qs;
             line.codes.KPOL = u"350022"_qs;
         },
         std::nullopt, kChanges,
         u"Виявлено помилки:\r\rПо розпоряднику: 350022; КПК: 0; КФК: 110; КЕКВ: 2240; № довідки: 5"
         " показники змін кошторису вже внесені !"_qs},
        {"a stored \"12\" is not a typed \"1\"",
         [](ChangeLineInput &line, common::Tdm &) {
             // The other codes equal those of the first stored line, so only a comparison of the
             // whole number keeps "1" and "12" apart.
             line.certificate.NOM = u"1"_qs;
             line.codes.KPK = u"3501010"_qs;
             line.codes.KEKV = u"2210"_qs;
         },
         std::nullopt, kChanges, QString()},
        {"a change keeping KPOL, KPK, KFK, KEKV and NOM: no duplicate query",
         [](ChangeLineInput &line, common::Tdm &) {
             line.codes.KPK = u"3501010"_qs;
             line.codes.KEKV = u"2210"_qs;
             // The register number differs from the edited line's 1, but it is not among the
             // values compared, so the line still counts as unchanged.
             line.certificate.NR = 9;
         },
         storedFirst, kNoTable, QString()},
        {"a change of its KEKV onto a stored line",
         [](ChangeLineInput &line, common::Tdm &) {
             line.codes.KPK = u"3501010"_qs;
             // The edited line moves from KEKV 2210 to 2240, which the second line of the same
             // certificate already holds.
             line.codes.KEKV = u"2240"_qs;
         },
         storedFirst, kChanges,
         u"Виявлено помилки:\r\rПо розпоряднику: 350021; КПК: 3501010; КФК: 0; КЕКВ: 2240; № довідки: 12"
         " показники змін кошторису вже внесені !"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One folder serves all the cases, and one of them changes this setting, so it is put back
        // before each.
        folder.dm().settings.BudgetVidB = u"ДБ"_qs;
        ChangeLineInput line = newLine();
        c.change(line, folder.dm());
        QString refusal;
        // A read of kNoTable would throw; caught here, it fails its own case and the remaining
        // ones still run.
        EXPECT_NO_THROW(refusal = CheckChangeLine(folder.dm(), c.table, line, c.edited));
        EXPECT_EQ(refusal.toStdString(), c.refusal.toStdString());
    }
}

TEST(ChangeLineCheck, TidiesTheCodesAndTheNumberForTheWindow)
{
    EditorFolder folder;
    ChangeLineInput line = newLine();
    line.certificate.NOM = u" 12 "_qs;
    line.codes.KPOL = u"350 021"_qs;
    line.codes.KEKV = u" 2240 "_qs;
    EXPECT_EQ(CheckChangeLine(folder.dm(), kChanges, line, std::nullopt), QString());
    // The values are read back from the line passed in, as the check returns nothing but the
    // refusal.
    EXPECT_EQ(line.certificate.NOM, u"12"_qs);
    EXPECT_EQ(line.codes.KPOL, u"350021"_qs);
    EXPECT_EQ(line.codes.KEKV, u"2240"_qs);
}

TEST(ChangeLineCheck, TheAmountsTotalTheirPartsAndNothingChangesOnlyWhenAllAreZero)
{
    const auto amounts = annualLineAmounts({{u"SUTVG"_qs, money("1")},
                                            {u"S100"_qs, money("2")},
                                            {u"S104"_qs, money("3")},
                                            {u"S200"_qs, money("4")},
                                            {u"S204"_qs, money("5")},
                                            {u"S205"_qs, money("6")},
                                            {u"SUTVI"_qs, money("0.5")}});
    const auto valueOf = [&](const QString &field) {
        for (const auto &[name, amount] : amounts) {
            if (name == field)
                return amount;
        }
        // The sentinel for a field not in the list: no expected value is negative, so SUTVR and
        // SUTV12 must be present as zeros to match.
        return money("-1");
    };
    // SUTVS is 2 + 3 and SUTVD is 4 + 5 + 6. SUTVSG adds SUTVI to them, 5 + 15 + 0.5 = 20.5, and
    // leaves out the 1 of SUTVG.
    EXPECT_EQ(valueOf(u"SUTVS"_qs), money("5"));
    EXPECT_EQ(valueOf(u"SUTVD"_qs), money("15"));
    EXPECT_EQ(valueOf(u"SUTVSG"_qs), money("20.5"));
    EXPECT_EQ(valueOf(u"SUTVR"_qs), money("0"));
    EXPECT_EQ(valueOf(u"SUTV12"_qs), money("0"));
    EXPECT_FALSE(nothingChanges(amounts));
    EXPECT_TRUE(nothingChanges(annualLineAmounts({{u"SUTVG"_qs, money("0")}})));
}

} // namespace
