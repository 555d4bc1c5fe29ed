/*
 * Checks the rules behind a notice line without opening a window: the row codes and captions
 * chosen by kind and fund, and the text that CheckNotice returns. Each case changes a fresh valid
 * line and compares the whole text, which fixes both the wording and the order of the faults. The
 * budget kind in the settings decides whether KPK or KFK is the code under check.
 */
#include "noticefolder.h"

#include "estimate_change_editors/notices/noticeline.h"

#include "common/tdm.h"

#include <gtest/gtest.h>

using namespace estimate_change_editors;
using namespace changeeditortests;

namespace {

NoticeInput validLine()
{
    // Both KPK and KFK are filled, so the same line passes for either kind of budget. The spaces
    // around NMIN, KPK and KEKV give the check something to trim. Designated initializers must
    // keep the order in which NoticeInput declares its members.
    return {.BUDGET = u"9900000000"_qs,
            .KVK = u"350"_qs,
            .SK = u"10"_qs,
            .NMIN = u" 12/3 "_qs,
            .DTSP = QDate(2026, 3, 5),
            .DATVV = QDate(2026, 3, 10),
            .KPK = u" 3501010"_qs,
            .KFK = u"110"_qs,
            .KEKV = u"2210 "_qs,
            .amounts = {}};
}

} // namespace

TEST(NoticeLine, TheRowCodesAndCaptionsFollowTheKindAndTheFund)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector{annualNoticeSk(1), annualNoticeSk(2), annualNoticeSk(3)}), (std::vector{10, 20, 21}));
    EXPECT_EQ((std::vector{monthlyNoticeSk(1, false), monthlyNoticeSk(2, false), monthlyNoticeSk(3, false)}),
              (std::vector{11, 22, 24}));
    EXPECT_EQ((std::vector{monthlyNoticeSk(1, true), monthlyNoticeSk(2, true), monthlyNoticeSk(3, true)}),
              (std::vector{12, 23, 25}));
    EXPECT_EQ(annualNoticeCaption(2), u"Довідка про зміни річного розпису надання кредитів"_qs);
    EXPECT_EQ(monthlyNoticeCaption(3), u"Довідка про зміни помісячного розпису повернення кредитів"_qs);
}

TEST(NoticeLine, TheCheckCollectsTheCodesOfTheBudgetsKindThenTheNumberAndTheDates)
{
    struct Case {
        const char *name;
        const char *budgetKind;
        std::function<void(NoticeInput &)> change;
        QString refusal;
    };
    const QString heading = u"Виявлено помилки:\r\r"_qs;
    // An empty refusal means that the line passes. In the others the faults follow the heading,
    // separated by a carriage return.
    const Case cases[] = {
        {"a state budget's line", "ДБ", [](NoticeInput &) {}, QString()},
        {"a local budget's line", "МБ", [](NoticeInput &line) { line.KPK.clear(); }, QString()},
        {"no codes, state budget", "ДБ",
         [](NoticeInput &line) {
             // Spaces alone count as a missing code, just as the cleared KEKV does.
             line.KPK = u" "_qs;
             line.KEKV.clear();
         },
         heading + u"Відсутній КПК !\rВідсутній КЕКВ!"_qs},
        {"no codes, local budget", "МБ",
         [](NoticeInput &line) {
             line.KFK.clear();
             line.KEKV.clear();
         },
         heading + u"Відсутній КФК !\rВідсутній КЕКВ!"_qs},
        {"codes not in their dictionaries", "ДБ",
         [](NoticeInput &line) {
             line.KPK = u"3509999"_qs;
             line.KEKV = u"9999"_qs;
         },
         heading + u"Введений КПК відсутній в довіднику!\rВведений КЕКВ відсутній в довіднику!"_qs},
        {"a functional code not in its dictionary", "МБ", [](NoticeInput &line) { line.KFK = u"111"_qs; },
         heading + u"Введений КФК відсутній в довіднику!"_qs},
        {"no number, no dates", "ДБ",
         [](NoticeInput &line) {
             line.NMIN = u"  "_qs;
             line.DTSP = QDate();
             line.DATVV = QDate();
         },
         heading
             + u"Не задано номер довідки змін розпису !\rНе вказано дату довідки змін розпису!\r"
               u"Не вказано дату вводу довідки!"_qs},
        {"a number of 16 characters", "ДБ", [](NoticeInput &line) { line.NMIN = u"1234567890123456"_qs; },
         heading + u"Довжина номера довідки змін розпису не може перевищувати 15 символів."_qs},
    };
    NoticeFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.dm().settings.BudgetKind = QString::fromUtf8(c.budgetKind);
        // Built anew for each case, because both the change and CheckNotice may modify the line.
        NoticeInput line = validLine();
        c.change(line);
        EXPECT_EQ(CheckNotice(folder.dm(), line), c.refusal);
    }
    // CheckNotice also writes the trimmed text back into the caller's line, so " 12/3 " becomes
    // "12/3" and "2210 " becomes "2210".
    NoticeInput line = validLine();
    CheckNotice(folder.dm(), line);
    EXPECT_EQ(line.NMIN, u"12/3"_qs);
    EXPECT_EQ(line.KEKV, u"2210"_qs);
}
