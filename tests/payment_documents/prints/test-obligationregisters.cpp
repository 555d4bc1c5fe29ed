/*
 * Checks the printed registers of financial and legal obligations. Rows are written to an exchange
 * file and laid out from it, and then the tests read single elements of the layout or words of the
 * finished PDF. A table of cases covers how codes, funds, flags and long texts are shown, each
 * case changing a row or a setting. The remaining tests cover titles and signatures, the fit of
 * words in their columns, and the messages for files that cannot be printed.
 */
#include "payment_documents/printfixture.h"

#include "payment_documents/core/exchangefiles.h"
#include "payment_documents/prints/obligationregisters.h"
#include "platform/report/render.h"
#include "support/poppler.h"
#include "support/recordingmessages.h"
#include "support/texts.h"

#include <QDate>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using exchangetest::Row;
using exchangetest::with;
using payment_documents::ExchangeKind;
using payment_documents::ObligationRegister;
using printtests::linesOf;
using printtests::PrintFolder;
using testsupport::u8;

std::string registerText(const QString &text)
{
    return text.toStdString();
}

// The lines make the text: each character in turn, a blank of the text
// either printed or standing where a line ends.
bool linesMake(const QStringList &lines, const QString &text)
{
    QString printed;
    // Each entry is the length of the joined text after a line: the lines "300465" and
    // "26001234567" give 6 and 17. These are the places where a blank of the expected text may be
    // missing from the print.
    std::vector<qsizetype> ends;
    for (const QString &line : lines) {
        printed += line.trimmed();
        ends.push_back(printed.size());
    }
    qsizetype j = 0;
    // `j` moves only when a printed character matches. For "300465 26001234567" printed on two
    // lines, the blank meets '2' at j = 6, and since 6 is a line end it is passed over; a blank
    // missing inside a line fails. A line end where the text has no blank needs no step, so breaks
    // between characters are accepted.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (j < printed.size() && text[i] == printed[j])
            ++j;
        else if (text[i] != QLatin1Char(' ') || std::find(ends.begin(), ends.end(), j) == ends.end())
            return false;
    }
    // Printed characters left over also fail. An empty expected text therefore matches only when
    // nothing but blanks was printed.
    return j == printed.size();
}

// The two last members have default values, so most cases end after `printed`; a case that sets
// cxObl has to give budgetVidB too, as the values go by position.
struct Case {
    const char *name;
    ObligationRegister kind;
    Row changes;
    const char *band;
    const char *element;
    // The element's text: its lines as printed one after the other, where a
    // blank may also be a line break; the column's own wrapping may break
    // between characters too.
    const char *printed;
    // The value is used twice for a case, in the settings that printing works with and in the
    // layout the file is written with, so that both speak of the same budget.
    const char *budgetVidB = "ДБ";
    const char *cxObl = "";
};

TEST(ObligationRegisters, CodeBoxesAndColumns)
{
    // The lengths are chosen to pass the limits: 30 characters break into 22 and 8 in one register
    // and 28 and 2 in the other, and the 26 letters of the note into 25 and 1.
    const QString thirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    const QString note26 = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // Short codes are filled with zeros: 1234567 becomes 01234567, while ten digits stay as they
    // are. KVK 5 is 005 for the state budget but 05 for a local one. Programme 1201160 has 0 as
    // its third digit, so a local budget prints its first two digits as 00, giving 0001160, and
    // the state budget leaves it whole. With KPK 0 the KFK 10116 stands in, widened to seven
    // digits.
    const Case cases[] = {
        {"an institution code of 7 digits",
         ObligationRegister::Financial,
         {{"EDRPOUR", QStringLiteral("1234567")}},
         "title",
         "EDRPOUR",
         "01234567"},
        {"a tax number of 10 digits",
         ObligationRegister::Legal,
         {{"EDRPOUR", QStringLiteral("1234567890")}},
         "title",
         "EDRPOUR",
         "1234567890"},
        {"office 26", ObligationRegister::Financial, {}, "title", "cxObl", "2600", "ДБ", "26"},
        {"KVK of the state budget", ObligationRegister::Financial, {{"KVK", qint64(5)}}, "title", "KVK", "005"},
        {"KVK of a local budget", ObligationRegister::Legal, {{"KVK", qint64(5)}}, "title", "KVK", "05", "ПКВМБ"},
        {"programme with 0 third, local",
         ObligationRegister::Financial,
         {{"KPK", qint64(1201160)}},
         "title",
         "KPK",
         "0001160",
         "ПКВМБ"},
        {"programme with 0 third, state",
         ObligationRegister::Financial,
         {{"KPK", qint64(1201160)}},
         "title",
         "KPK",
         "1201160"},
        {"no KPK: KFK",
         ObligationRegister::Financial,
         {{"KPK", qint64(0)}, {"KFK", qint64(10116)}},
         "title",
         "KPK",
         "0010116",
         "ТКВМБ"},
        {"fund 7", ObligationRegister::Financial, {{"SK", qint64(7)}}, "title", "SK", "01"},
        {"fund 1", ObligationRegister::Legal, {{"SK", qint64(1)}}, "title", "SK", "00"},
        {"FLAGS 11", ObligationRegister::Financial, {{"FLAGS", QStringLiteral("11")}}, "detail", "FLAGS", "ПД"},
        {"FLAGS 10", ObligationRegister::Financial, {{"FLAGS", QStringLiteral("10")}}, "detail", "FLAGS", "НО"},
        {"FLAGS 00", ObligationRegister::Financial, {{"FLAGS", QStringLiteral("00")}}, "detail", "FLAGS", ""},
        {"a note one over a piece",
         ObligationRegister::Legal,
         {{"NOTE", note26}},
         "detail",
         "NOTE",
         "abcdefghijklmnopqrstuvwxy z"},
        {"MFOK with NLSK",
         ObligationRegister::Financial,
         {{"MFOK", qint64(300465)}, {"NLSK", QStringLiteral("26001234567")}},
         "detail",
         "Account",
         "300465 26001234567"},
        {"IBANK alone", ObligationRegister::Financial, {}, "detail", "Account", "UA903052992990004149123456789"},
        {"a number wrapped at 22",
         ObligationRegister::Financial,
         {{"NDOCF", thirty}},
         "detail",
         "NDOCF",
         "ABCDEFGHIJKLMNOPQRSTUV WXYZ0123"},
        {"a number wrapped at 28",
         ObligationRegister::Legal,
         {{"NDOC", thirty}},
         "detail",
         "NDOC",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01 23"},
        {"the note dates", ObligationRegister::Financial, {}, "detail", "Note", "30.04.2024, 04.03.2024"},
        {"no dates", ObligationRegister::Financial, {{"NOTE", QDate()}, {"DATERZ", QDate()}}, "detail", "Note", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings below are changed on this folder's data module, so a fresh folder keeps
        // them from carrying over to the next case.
        PrintFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.budgetVidB);
        folder.dm().settings.cxObl = QString::fromLatin1(c.cxObl);
        // The flag picks the starting row and the kind of file together; both must suit the
        // register being laid out, because a file of the other kind lacks fields it needs.
        const bool financial = c.kind == ObligationRegister::Financial;
        const Row row = with(financial ? exchangetest::financialRow() : exchangetest::legalRow(), c.changes);
        const QString path = folder.writeExchangeFile(financial ? ExchangeKind::Financial : ExchangeKind::Legal, {row},
                                                      QStringLiteral("Ff00123405032024.dbf"), u8(c.budgetVidB));
        const report::LaidOutDocument doc = payment_documents::layOutObligationRegister(folder.dm(), path, c.kind);
        const QStringList lines = linesOf(doc, QString::fromLatin1(c.band), QString::fromLatin1(c.element));
        // EXPECT lets the remaining cases run after a failure, and the bars in the message show
        // where the lines broke.
        EXPECT_TRUE(linesMake(lines, u8(c.printed))) << registerText(lines.join(u'|'));
    }
}

TEST(ObligationRegisters, TitlesSignaturesAndThePdf)
{
    PrintFolder folder;
    // The signatures are taken from the settings, so these are filled before printing; the PDF
    // search at the end looks for all three.
    folder.dm().settings.PBuh = QStringLiteral("Головний бухгалтер");
    folder.dm().settings.Buh = QStringLiteral("Коваль К.К.");
    folder.dm().settings.Vik = QStringLiteral("Мельник М.М.");
    const QString path =
        folder.writeExchangeFile(ExchangeKind::Legal, {exchangetest::legalRow()}, QStringLiteral("Fu0012340503.dbf"));
    const QByteArray before = testsupport::readFile(path);

    payment_documents::PrintR_Z(folder.dm(), path, nullptr);
    ASSERT_EQ(folder.previews.size(), 1u);
    // This is a reference into the list of previews: another print in this test could move the
    // elements and leave it dangling.
    const report::LaidOutDocument &doc = folder.previews.front();
    // The heading may take several lines, so they are joined with a blank before the comparison
    // and the place of the break does not matter.
    EXPECT_EQ(registerText(linesOf(doc, QStringLiteral("title"), QStringLiteral("lSection")).join(u' ')),
              "Дані розпорядника (одержувача) бюджетних коштів)");
    EXPECT_EQ(registerText(linesOf(doc, QStringLiteral("title"), QStringLiteral("DateLine")).join(u' ')),
              "від 05 березня 2024 року");
    // The bar in place of a blank makes the line breaks part of the check: start date, dash and
    // end date each have a line of their own.
    EXPECT_EQ(registerText(linesOf(doc, QStringLiteral("detail"), QStringLiteral("Term")).join(u'|')),
              "15.01.2024|-|31.12.2024");
    EXPECT_EQ(testsupport::readFile(path), before) << "the file is read in place and left as it was";

    const QString pdf = folder.programDir() + QStringLiteral("/legal.pdf");
    report::writePdf(doc, pdf);
    const QString read = testsupport::runPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The search resumes after each hit, so the texts must come in this order, from the heading
    // down to the signatures.
    qsizetype from = 0;
    for (const char *text :
         {"Додаток 1", "Реєстр бюджетних зобов'язань розпорядників", "від 05 березня 2024 року",
          "Код за ЄДРПОУ клієнта", "Фонд", "спеціальний", "Дані бюджетних зобов'язань", "Заповнюється розпорядниками",
          "Головний бухгалтер", "Коваль К.К.", "Виконавець", "Мельник М.М."}) {
        SCOPED_TRACE(text);
        const qsizetype at = read.indexOf(u8(text), from);
        ASSERT_GE(at, 0) << registerText(read.mid(from, 300));
        from = at + 1;
    }
}

// Column 10 of the financial register takes each word of its heading whole,
// and the creditor's IBAN keeps to one line of its column: so the PDF's
// reader finds them, each word inside its column.
TEST(ObligationRegisters, HeadingWordsAndTheIbanFitTheirColumnsWhole)
{
    PrintFolder folder;
    const QString path =
        folder.writeExchangeFile(ExchangeKind::Financial, {with(exchangetest::financialRow(), {{"MFOK", qint64(0)}})},
                                 QStringLiteral("Ff00123405032024.dbf"));
    const report::LaidOutDocument doc =
        payment_documents::layOutObligationRegister(folder.dm(), path, ObligationRegister::Financial);
    // The boxes come from the layout and the words from the PDF; with one page on each side, index
    // 0 means the same page in both.
    ASSERT_EQ(doc.pages.size(), 1u);
    const QString pdf = folder.programDir() + QStringLiteral("/financial.pdf");
    report::writePdf(doc, pdf);
    const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);

    // A column's text stands between the left and right ends of its caption's lines.
    const auto columnOf = [&](const QString &element) {
        // The rectangle starts out null, and uniting it with the first caption line gives that
        // line's box; further lines widen it. If no caption has the element's name it stays empty,
        // which the ASSERT on it below catches.
        QRectF column;
        for (const report::TextRun &run : doc.pages[0].texts) {
            if (run.band == u"columnHeader" && run.element == element)
                column = column.united(run.box);
        }
        return column;
    };
    struct Case {
        const char *column;
        std::vector<const char *> words;
    };
    // Each entry has to be found as one word. A word that the column breaks in two reaches the
    // reader as separate pieces and matches nothing.
    const Case cases[] = {
        {"FLAGS", {"Інфор-мація", "про", "обме-ження", "опри-люд-нення"}},
        {"Account", {"UA903052992990004149123456789"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QRectF column = columnOf(QString::fromLatin1(c.column));
        ASSERT_FALSE(column.isEmpty());
        for (const char *word : c.words) {
            SCOPED_TRACE(word);
            // The same word may stand in other columns too, so the text alone is not enough.
            // Testing only the centre still finds a word that sticks out over an edge, and the two
            // checks after it then report by how much.
            const auto found =
                std::find_if(pages[0].words.cbegin(), pages[0].words.cend(), [&](const testsupport::PdfWord &w) {
                    return w.text == u8(word) && w.box.center().x() > column.left()
                        && w.box.center().x() < column.right();
                });
            // The iterator is dereferenced next, so the test has to stop here when nothing was
            // found.
            ASSERT_NE(found, pages[0].words.cend());
            // A tolerance of 0.3 on each side absorbs small differences between the layout's and
            // the PDF's coordinates: with a left edge at 100, a word starting at 99.7 still
            // passes.
            EXPECT_GE(found->box.left(), column.left() - 0.3);
            EXPECT_LE(found->box.right(), column.right() + 0.3);
        }
    }
}

TEST(ObligationRegisters, BadFilesShowTheLoadMessage)
{
    PrintFolder folder;
    testsupport::RecordingMessages messages;
    payment_documents::PrintR_F(folder.dm(),
                                folder.writeExchangeFile(ExchangeKind::Financial, {}, QStringLiteral("Ff_empty.dbf")),
                                nullptr);
    // A file without records is no error: it gives neither a message nor a preview.
    EXPECT_TRUE(messages.shown.isEmpty());
    // A financial file is no legal one: the legal register's fields are missing.
    const QString financial =
        folder.writeExchangeFile(ExchangeKind::Financial, {exchangetest::financialRow()}, QStringLiteral("Ff.dbf"));
    payment_documents::PrintR_Z(folder.dm(), financial, nullptr);
    payment_documents::PrintR_F(folder.dm(), folder.programDir() + QStringLiteral("/none.dbf"), nullptr);
    // The whole list is compared, so the file of the wrong kind and the absent file must give the
    // same message, once each and with nothing besides.
    EXPECT_EQ(messages.shown,
              QStringList(2, u8("error: Неможливо загрузити файл\n помилкова структура або відсутній драйвер")));
    EXPECT_TRUE(folder.previews.empty());
}

} // namespace
