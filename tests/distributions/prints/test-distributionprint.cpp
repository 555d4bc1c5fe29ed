/*
 * Checks printed distributions from DBF file to laid-out text, and the dialog and messages around
 * them. DistributionPrint writes rows to a file in the program folder, lays that file out and
 * compares the texts of named bands and items. DistributionShow builds on it and calls
 * printDistribution, with recorders taking the place of the file dialog and the message boxes.
 * BudgetVidB and cxRiv in the shared settings steer what is printed, so a test that needs other
 * values sets them before it prints.
 */
#include "printfixture.h"

#include "common/tdm.h"
#include "distributions/exchange/distributionexchange.h"
#include "distributions/prints/distributionprint.h"
#include "platform/data/memfield.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/dbfbytes.h"
#include "support/dbffixture.h"
#include "support/poppler.h"
#include "support/python.h"
#include "support/recordingfilechooser.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using distributions::DistributionForm;
using distributions::DistributionLayout;
using distributiontests::allocationRow;
using distributiontests::DrRow;
using distributiontests::transferRow;
using distributiontests::with;
using printtests::linesOf;

// Parses decimal text straight into data::Money, so a row carries its amount with no double in
// between.
QVariant money(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result << QString::fromUtf8(text);
    return result;
}

class DistributionPrint : public testing::Test {
protected:
    // Gives each test the same starting budget kind and level 2; tests of other forms override
    // them in their first lines.
    void SetUp() override
    {
        common::Settings &settings = folder.dm().settings;
        settings.BudgetVidB = QStringLiteral("ПКВМБ");
        settings.cxRiv = QStringLiteral("2");
    }

    report::LaidOutDocument print(DistributionLayout layout, const std::vector<DrRow> &rows, DistributionForm form)
    {
        // The name is fixed, so a test that prints several times in a loop delivers to the same
        // path each time.
        const QString path = folder.writeDistributionFile(layout, rows, QStringLiteral("fvdd456.dbf"));
        return distributions::layOutDistributionFile(folder.dm(), path, form);
    }

    printtests::DistributionPrintFolder folder;
};

// Two rows of one territory with equal KPK and KEKV, one of another.
std::vector<DrRow> twoTerritories()
{
    // S2 is 0 in every row here, so the expected totals come from S1 alone: 10.00 + 5.00 for the
    // first territory and 2.50 for the second.
    const DrRow first = with(allocationRow(), {{"Kpk", 813}, {"S1", money("10.00")}, {"S2", money("0")}});
    return {
        first,
        with(first, {{"Kpol", 101}, {"S1", money("5.00")}}),
        with(allocationRow(),
             {{"Vtrv", 7},
              {"Nra", QStringLiteral("УДКС Калуш")},
              {"Kpk", 1010180},
              {"Kekv", 2240},
              {"S1", money("2.50")},
              {"S2", money("0")},
              {"Nlsk", QString::fromLatin1(distributiontests::kRecipientIban)}}),
    };
}

TEST_F(DistributionPrint, LocalBudgetTotalsEachTerritoryAndSumsTheSummaryByCodes)
{
    const report::LaidOutDocument doc =
        print(DistributionLayout::Others, twoTerritories(), DistributionForm::LocalBudget);

    EXPECT_EQ(linesOf(doc, "territoryHeader", "TerritoryName"), list({"УДКС Коломия", "УДКС Калуш"}));
    EXPECT_EQ(linesOf(doc, "territoryFooter", "TerritoryTotal"), list({"15.00", "2.50"}));
    // Utrv and Vtrv join into one code: 26 and 5 give 2605, 26 and 7 give 2607.
    EXPECT_EQ(linesOf(doc, "detail", "Territory"), list({"2605", "2605", "2607"}));
    // A three-digit programme is filled to four, 813 becoming 0813. A seven-digit one whose third
    // digit is not zero stays whole, as 1010180 does.
    EXPECT_EQ(linesOf(doc, "detail", "Programme"), list({"0813", "0813", "1010180"}));
    EXPECT_EQ(linesOf(doc, "detail", "Account"),
              list({"26005233566001", "26005233566001", distributiontests::kRecipientIban}));
    EXPECT_EQ(linesOf(doc, "title", "Account"), list({distributiontests::kPayerIban}));
    EXPECT_EQ(linesOf(doc, "title", "Date"), list({"01 березня 2025 р."}));
    EXPECT_EQ(linesOf(doc, "title", "SK"), list({"1"}));
    // The summary groups by codes rather than by territory, so the two details of 0813 with equal
    // KEKV fold into one line of 15.00, and the grand total is 15.00 + 2.50 = 17.50.
    EXPECT_EQ(linesOf(doc, "summaryDetail", "KPK"), list({"0813", "1010180"}));
    EXPECT_EQ(linesOf(doc, "summaryDetail", "S0"), list({"15.00", "2.50"}));
    EXPECT_EQ(linesOf(doc, "summarySummary", "Total"), list({"17.50"}));
}

// Amounts of any length keep every group of three digits apart: the
// territory's total, the summary's sum of one code and its total.
TEST_F(DistributionPrint, AmountsSeparateEveryGroupOfThree)
{
    // The amount takes all 15 characters of the file's field: twelve digits, a point and two
    // decimals. Two such rows make 1999999999999.98, one digit longer than either of them.
    const DrRow row = with(allocationRow(), {{"S1", money("999999999999.99")}, {"S2", money("0")}});
    const report::LaidOutDocument doc =
        print(DistributionLayout::Others, {row, with(row, {{"Kpol", 101}})}, DistributionForm::LocalBudget);

    EXPECT_EQ(linesOf(doc, "territoryFooter", "TerritoryTotal"), list({"1 999 999 999 999.98"}));
    EXPECT_EQ(linesOf(doc, "summaryDetail", "S0"), list({"1 999 999 999 999.98"}));
    EXPECT_EQ(linesOf(doc, "summarySummary", "Total"), list({"1 999 999 999 999.98"}));
}

TEST_F(DistributionPrint, FunctionalCodesOfTheSummaryFallBackToKpk)
{
    // With this budget kind the details print Kfk filled to six digits. A Kfk of 0 shows as 000000
    // there, while the summary takes Kpk instead and lists 1010180.
    folder.dm().settings.BudgetVidB = QStringLiteral("ТКВМБ");
    const DrRow row = with(allocationRow(), {{"S1", money("1.00")}, {"S2", money("0")}});
    const report::LaidOutDocument doc =
        print(DistributionLayout::Others,
              {with(row, {{"Kfk", 90412}, {"Kpk", 0}}), with(row, {{"Kfk", 0}, {"Kpk", 1010180}}),
               with(row, {{"Kfk", 90412}, {"Kpk", 0}, {"Kpol", 102}})},
              DistributionForm::LocalBudget);

    EXPECT_EQ(linesOf(doc, "detail", "Programme"), list({"090412", "000000", "090412"}));
    EXPECT_EQ(linesOf(doc, "summaryDetail", "KPK"), list({"090412", "1010180"}));
    // The first and third rows meet under 090412 as 1.00 + 1.00 although another row lies between
    // them, so the summary does not need equal codes to be adjacent.
    EXPECT_EQ(linesOf(doc, "summaryDetail", "S0"), list({"2.00", "1.00"}));
}

TEST_F(DistributionPrint, OpenAllocationsPrintANoteOnlyUnderARowWithOne)
{
    folder.dm().settings.BudgetVidB = QStringLiteral("ДБ");
    const report::LaidOutDocument doc =
        print(DistributionLayout::Others,
              {allocationRow(), with(allocationRow(), {{"Kpol", 101}, {"Naz", QStringLiteral("  ")}})},
              DistributionForm::OpenAllocations);

    // The second row's Naz is two spaces and counts as no note, so two details share a single note
    // line.
    EXPECT_EQ(linesOf(doc, "note", "NAZ"), list({"( Оплата послуг )"}));
    EXPECT_EQ(linesOf(doc, "detail", "RecNo"), list({"1", "2"}));
    EXPECT_EQ(linesOf(doc, "detail", "KOD"), list({"25010100", "25010100"}));
    EXPECT_EQ(linesOf(doc, "title", "DateLine"), list({"від 01 березня 2025 року № 12"}));
    EXPECT_TRUE(linesOf(doc, "officeFooter", "OfficeName").isEmpty()) << "no office total at level 2";
}

TEST_F(DistributionPrint, OpenAllocationsTotalEachOfficeAtLevelOneAndWriteANegativeTotal)
{
    folder.dm().settings.BudgetVidB = QStringLiteral("ДБ");
    // Level 1 is what brings the office footers; at level 2 the same form prints none.
    folder.dm().settings.cxRiv = QStringLiteral("1");
    const report::LaidOutDocument doc =
        print(DistributionLayout::Others,
              {with(allocationRow(), {{"S1", money("-20.00")}, {"S2", money("1.50")}}),
               with(allocationRow(), {{"Utrv", 27}, {"Nob", QStringLiteral("ГУ Київ")}})},
              DistributionForm::OpenAllocations);

    // The print keeps the file's Latin I and i.
    EXPECT_EQ(linesOf(doc, "officeFooter", "OfficeName"),
              list({"Разом щодо ГУ Iвано-Франкiвськ", "Разом щодо ГУ Київ"}));
    // Amounts of -20.00 and 1.50 leave -18.50 for the first office. The second row keeps the
    // amounts of allocationRow() and totals 6.75, so the summary below is -18.50 + 6.75 = -11.75.
    EXPECT_EQ(linesOf(doc, "officeFooter", "TotalS0"), list({"-18.50", "6.75"}));
    EXPECT_EQ(linesOf(doc, "officeFooter", "TotalS2"), list({"1.50", "1.50"}));
    EXPECT_EQ(linesOf(doc, "summarySummary", "Total"), list({"-11.75"}));
    // Only the opening word is checked here; the tests of wordsOf() compare the words after it
    // with those of the absolute amount.
    EXPECT_TRUE(linesOf(doc, "summarySummary", "Words").join(QString()).startsWith(QStringLiteral("Мінус ")));
}

TEST_F(DistributionPrint, TransfersGoUnderTheFundTheyCameFromAndTotalWhatIsShown)
{
    folder.dm().settings.BudgetVidB = QStringLiteral("ДБ");
    data::MemTable &budgets = folder.dm().tbBudMF;
    // Two budgets in different regions let the printed name show which record was found: the one
    // with OBL 26 and the MF code the transfers carry, or the one of region 5.
    budgets.replaceContent({{QStringLiteral("OBL"), data::MemFieldKind::Integer, 2},
                            {QStringLiteral("MF"), data::MemFieldKind::Text, 11},
                            {QStringLiteral("NAMEK"), data::MemFieldKind::Text, 60}},
                           {{26, QStringLiteral("02100000000"), QStringLiteral("Бюджет Коломиї")},
                            {5, QStringLiteral("05100000000"), QStringLiteral("Бюджет Вінниці")}});
    // The filter leaves just the record of region 5 in view, so the layout has to look past it; a
    // lookup among the filtered rows could not find the name for region 26.
    budgets.setFilter(u"OBL", 5); // the last pick was of another region

    // S1 is 0, so each amount comes from S2, and Sk decides the column: 0 puts 10.00 under
    // General, 6 puts 4.00 under Special, and the other column prints 0.00.
    const DrRow transfer = with(transferRow(), {{"S1", money("0")}, {"Sk", 0}, {"S2", money("10.00")}});
    const report::LaidOutDocument doc =
        print(DistributionLayout::Transfers, {transfer, with(transfer, {{"Sk", 6}, {"S2", money("4.00")}})},
              DistributionForm::Transfers);

    EXPECT_EQ(linesOf(doc, "detail", "General"), list({"10.00", "0.00"}));
    EXPECT_EQ(linesOf(doc, "detail", "Special"), list({"0.00", "4.00"}));
    EXPECT_EQ(linesOf(doc, "summary", "GeneralTotal"), list({"10.00"}));
    EXPECT_EQ(linesOf(doc, "summary", "SpecialTotal"), list({"4.00"}));
    EXPECT_EQ(linesOf(doc, "summary", "GeneralGrandTotal"), list({"10.00"}));
    EXPECT_EQ(linesOf(doc, "detail", "BudgetName"), list({"Бюджет Коломиї", "Бюджет Коломиї"}));
    EXPECT_TRUE(linesOf(doc, "detail", "Account").isEmpty());
    EXPECT_EQ(linesOf(doc, "title", "KKD"), list({"41051000"}));
}

// Each form written as a PDF reads back as printed, its Cyrillic intact,
// line by line: the title, the fund, the totals and a signer.
TEST_F(DistributionPrint, EachFormsPdfReadsBackLineByLine)
{
    common::Settings &settings = folder.dm().settings;
    // Both pairs of signer settings get the same text, so the expected line holds whichever pair a
    // form reads.
    settings.PKeru = settings.PKer = QStringLiteral("Керівник");
    settings.Keru = settings.Ker = QStringLiteral("Євгенія ҐОНТА");
    const DrRow transfer = with(transferRow(), {{"S1", money("0")}, {"Sk", 0}, {"S2", money("10.00")}});
    // One entry holds the form and what steers it: budget kind, level, layout and rows. The three
    // rows of twoTerritories() all lie in one office, so open allocations at level 1 print one
    // office total, 10.00 + 5.00 + 2.50 = 17.50, where the local budget prints two territory
    // totals.
    const struct {
        DistributionForm form;
        const char *vidB;
        const char *level;
        DistributionLayout layout;
        std::vector<DrRow> rows;
        std::vector<const char *> lines; // each read whole on a line of its own
    } cases[] = {
        {DistributionForm::LocalBudget,
         "ПКВМБ",
         "2",
         DistributionLayout::Others,
         twoTerritories(),
         {"Код коштів 1", "з рахунку № UA628201720324110001000012345", "від 01 березня 2025 р. № 12", "УДКС Калуш",
          "2605 14360570 000101 Школа і сад 0813 2210 26005233566001 5.00 Оплата послуг",
          "Разом щодо територіальної одиниці 15.00", "Разом щодо територіальної одиниці 2.50", "Сума усього: 17.50",
          "Керівник Євгенія ҐОНТА"}},
        {DistributionForm::OpenAllocations,
         "ДБ",
         "1",
         DistributionLayout::Others,
         twoTerritories(),
         {"Код коштів 1", "від 01 березня 2025 року № 12", "Разом щодо ГУ Iвано-Франкiвськ 17.50 0.00",
          "Сума, всього: 17.50", "Суму словами: Сімнадцять грн. 50 коп.", "Керівник Євгенія ҐОНТА"}},
        {DistributionForm::Transfers,
         "ДБ",
         "2",
         DistributionLayout::Transfers,
         {transfer, with(transfer, {{"Sk", 6}, {"S2", money("4.00")}})},
         {"на перерахування міжбюджетних трансфертів", "від 01 березня 2025 року № 12",
          "загальний фонд спеціальний фонд", "1 02100000000 2210 10.00 0.00 Оплата послуг",
          "2 02100000000 2210 0.00 4.00 Оплата послуг", "Разом 10.00 4.00", "УСЬОГО 10.00 4.00",
          "Керівник Євгенія ҐОНТА"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.form));
        // Values left by the case before would otherwise steer this form.
        settings.BudgetVidB = QString::fromUtf8(c.vidB);
        settings.cxRiv = QString::fromLatin1(c.level);
        const report::LaidOutDocument doc = print(c.layout, c.rows, c.form);
        const QString pdf = folder.file(QStringLiteral("form.pdf"));

        // Nothing else in the loop writes form.pdf, so this call has to come before pdfWords()
        // reads the file. It returns the words that came back different, so an empty list means a
        // match.
        const QStringList otherwise = testsupport::wordsReadOtherwise(doc, pdf);
        EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'\n').toStdString();
        // Lines of all pages go into one list, so an expected line may stand on any page.
        QStringList read;
        for (const testsupport::PdfPage &page : testsupport::pdfWords(pdf))
            read << testsupport::pdfLines(page);
        // contains() compares whole list entries, so a line broken in two or run together with its
        // neighbour fails even when all its words are present.
        for (const char *line : c.lines)
            EXPECT_TRUE(read.contains(QString::fromUtf8(line))) << line << "\nread:\n"
                                                                << read.join(u'\n').toStdString();
    }
}

// Adds the dialog and message recorders for tests that go through printDistribution(). The chooser
// hands out its answers one per dialog, and a dialog with no answer queued counts as cancelled.
class DistributionShow : public DistributionPrint {
protected:
    // Sorted by name, so listings taken before and after a print can be compared directly.
    QStringList programFolder() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    testsupport::RecordingMessages messages;
    testsupport::RecordingFileChooser chooser;
};

TEST_F(DistributionShow, ACancelledDialogPrintsAndSaysNothing)
{
    distributions::printDistribution(folder.dm(), false, nullptr);

    EXPECT_EQ(chooser.captions, QStringList{QStringLiteral("Документи в файлі DBF")});
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(folder.previews.empty());
}

TEST_F(DistributionShow, AFilePickedInTheProgramFolderPrintsAndStaysAsItWas)
{
    // The picked file bears the work file's name in capitals, so the checks below would catch a
    // print that confused the two.
    const QString path =
        folder.writeDistributionFile(DistributionLayout::Others, {allocationRow()}, QStringLiteral("FVDD456.DBF"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Taken after the file is written, so the later comparison shows just what printing leaves
    // behind.
    const QStringList files = programFolder();
    chooser.answers = {path};

    distributions::printDistribution(folder.dm(), false, nullptr);

    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Equal bytes here and an equal listing below show that printing neither altered the picked
    // file nor left another beside it.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(programFolder(), files);
}

TEST_F(DistributionShow, AFileWithoutAFieldOfTheSummaryOrWithoutRowsShowsItsMessage)
{
    const QString noAmount = folder.file(QStringLiteral("vdd_1.dbf"));
    // The table has the codes the summary groups by but no S0, so the refusal is about the missing
    // amount.
    testsupport::makeTable(noAmount,
                           {{"UTRV", 'N', 2, 0},
                            {"VTRV", 'N', 2, 0},
                            {"KPOL", 'N', 6, 0},
                            {"KEKV", 'N', 4, 0},
                            {"KPK", 'N', 7, 0},
                            {"KFK", 'N', 6, 0}},
                           {{"26", "5", "100", "2210", "813", "0"}});
    const QString empty = folder.writeDistributionFile(DistributionLayout::Others, {}, QStringLiteral("vdd_2.dbf"));
    // One answer per call: the file without S0 goes once to each budget kind, then the empty one
    // to the second kind.
    chooser.answers = {noAmount, noAmount, empty};

    distributions::printDistribution(folder.dm(), false, nullptr);
    folder.dm().settings.BudgetVidB = QStringLiteral("ДБ");
    distributions::printDistribution(folder.dm(), false, nullptr);
    distributions::printDistribution(folder.dm(), false, nullptr);

    const QString cannotLoad =
        QStringLiteral("error: Неможливо загрузити файл\r помилкова структура або невірні дані!");
    const QString noS0 = cannotLoad + QStringLiteral("\rУ даних для друку немає поля S0");
    // A file of no rows is reported as a plain message, not as an error with the load text.
    EXPECT_EQ(messages.shown, (QStringList{noS0, noS0, QStringLiteral("message: Інформація відсутня !")}));
    EXPECT_TRUE(folder.previews.empty());
}

TEST_F(DistributionShow, ARefusedFileShowsTheFormsTextAndBelowItTheReason)
{
    // The register's own files with a field taken out by python3-dbf.
    const auto without = [this](DistributionLayout layout, const DrRow &row, const char *name, const char *field) {
        // Starts from a file the exchange writer made, so the removed field is the one intended
        // difference from a good file.
        const QString path = folder.writeDistributionFile(layout, {row}, QString::fromLatin1(name));
        // Edits the file in place. The field name arrives in capitals and is lowered in the
        // script, as the dbf package keeps field names in lower case.
        testsupport::pythonOutput(R"(
import dbf, sys
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_WRITE)
t.delete_fields(sys.argv[2].lower())
t.close()
)",
                                  {path, QString::fromLatin1(field)});
        return path;
    };
    // A copy cut short, written byte by byte: its header counts 3 records, 1 follows.
    const QString cut = folder.file(QStringLiteral("vdd_3.dbf"));
    // The record is 28 characters: a blank deletion flag, then UTRV, KPOL, KEKV and S0 in widths
    // 2, 6, 4 and 15.
    QByteArray bytes = testsupport::dbfBytes({{"UTRV", 'N', 2}, {"KPOL", 'N', 6}, {"KEKV", 'N', 4}, {"S0", 'N', 15, 2}},
                                             {" 26   1002210          10.00"});
    // The DBF header keeps its record count as a 32-bit integer at offset 4. Raising it to 3
    // without adding records gives the mismatch that the reason reports.
    testsupport::putInt32(bytes, 4, 3);
    testsupport::writeFile(cut, bytes);
    const QString cannotLoad =
        QStringLiteral("error: Неможливо загрузити файл\r помилкова структура або невірні дані!");

    // The same cut file is refused with two texts: the local budget says it cannot open the file
    // and gives its full path, while open allocations use the general load text. The reason below
    // is the same for both.
    struct Case {
        const char *name;
        const char *vidB;
        bool transfers;
        QString path;
        QString text; // the form's own, on the lines above the reason
        const char *reason;
    } cases[] = {
        {"local budget, a copy cut short", "ПКВМБ", false, cut,
         QStringLiteral("error: неможливо выдкрити файл ") + QDir(folder.path()).absolutePath()
             + QStringLiteral("/vdd_3.dbf"),
         "у заголовку 3 записів, а файл вміщає лише 1"},
        {"local budget, no S0", "ПКВМБ", false, without(DistributionLayout::Others, allocationRow(), "vdd_4.dbf", "S0"),
         cannotLoad, "У даних для друку немає поля S0"},
        {"open allocations, a copy cut short", "ДБ", false, cut, cannotLoad,
         "у заголовку 3 записів, а файл вміщає лише 1"},
        {"open allocations, no KEKV", "ДБ", false,
         without(DistributionLayout::Others, allocationRow(), "vdd_5.dbf", "KEKV"), cannotLoad,
         "vdd_5.dbf немає поля kekv"},
        {"transfers, no KKD", "ДБ", true, without(DistributionLayout::Transfers, transferRow(), "vdt_6.dbf", "KKD"),
         cannotLoad, "У даних для друку немає поля KKD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.vidB);
        chooser.answers = {c.path};
        // The count below is per case, so the messages of the one before must go.
        messages.shown.clear();

        distributions::printDistribution(folder.dm(), c.transfers, nullptr);

        // Has to hold before front() is used, which needs a non-empty list.
        ASSERT_EQ(messages.shown.size(), 1);
        const QString &shown = messages.shown.front();
        ASSERT_TRUE(shown.startsWith(c.text + u'\r')) << shown.toStdString();
        // The extra 1 skips the carriage return between text and reason. A further one in the rest
        // would mean the reason had spread over more than one line.
        const QString reason = shown.mid(c.text.size() + 1);
        EXPECT_FALSE(reason.contains(u'\r')) << shown.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
    }
    // Previews are not cleared inside the loop, so this covers every case at once.
    EXPECT_TRUE(folder.previews.empty());
}

TEST_F(DistributionShow, AValueThatCannotBeReadRefusesTheFileNamingRecordAndField)
{
    // Two records are written so that the damaged one can be the second, which shows that the
    // message counts from 1: index 1 in putFieldBytes() is reported as record 2.
    const QString good =
        folder.writeDistributionFile(DistributionLayout::Others,
                                     {allocationRow(), with(allocationRow(), {{"Kpol", 101}})}, u"vdd_7.dbf"_s);
    const QByteArray written = testsupport::readFile(good);
    // The quoted value is the whole field, padding included, so *** in a field of 15 appears after
    // 12 blanks. 0x1F and inf are texts that a C parser such as strtod() accepts, NUL bytes are
    // quoted as visible signs, and 20261345 has the shape of a date with month 13 and day 45.
    struct Case {
        const char *field;
        QByteArray value;
        const char *refusal; // empty: the file prints
    } const cases[] = {
        {"S1", "***", "запис 2, поле S1: значення «            ***» не є числом"},
        {"S2", "0x1F", "запис 2, поле S2: значення «           0x1F» не є числом"},
        {"S0", "-", "запис 2, поле S0: значення «              -» не є числом"},
        {"S1", "-.", "запис 2, поле S1: значення «             -.» не є числом"},
        {"KEKV", "inf", "запис 2, поле KEKV: значення « inf» не є числом"},
        {"KPOL", QByteArray(6, '\0'), "запис 2, поле KPOL: значення «␀␀␀␀␀␀» не є числом"},
        {"DAGL", "20261345", "запис 2, поле DAGL: значення «20261345» не є датою"},
        {"S2", "", ""},
    };
    const QString path = folder.file(u"vdd_8.dbf"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal);
        // Each case damages a fresh copy of the good bytes, so one bad value never sits beside
        // another.
        testsupport::writeFile(path, written);
        testsupport::putFieldBytes(path, 1, QString::fromLatin1(c.field), c.value);
        // Read after the damage is done, since the comparison is with the file as it was picked.
        const QByteArray bytes = testsupport::readFile(path);
        messages.shown.clear();
        folder.previews.clear();
        chooser.answers = {path};

        distributions::printDistribution(folder.dm(), false, nullptr);

        EXPECT_EQ(testsupport::readFile(path), bytes);
        // A case without a refusal takes the other path: the file has to print once, with no
        // message.
        if (*c.refusal == 0) {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
            EXPECT_EQ(folder.previews.size(), 1u);
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].contains(u"vdd_8.dbf"_s)) << messages.shown[0].toStdString();
        EXPECT_TRUE(messages.shown[0].contains(QString::fromUtf8(c.refusal))) << messages.shown[0].toStdString();
        EXPECT_TRUE(folder.previews.empty());
    }
}

TEST_F(DistributionShow, TheFileDialogOfEachFormOffersItsFiles)
{
    // No answers are queued, so both dialogs end as cancelled and only their filters matter. The
    // transfers flag is true both times, yet just the second budget kind offers vdt*.dbf.
    distributions::printDistribution(folder.dm(), true, nullptr);
    folder.dm().settings.BudgetVidB = QStringLiteral("ДБ");
    distributions::printDistribution(folder.dm(), true, nullptr);

    // Guards the two indexed reads below.
    ASSERT_EQ(chooser.filters.size(), 2);
    EXPECT_FALSE(chooser.filters[0].contains(QStringLiteral("vdt*.dbf")));
    EXPECT_TRUE(chooser.filters[1].contains(QStringLiteral("vdt*.dbf")));
}

} // namespace
