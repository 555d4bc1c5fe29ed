/*
 * Prints order files and checks the laid-out pages, and then drives the whole print command with
 * its file dialog, messages and previews. The files come from the export's own field layout and
 * writer, so the two sides are tested against each other. Layout tests pass rows through
 * writeOrderFile() and print() and read the text back by band and element name. The command tests
 * script the picked file instead and look at what was shown, what was previewed and whether the
 * file changed.
 */
#include "distributions/prints/printfixture.h"

#include "common/dataaccess.h"
#include "common/documents/exchangewriter.h"
#include "common/documents/workfileexport.h"
#include "common/tdm.h"
#include "distributions/orders/orderexchange.h"
#include "distributions/orders/orderprint.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "support/dbfbytes.h"
#include "support/dbffixture.h"
#include "support/poppler.h"
#include "support/python.h"
#include "support/recordingfilechooser.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using distributiontests::DrRow;
using distributiontests::with;
using printtests::linesOf;

// Wraps the parsed sum as a Money value, so the table receives an exact amount instead of a
// floating-point one.
QVariant amount(const char *text)
{
    return QVariant::fromValue(data::Money::parse(QString::fromLatin1(text)));
}

// A row of an order as the register holds it before the export.
DrRow orderRow()
{
    // No status field is set, because writeOrderFile() writes all rows it is given, marked or not.
    // The underscore in Fb is deliberate: the closing note is expected to print it as the letter
    // і.
    return {{"Kvk", 350},
            {"Dagl", QDate(2026, 3, 5)},
            {"Nrgl", QStringLiteral("12")},
            {"Nlsa", QString::fromLatin1(distributiontests::kPayerIban)},
            {"Kpol", 100},
            {"Polut", QStringLiteral("Лікарня")},
            {"Nlsk", QString::fromLatin1(distributiontests::kRecipientIban)},
            {"Kekv", 2610},
            {"Kpk", 813},
            {"S0", amount("10.00")},
            {"Naz", QStringLiteral("зарплата")},
            {"Fn", QStringLiteral("Петренко")},
            {"Pon", QStringLiteral("Начальник")},
            {"Fb", QStringLiteral("Ковал_в")},
            {"Sk", 1},
            {"Budget", QStringLiteral("0100000000")}};
}

class OrderPrint : public testing::Test {
protected:
    void SetUp() override
    {
        // BudgetVidB decides which code the Programme column prints. In BUDG the parts are joined
        // by dashes, and the title uses the last of them, the budget's name.
        common::Settings &settings = folder.dm().settings;
        settings.BudgetVidB = QStringLiteral("ПКВМБ");
        settings.NameK = QStringLiteral("Управління фінансів");
        settings.BUDG = QStringLiteral("0100000000-35-ПКВМБ-Бюджет міста");
    }

    // The rows written by the order export's own writer into its work file,
    // delivered as a new file of the program folder; its path.
    QString writeOrderFile(const std::vector<DrRow> &rows, const QString &name = QStringLiteral("fr050326.dbf"))
    {
        common::Tdm &dm = folder.dm();
        dm.dxMemR_OR.open();
        // Several tests write more than one file, and rows left from the previous call would end
        // up in the next one.
        dm.dxMemR_OR.clear();
        distributiontests::appendRows(dm.dxMemR_OR, rows);
        std::vector<dbf::FieldDef> fields;
        // The work table takes its fields from the export's layout, so a change to the layout
        // reaches these tests without a second list to maintain.
        for (const documents::ExchangeField &field : distributions::orderExchangeFields())
            fields.push_back(field.def);
        const QString work = QStringLiteral("fr050326.dbf");
        common::createTable(dm.workPath(work), fields, distributions::kOrderExchangeCodeMode);
        documents::ExchangeWriter writer(dm.ADOConnection2, distributions::orderExchangeLayout());
        for (int row = 0; row < dm.dxMemR_OR.rowCount(); ++row)
            writer.append(work, dm.dxMemR_OR, row);
        // The work file keeps one fixed name whatever name is asked for; the requested name is
        // given to the copy alone.
        documents::copyWorkFile(dm, work, folder.file(name));
        return folder.file(name);
    }

    // Goes straight from the written file to the layout, without dialog or preview. The file has
    // the same name each time, so a later call in a test replaces the earlier file.
    report::LaidOutDocument print(const std::vector<DrRow> &rows)
    {
        return distributions::layOutOrderFile(folder.dm(), writeOrderFile(rows));
    }

    // A long title wraps over several lines; joining them with blanks lets a test compare the
    // whole text regardless of where it broke.
    QString title(const report::LaidOutDocument &document, const char *element)
    {
        return linesOf(document, QStringLiteral("title"), QString::fromLatin1(element)).join(u' ');
    }

    printtests::DistributionPrintFolder folder;
};

TEST_F(OrderPrint, TheFirstRowsFundGivesTheFundLineAndTheAccountHead)
{
    const QString general = QStringLiteral("про виділення коштів загального фонду місцевих бюджетів з рахунка №");
    const QString special = QStringLiteral("про виділення коштів спеціального фонду місцевих бюджетів з рахунка №");
    const QString generalAccount =
        QStringLiteral("Номер особового рахунка/ реєстраційного рахунка головного розпорядника бюджетних коштів "
                       "(розпорядника бюджетних коштів нижчого рівня)");
    const QString specialAccount = QStringLiteral(
        "Номер особового рахунка/ спеціального реєстраційного рахунка головного розпорядника бюджетних коштів "
        "(розпорядника бюджетних коштів нижчого рівня)");
    // The two texts are chosen separately, and 3 is the value that shows it: the fund line is
    // still the general one while the account head is already the special one.
    const struct {
        int sk;
        QString fundLine;
        QString accountHead;
    } cases[] = {
        {0, general, generalAccount}, {1, general, generalAccount}, {3, general, specialAccount},
        {6, special, specialAccount}, {7, special, specialAccount}, {9, special, specialAccount},
    };
    for (const auto &c : cases) {
        // A second row of another fund, later in KPOL order, changes nothing.
        const report::LaidOutDocument document =
            print({with(orderRow(), {{"Sk", c.sk}}), with(orderRow(), {{"Sk", 2}, {"Kpol", 900}})});
        // The value of sk is added to a failure, as the cases share the same expected texts.
        EXPECT_EQ(title(document, "FundLine"), c.fundLine) << c.sk;
        EXPECT_EQ(title(document, "hAccount"), c.accountHead) << c.sk;
    }
}

TEST_F(OrderPrint, TheTitleComesFromTheFirstRowInKpolOrder)
{
    // Differs from the default row in the fields the title prints, so a title taken from the wrong
    // row shows up in the checks below.
    const DrRow later = with(orderRow(),
                             {{"Kpol", 300},
                              {"Nrgl", QStringLiteral("77")},
                              {"Dagl", QDate(2026, 4, 20)},
                              {"Nlsa", QStringLiteral("UA000000000000000000000000001")},
                              {"Fn", QStringLiteral("Інший")},
                              {"Pon", QStringLiteral("Заступник")},
                              {"Budget", QStringLiteral("9900000000")}});
    // The row with KPOL 300 is written first, so the order in the file and the order by KPOL
    // disagree.
    const report::LaidOutDocument document = print({later, orderRow()});

    EXPECT_EQ(title(document, "NameK"), QStringLiteral("Управління фінансів"));
    // The name is the last part of the BUDG setting and the number is the row's own Budget, not
    // the 9900000000 of the later row.
    EXPECT_EQ(title(document, "Budget"), QStringLiteral("Бюджет міста, 0100000000"));
    EXPECT_EQ(title(document, "PON"), QStringLiteral("Начальник"));
    EXPECT_EQ(title(document, "FN"), QStringLiteral("Петренко"));
    EXPECT_EQ(title(document, "NLSA"), QString::fromLatin1(distributiontests::kPayerIban));
    EXPECT_EQ(title(document, "Date"), QStringLiteral("05 березня 2026 р."));
    EXPECT_EQ(title(document, "NRGL"), QStringLiteral("12"));
    // KPOL prints with six digits, so 100 becomes 000100.
    EXPECT_EQ(linesOf(document, QStringLiteral("detail"), QStringLiteral("KPOL")),
              (QStringList{QStringLiteral("000100"), QStringLiteral("000300")}));
}

TEST_F(OrderPrint, NoBudgetChosenLeavesTheBudgetNameOut)
{
    // Without the setting the name before the comma is empty, while the number still prints
    // because it comes from the row.
    folder.dm().settings.BUDG.clear();
    EXPECT_EQ(title(print({orderRow()}), "Budget"), QStringLiteral(", 0100000000"));
}

TEST_F(OrderPrint, RowsPrintInKpolAccountAndKekvOrderWithTheirCodes)
{
    // Sorted, the second row comes first (100, 2240), then the third (100, 2610), then the first
    // (200, 2240). The account is the same in all three, so KPOL and KEKV decide the order here.
    const report::LaidOutDocument document = print({
        with(orderRow(), {{"Kpol", 200}, {"Kpk", 1210180}, {"Kekv", 2240}}),
        with(orderRow(), {{"Kekv", 2240}, {"Naz", QStringLiteral("  на ремонт  ")}, {"S0", amount("1234567.5")}}),
        with(orderRow(), {{"Kvk", 7}, {"Kpk", 1200180}}),
    });

    const auto column = [&document](const char *name) {
        return linesOf(document, QStringLiteral("detail"), QString::fromLatin1(name));
    };
    // The numbers count printed lines, not records of the file: the record written first gets
    // number 3.
    EXPECT_EQ(column("RecNo"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(column("KPOL"),
              (QStringList{QStringLiteral("000100"), QStringLiteral("000100"), QStringLiteral("000200")}));
    EXPECT_EQ(column("KEKV"), (QStringList{QStringLiteral("2240"), QStringLiteral("2610"), QStringLiteral("2240")}));
    // A KVK shorter than two digits is padded, so 7 prints as 07, while 350 stays as it is.
    EXPECT_EQ(column("KVK"), (QStringList{QStringLiteral("350"), QStringLiteral("07"), QStringLiteral("350")}));
    // 813 is padded to 0813, 1200180 prints just its last four digits, 0180, and 1210180 prints in
    // full.
    EXPECT_EQ(column("Programme"),
              (QStringList{QStringLiteral("0813"), QStringLiteral("0180"), QStringLiteral("1210180")}));
    // Thousands are set apart by blanks and two decimals are always written: 1234567.5 gives 1 234
    // 567.50.
    EXPECT_EQ(column("S0"),
              (QStringList{QStringLiteral("1 234 567.50"), QStringLiteral("10.00"), QStringLiteral("10.00")}));
    // The blanks around the first note are dropped.
    EXPECT_EQ(column("NAZ"),
              (QStringList{QStringLiteral("на ремонт"), QStringLiteral("зарплата"), QStringLiteral("зарплата")}));
    EXPECT_EQ(column("Account").value(0), QString::fromLatin1(distributiontests::kRecipientIban));
    // The column header, with 9 as the number of the NAZ column, appears once on each page.
    EXPECT_EQ(linesOf(document, QStringLiteral("columnHeader"), QStringLiteral("nNAZ")),
              QStringList(document.pages.size(), QStringLiteral("9")));
}

TEST_F(OrderPrint, AFunctionalClassifierPrintsTheTypicalCode)
{
    // With this setting the Programme column takes its code from Tpkvkmb; the row has Kpk 0, so
    // the expected 0180 can't have come from there.
    folder.dm().settings.BudgetVidB = QStringLiteral("ТКВМБ");
    const report::LaidOutDocument document =
        print({with(orderRow(), {{"Kpk", 0}, {"Tpkvkmb", QStringLiteral("0180")}})});
    EXPECT_EQ(linesOf(document, QStringLiteral("detail"), QStringLiteral("Programme")),
              QStringList{QStringLiteral("0180")});
}

TEST_F(OrderPrint, TheTotalIsWrittenInWordsANegativeOneWithItsSign)
{
    // The sums 10.00 and 15.00 add up to 25.00, the same amount as the negative document without
    // its sign, so the two texts can be compared with each other.
    const report::LaidOutDocument positive =
        print({orderRow(), with(orderRow(), {{"Kpol", 200}, {"S0", amount("15.00")}})});
    const report::LaidOutDocument negative = print({with(orderRow(), {{"S0", amount("-25.00")}})});

    const QString words = linesOf(positive, QStringLiteral("summary"), QStringLiteral("Words")).join(u'|');
    EXPECT_TRUE(words.startsWith(QStringLiteral("Двадцять п'ять"))) << words.toStdString();
    const QString minus = linesOf(negative, QStringLiteral("summary"), QStringLiteral("Words")).join(u'|');
    // Comparing against the full positive text covers the part after the number as well; the sign
    // may add its word and change nothing else.
    EXPECT_EQ(minus, QStringLiteral("Мінус ") + words);
    // The row holds an underscore in the middle of this name, and the print puts the letter і in
    // its place.
    EXPECT_EQ(linesOf(positive, QStringLiteral("closing"), QStringLiteral("FB")),
              QStringList{QStringLiteral("Ковалів")})
        << linesOf(positive, QStringLiteral("closing"), QStringLiteral("FB")).join(u'|').toStdString();
}

TEST_F(OrderPrint, TheTotalStaysOnThePageOfTheClosingNoteAndEveryPageHasItsFooter)
{
    std::vector<DrRow> rows;
    // Sixty rows are meant to overflow one page; the assertion on the page count below confirms
    // that they do, since on a single page the check would prove nothing.
    for (int kpol = 1; kpol <= 60; ++kpol)
        rows.push_back(with(orderRow(), {{"Kpol", kpol}}));
    const report::LaidOutDocument document = print(rows);

    ASSERT_GT(document.pages.size(), 1u);
    // Finds the first page with any text of the band, or -1 if no page has it.
    const auto pageOf = [&document](const QString &band) {
        for (size_t page = 0; page < document.pages.size(); ++page) {
            for (const report::TextRun &run : document.pages[page].texts) {
                if (run.band == band)
                    return int(page);
            }
        }
        return -1;
    };
    EXPECT_EQ(pageOf(QStringLiteral("summary")), pageOf(QStringLiteral("closing")));
    // One Page line for each page, so a page without its footer makes the counts differ.
    EXPECT_EQ(linesOf(document, QStringLiteral("pageFooter"), QStringLiteral("Page")).size(),
              qsizetype(document.pages.size()));
}

TEST_F(OrderPrint, ThePdfReadsInOrderWithItsCyrillic)
{
    const report::LaidOutDocument document = print({orderRow(), with(orderRow(), {{"Kpol", 200}})});
    // The document is written as a PDF and its words are read back; the list holds the
    // differences, so an empty one means that order and letters survived.
    const QStringList otherwise = testsupport::wordsReadOtherwise(document, folder.file(QStringLiteral("order.pdf")));
    EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'\n').toStdString();
}

class OrderShow : public OrderPrint {
protected:
    // Sorted by name, so two listings can be compared directly to notice a file that was added,
    // removed or renamed.
    QStringList programFolder() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    testsupport::RecordingMessages messages;
    testsupport::RecordingFileChooser chooser;
};

TEST_F(OrderShow, ACancelledDialogPrintsAndSaysNothing)
{
    // The chooser has no answer to give, which counts as a cancel.
    distributions::ShowR_OrderPr(folder.dm(), nullptr);

    EXPECT_EQ(chooser.captions, QStringList{QStringLiteral("Документи в файлі DBF")});
    // The six places after Fr stand where the export puts day, month and year, as in fr050326.
    EXPECT_TRUE(chooser.filters.value(0).contains(QStringLiteral("Fr??????.dbf")));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(folder.previews.empty());
}

TEST_F(OrderShow, AFilePickedInTheProgramFolderPrintsAndStaysAsItWas)
{
    // The name is in capitals, unlike the work file and the pattern of the dialog.
    const QString path = writeOrderFile({orderRow()}, QStringLiteral("FR050326.DBF"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed here because the same QFile is opened again after the print, and opening a file
    // object that is already open fails.
    file.close();
    // Listed after the file has been written, so whatever the print command leaves behind is the
    // sole possible difference.
    const QStringList files = programFolder();
    chooser.answers = {path};

    distributions::ShowR_OrderPr(folder.dm(), nullptr);

    EXPECT_EQ(folder.previews.size(), 1u);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(programFolder(), files);
}

TEST_F(OrderShow, ARefusedFileShowsTheFormsTextAndBelowItTheReasonAnEmptyOneNothing)
{
    // The export's own files with a field taken out by python3-dbf.
    const auto without = [this](const char *name, const char *field) {
        const QString path = writeOrderFile({orderRow()}, QString::fromLatin1(name));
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
    // A readable table whose header and record agree but which lacks most of an order's fields;
    // the expected reason names Nrgl.
    const QString fewFields = folder.file(QStringLiteral("fr010126.dbf"));
    testsupport::makeTable(fewFields, {{"KPOL", 'N', 6, 0}, {"NLSK", 'C', 29, 0}, {"KEKV", 'N', 4, 0}},
                           {{"100", "UA1", "2610"}});
    // A copy cut short, written byte by byte: its header counts 3 records, 1 follows.
    const QString cut = folder.file(QStringLiteral("fr030126.dbf"));
    // The record is 26 bytes long: the deletion flag, then 6 for KPOL, 4 for KEKV and 15 for S0.
    QByteArray bytes =
        testsupport::dbfBytes({{"KPOL", 'N', 6}, {"KEKV", 'N', 4}, {"S0", 'N', 15, 2}}, {"    1002610          10.00"});
    // Bytes 4 to 7 of a DBF header hold the number of records. This table also lacks fields, yet
    // the expected reason is the count, so the size is checked before the fields.
    testsupport::putInt32(bytes, 4, 3);
    testsupport::writeFile(cut, bytes);
    // Has the full set of fields and no records, which sets it apart from the refused files: it
    // gives neither a message nor a preview.
    const QString empty = writeOrderFile({}, QStringLiteral("fr020126.dbf"));

    struct Case {
        const char *name;
        QString path;
        const char *reason; // empty: nothing is shown
    } cases[] = {
        {"no S0", without("fr040126.dbf", "S0"), "fr040126.dbf немає поля fr.S0"},
        {"no KEKV", without("fr050126.dbf", "KEKV"), "fr050126.dbf немає поля fr.Kekv"},
        {"a file of another layout", fewFields, "fr010126.dbf немає поля fr.Nrgl"},
        {"a copy cut short", cut, "у заголовку 3 записів, а файл вміщає лише 1"},
        {"an empty file", empty, ""},
    };
    // The fixed text ends with a carriage return, and the reason follows on the next line of the
    // same message.
    const QString cannotLoad =
        QStringLiteral("error: Неможливо загрузити файл\r помилкова структура або невірні дані!\r");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chooser.answers = {c.path};
        messages.shown.clear();

        distributions::ShowR_OrderPr(folder.dm(), nullptr);

        if (*c.reason == 0) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        const QString &shown = messages.shown.front();
        // Asserted because the reason is cut out by the length of this prefix.
        ASSERT_TRUE(shown.startsWith(cannotLoad)) << shown.toStdString();
        const QString reason = shown.mid(cannotLoad.size());
        // The reason has to stay a single line below the fixed text.
        EXPECT_FALSE(reason.contains(u'\r')) << shown.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
    }
    // Checked once after the loop: previews are not cleared between the cases, so one from any of
    // them would still be here.
    EXPECT_TRUE(folder.previews.empty());
}

TEST_F(OrderShow, AValueThatCannotBeReadRefusesTheFileNamingRecordAndField)
{
    // Two good records are written once and kept as bytes, so each case can start from the same
    // file and spoil one field of it.
    const QByteArray written = testsupport::readFile(
        writeOrderFile({orderRow(), distributiontests::with(orderRow(), {{"Kpol", 101}})}, u"fr060326.dbf"_s));
    struct Case {
        const char *field;
        // Shorter values are filled up with blanks on the left, and the refusal quotes the whole
        // field: three asterisks in the 15 places of S0 appear after 12 blanks.
        QByteArray value;
        const char *refusal; // empty: the file prints
    } const cases[] = {
        {"S0", "***", "запис 2, поле S0: значення «            ***» не є числом"},
        {"S0", "0x1F", "запис 2, поле S0: значення «           0x1F» не є числом"},
        {"KPK", "-", "запис 2, поле KPK: значення «      -» не є числом"},
        {"KEKV", "inf", "запис 2, поле KEKV: значення « inf» не є числом"},
        {"KPOL", QByteArray(6, '\0'), "запис 2, поле KPOL: значення «␀␀␀␀␀␀» не є числом"},
        {"DAGL", "20260230", "запис 2, поле DAGL: значення «20260230» не є датою"},
        {"KPK", "", ""},
    };
    // Named differently from the file the bytes came from, so the message has to name the picked
    // file.
    const QString path = folder.file(u"fr070326.dbf"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal);
        testsupport::writeFile(path, written);
        // Records are counted from 0 here and from 1 in the message, so index 1 is reported as
        // record 2.
        testsupport::putFieldBytes(path, 1, QString::fromLatin1(c.field), c.value);
        // Read after the value has been put in, so the comparison below shows whether printing
        // altered the file.
        const QByteArray bytes = testsupport::readFile(path);
        messages.shown.clear();
        // The counts below are per case, so the previews and messages of the case before must be
        // gone.
        folder.previews.clear();
        chooser.answers = {path};

        distributions::ShowR_OrderPr(folder.dm(), nullptr);

        EXPECT_EQ(testsupport::readFile(path), bytes);
        if (*c.refusal == 0) {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
            EXPECT_EQ(folder.previews.size(), 1u);
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].contains(u"fr070326.dbf"_s)) << messages.shown[0].toStdString();
        EXPECT_TRUE(messages.shown[0].contains(QString::fromUtf8(c.refusal))) << messages.shown[0].toStdString();
        EXPECT_TRUE(folder.previews.empty());
    }
}

} // namespace
