/*
 * Tests the text rules for payment purposes: the prefixes the builders put, the length limit and
 * tidying, and the checks on tax and account. The functions tested take plain values and return
 * strings, so most tests are tables of inputs and expected results and need no folder or database.
 * A check that accepts its input returns an empty string; otherwise it returns the message to
 * show.
 */
#include "payment_documents/purposes/purposetexts.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <functional>

using data::Money;
using namespace payment_documents;
using namespace Qt::Literals::StringLiterals;

namespace {

// The kind of budget decides how far a short programme code is padded with zeros: "150" becomes
// "0000150" for this one and "0150" for the local one.
const QString kStateBudget = QStringLiteral("ДБ");
const QString kLocalBudget = QStringLiteral("ПКВМБ");
// UA and 27 digits, 29 characters in all, with check digits that pass; the failing accounts below
// are made from it.
const QString kValidAccount = QStringLiteral("UA393052990000026007015020102");

TEST(PurposeBuilders, PutTheirTextsAsTheButtonsDo)
{
    // At 406 characters the text fits the limit of 420 alone. The 20 characters of
    // "2011350;2240;без ПДВ" bring it to 426, so the cut takes off exactly the closing word of six
    // letters.
    const QString longText = QString(400, u'я') + QStringLiteral("кінець");
    struct Case {
        const char *what;
        PurposeBuilder builder;
        // Filled in the order: text, programme code, KEKV, sum, kind of budget.
        PurposeSource source;
        QString expected;
    };
    // VAT is a sixth of the sum, rounded to kopecks: 1200.00 gives 200,00, while 100.00 gives
    // 16.666… and so 16,67, and 0.03 gives 0.005 and so 0,01. Padding sets a least width and cuts
    // nothing, so the eight digits of "12011350" stay. An empty programme code becomes all zeros,
    // but an empty KEKV leaves nothing after its label. WithVat and WithoutVat keep the old text
    // behind the prefix, even one that already has a prefix; BudgetPayment drops it.
    const Case cases[] = {
        {"with VAT, state budget",
         PurposeBuilder::WithVat,
         {u"оплата"_s, u"2011350"_s, u"2240"_s, Money::parse(u"1200.00"), kStateBudget},
         u"2011350;2240;в т.ч.ПДВ-200,00оплата"_s},
        {"without VAT, state budget",
         PurposeBuilder::WithoutVat,
         {u"оплата"_s, u"2011350"_s, u"2240"_s, Money::parse(u"1200.00"), kStateBudget},
         u"2011350;2240;без ПДВоплата"_s},
        {"budget payment replaces the text",
         PurposeBuilder::BudgetPayment,
         {u"оплата"_s, u"2011350"_s, u"2240"_s, Money::parse(u"1200.00"), kStateBudget},
         u"*;101; ;КПКВК 2011350 КЕКВ 2240"_s},
        {"a sixth that needs rounding",
         PurposeBuilder::WithVat,
         {QString(), u"2011350"_s, u"2240"_s, Money::parse(u"100.00"), kStateBudget},
         u"2011350;2240;в т.ч.ПДВ-16,67"_s},
        {"a sixth at a tie rounds away from zero",
         PurposeBuilder::WithVat,
         {QString(), u"2011350"_s, u"2240"_s, Money::parse(u"0.03"), kStateBudget},
         u"2011350;2240;в т.ч.ПДВ-0,01"_s},
        {"a short local code keeps its last four",
         PurposeBuilder::WithoutVat,
         {QString(), u"150"_s, u" 2240 "_s, Money(), kLocalBudget},
         u"0150;2240;без ПДВ"_s},
        {"a full local code stays whole",
         PurposeBuilder::WithoutVat,
         {QString(), u"0210150"_s, u"2240"_s, Money(), kLocalBudget},
         u"0210150;2240;без ПДВ"_s},
        {"a short code of the state budget is padded",
         PurposeBuilder::WithoutVat,
         {QString(), u"150"_s, u"2240"_s, Money(), kStateBudget},
         u"0000150;2240;без ПДВ"_s},
        {"a longer code is not cut",
         PurposeBuilder::BudgetPayment,
         {QString(), u"12011350"_s, u"2240"_s, Money(), kStateBudget},
         u"*;101; ;КПКВК 12011350 КЕКВ 2240"_s},
        {"an empty programme code, state budget",
         PurposeBuilder::BudgetPayment,
         {QString(), QString(), QString(), Money(), kStateBudget},
         u"*;101; ;КПКВК 0000000 КЕКВ "_s},
        {"an empty programme code, local budget",
         PurposeBuilder::BudgetPayment,
         {QString(), QString(), QString(), Money(), kLocalBudget},
         u"*;101; ;КПКВК 0000 КЕКВ "_s},
        {"pressed twice, two prefixes",
         PurposeBuilder::WithVat,
         {u"2011350;2240;в т.ч.ПДВ-200,00оплата"_s, u"2011350"_s, u"2240"_s, Money::parse(u"1200"), kStateBudget},
         u"2011350;2240;в т.ч.ПДВ-200,002011350;2240;в т.ч.ПДВ-200,00оплата"_s},
        {"a prefix before a long text loses the text's end",
         PurposeBuilder::WithoutVat,
         {longText, u"2011350"_s, u"2240"_s, Money(), kStateBudget},
         (u"2011350;2240;без ПДВ"_s + longText).left(420)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildPurpose(c.builder, c.source), c.expected);
    }
}

TEST(PurposeText, IsHeldToItsLengthAndTidiedOnLeaving)
{
    EXPECT_EQ(LimitPurpose(QString(500, u'x')), QString(420, u'x'));
    EXPECT_EQ(PurposeCounter(QString()), u"0 / 420"_s);
    EXPECT_EQ(PurposeCounter(QString(150, u'x')), u"150 / 420"_s);
    // Line breaks are removed without a blank in their place, so words on neighbouring lines join;
    // blanks at both ends go too.
    EXPECT_EQ(TidyPurpose(u"  оплата\r\nза\nсічень \r\n"_s), u"оплатазасічень"_s);
    // 420 is the last length accepted, and 421 the first refused.
    EXPECT_EQ(PurposeLengthError(QString(420, u'x')), QString());
    EXPECT_EQ(PurposeLengthError(QString(421, u'x')),
              u"Ви ввели призначення платежу довжиною 421 символів!\r Допустима довжина - 420 символів."_s);
}

TEST(StructuredPurpose, LeavingChecksRefuseAsTheEditorSays)
{
    const QString wrongLength = u"Довжина рахунка отримувача має бути 29 символів: два символа UA та 27 цифр !"_s;
    const QString wrongDigits = u"Помилка в значенні рахунка в форматі IBAN !!!"_s;
    const QString negative = u"Виправте суму !!!"_s;
    const QString notTheSum = u"Сума податку має бути рівною сумі документа !!!"_s;
    struct Case {
        const char *what;
        // Wrapping each call in a function lets checks with different parameters share one table;
        // it runs only in the loop below.
        std::function<QString()> check;
        QString refusal;
    };
    const Money sum = Money::parse(u"500.00");
    QString digitsWrong = kValidAccount;
    // Turns the check digits 39 into 38. Length and characters stay right, so only the checksum
    // can refuse the account.
    digitsWrong[3] = u'8';
    // A tax of 0 passes, and so does a positive tax while the sum is 0; otherwise the two must be
    // equal. A tax of -1 also differs from the sum but gets the message about the sign, so that
    // check takes precedence. Likewise the account cut to 28 characters is refused for its length,
    // not its digits. A blank account counts as not filled in and passes.
    const Case cases[] = {
        {"tax 0 with any sum", [&] { return TaxAmountError(Money(), sum); }, QString()},
        {"tax equal to the sum", [&] { return TaxAmountError(sum, sum); }, QString()},
        {"tax other than the sum", [&] { return TaxAmountError(Money::parse(u"499.99"), sum); }, notTheSum},
        {"tax with a sum of 0", [&] { return TaxAmountError(Money::parse(u"10"), Money()); }, QString()},
        {"negative tax", [&] { return TaxAmountError(Money::parse(u"-1"), sum); }, negative},
        {"an empty account", [] { return StructuredAccountError(u"   "_s); }, QString()},
        {"a right account, blanks around it", [] { return StructuredAccountError(u" "_s + kValidAccount + u" "_s); },
         QString()},
        {"an account of 28 characters", [] { return StructuredAccountError(kValidAccount.left(28)); }, wrongLength},
        {"wrong check digits", [&] { return StructuredAccountError(digitsWrong); }, wrongDigits},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.check(), c.refusal);
    }
}

TEST(StructuredPurpose, AccountTypingKeepsUaAndDigits)
{
    struct Case {
        const char *typed;
        const char *kept;
    };
    // Typing is kept up to the first character that does not fit, and the rest is dropped:
    // "UA12X34" gives "UA12", not "UA1234". Small letters become capitals and outer blanks go. The
    // last sample has 28 digits, one more than an account may have, and stays whole, so the length
    // is left to StructuredAccountError.
    const Case cases[] = {
        {"", ""},           {"u", "U"},          {"ua12", "UA12"},
        {" ua12 ", "UA12"}, {"x", ""},           {"UB", "U"},
        {"UA12X", "UA12"},  {"UA12X34", "UA12"}, {"ua3930529900000260070150201020", "UA3930529900000260070150201020"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FilterIbanTyping(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept));
    }
}

} // namespace
