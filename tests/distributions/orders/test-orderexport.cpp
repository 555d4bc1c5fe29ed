/*
 * Runs the order export against an in-memory table of order rows and checks the DBF file it
 * delivers, the messages it shows and the row statuses it leaves. A test loads rows, scripts the
 * answers of the save dialog, calls run() and then reads the copy back from a temporary
 * destination folder. One table of expected fields drives both the byte-by-byte comparison and the
 * check through a separate Python reader. The remaining tests cover which rows are taken, where
 * the copy lands and what stays behind after a cancel or a failure.
 */
#include "orderfixture.h"

#include "common/documents/recordstatus.h"
#include "common/tdm.h"
#include "distributions/orders/orderexchange.h"
#include "distributions/orders/orderexport.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/replacementfile.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/ui/desktop.h"
#include "support/dbfbytes.h"
#include "support/dbfreadback.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

namespace {

using OrderRow = std::map<QString, QVariant>;

// Serves both as the NLSA value of the rows and as the account handed to the export, which names
// the subfolder the copy goes into. Its 29 characters fill NLSA completely.
const QString kPayer = QStringLiteral("UA628201720324110001000012345");

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// A marked row of order 12 of 5 March 2026 with every field filled.
OrderRow markedRow()
{
    // Nra is left out on purpose of the map, so the NRA field of the file is expected blank. The
    // texts contain the Ukrainian letter і, which code page 866 lacks, so the expected file values
    // carry a Latin i in its place.
    return {
        {"Kvkd", documents::op::Marked},
        {"Kvk", 350},
        {"Dagl", QDate(2026, 3, 5)},
        {"Nrgl", QStringLiteral("12")},
        {"Utrv", 26},
        {"Vtrv", 5},
        {"Nob", u8("м. Київ")},
        {"Dk", 10},
        {"Nlsa", kPayer},
        {"Kokpo", QStringLiteral("14360570")},
        {"Kpol", 100},
        {"Polut", u8("Лікарня і")},
        {"Nazb", u8("Банк Інвест")},
        {"Mfo", 322313},
        {"Nlsk", QStringLiteral("UA213223130000026007233566001")},
        {"Kekv", 2610},
        {"TPKVKMB", QStringLiteral("0150")},
        {"Kpk", 3710150},
        {"S0", QVariant::fromValue(data::Money::parse(u"12.50"))},
        {"Naz", u8("Примітка")},
        {"Fn", u8("Іваненко І.І.")},
        {"Pon", u8("Голова")},
        {"Fb", u8("Петренко")},
        {"Pob", u8("Бухгалтер")},
        {"Riv", 2},
        {"Sk", 1},
        {"Budget", QStringLiteral("2655000000")},
        {"Namer", u8("Департамент фінансів")},
        {"Kokpor", 123456},
    };
}

// The row is taken by value, so the caller's row stays as it was. A field named in the changes
// replaces the one in the row or is added to it; an empty QVariant makes the field null rather
// than removing it.
OrderRow with(OrderRow row, const OrderRow &changes)
{
    for (const auto &[field, value] : changes)
        row[field] = value;
    return row;
}

// The export of the rows of dm.dxMemR_OR into a destination folder, the
// dialog scripted.
class OrderExport : public ::testing::Test {
protected:
    // The remembered export folder outlives a single test object. Clearing it before and after
    // each test keeps one test's chosen folder from becoming the folder offered in the next.
    OrderExport() { ui::rememberExportFolder({}); }
    ~OrderExport() override { ui::rememberExportFolder({}); }

    // Appends to whatever the table already holds, so a test that loads a second set calls
    // rows().clear() first.
    void load(const std::vector<OrderRow> &list)
    {
        data::MemTable &table = rows();
        for (const OrderRow &row : list) {
            table.append();
            for (const auto &[field, value] : row)
                table.setFieldValue(field, value);
            // RecId follows the row count, which grows by one with each post, so the rows get
            // consecutive numbers.
            table.setFieldValue(u"RecId", table.rowCount() + 1);
            table.post();
        }
    }
    data::MemTable &rows() { return folder.dm().dxMemR_OR; }
    bool run() { return distributions::exportOrder(folder.dm(), kPayer); }
    // Gives the statuses in table order. A marked row reads as 4, and the export sets it to 0 once
    // its copy is delivered.
    std::vector<int> statuses()
    {
        std::vector<int> found;
        for (int row = 0; row < rows().rowCount(); ++row)
            found.push_back(documents::statusAt(rows(), row, u"Kvkd"));
        return found;
    }
    // Keeps the order of the records in the file, so a comparison checks the sequence as well as
    // the selection. Numeric fields are padded with blanks on the left, hence the trim before the
    // conversion.
    static std::vector<int> kpolsOf(const QString &path)
    {
        std::vector<int> kpols;
        for (const testsupport::RawRecord &record : testsupport::readBack(path).live)
            kpols.push_back(record.at(QStringLiteral("KPOL")).trimmed().toInt());
        return kpols;
    }
    QString out(const QString &name) const { return destination.file(name); }

    ordertests::OrderFolder folder;
    testsupport::TempFolder destination;
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
};

// A field of the file as the exchange table gives it, and the text the
// marked row leaves in it.
struct GoldenField {
    const char *name;
    char type;
    int width;
    // The decimals and their point are counted within the width: S0 is 15 wide with 2 decimals, so
    // 12.50 takes 5 of the 15 places.
    int decimals;
    // Written without padding; fieldBytes() adds the blanks. A date is in its stored form, year,
    // month and day without separators.
    const char *value;
};

// The order of the entries matters: the header descriptors and the expected record bytes are built
// by walking this table from top to bottom.
const GoldenField kGolden[] = {
    {"KVK", 'N', 3, 0, "350"},
    {"DAGL", 'D', 8, 0, "20260305"},
    {"NRGL", 'C', 5, 0, "12"},
    {"UTRV", 'N', 2, 0, "26"},
    {"VTRV", 'N', 2, 0, "5"},
    {"NOB", 'C', 38, 0, "м. Київ"},
    {"DK", 'N', 4, 0, "10"},
    {"NRA", 'C', 38, 0, ""},
    {"NLSA", 'C', 29, 0, "UA628201720324110001000012345"},
    {"KOKPO", 'C', 14, 0, "14360570"},
    {"KPOL", 'N', 6, 0, "100"},
    {"POLUT", 'C', 38, 0, "Лiкарня i"},
    {"NAZB", 'C', 38, 0, "Банк Iнвест"},
    {"MFO", 'N', 9, 0, "322313"},
    {"NLSK", 'C', 29, 0, "UA213223130000026007233566001"},
    {"KEKV", 'N', 4, 0, "2610"},
    {"TPKVKMB", 'C', 4, 0, "0150"},
    {"KPK", 'N', 7, 0, "3710150"},
    {"S0", 'N', 15, 2, "12.50"},
    {"NAZ", 'C', 160, 0, "Примiтка"},
    {"FN", 'C', 25, 0, "Iваненко I.I."},
    {"PON", 'C', 30, 0, "Голова"},
    {"FB", 'C', 25, 0, "Петренко"},
    {"POB", 'C', 30, 0, "Бухгалтер"},
    {"RIV", 'N', 2, 0, "2"},
    {"SK", 'N', 2, 0, "1"},
    {"BUDGET", 'C', 10, 0, "2655000000"},
    {"NAMER", 'C', 38, 0, "Департамент фiнансiв"},
    {"KOKPOR", 'N', 6, 0, "123456"},
};

// Encodes before measuring, because the width counts bytes in code page 866 and not UTF-8 bytes.
// Numbers are set to the right and other types to the left: S0 becomes ten blanks and 12.50, NRGL
// becomes 12 and three blanks. The value has to fit its width.
QByteArray fieldBytes(const GoldenField &f)
{
    const QByteArray text = qz::encode(qz::CodePage::Cp866, u8(f.value));
    const QByteArray blanks(f.width - text.size(), ' ');
    return f.type == 'N' ? blanks + text : text + blanks;
}

TEST_F(OrderExport, HeaderAndRecordMatchTheExchangeTable)
{
    load({markedRow()});
    chooser.answers = {out(QStringLiteral("fr050326.dbf"))};
    ASSERT_TRUE(run());
    // The copy is looked for one level below the chosen place, in the subfolder named after the
    // account.
    const QByteArray file = testsupport::readFile(out(kPayer + QStringLiteral("/fr050326.dbf")));

    std::vector<testsupport::RawField> descriptors;
    // A record starts with its deletion flag, and a blank there means the record is live.
    QByteArray record(1, ' ');
    for (const GoldenField &f : kGolden) {
        descriptors.push_back({f.name, f.type, f.width, f.decimals});
        record += fieldBytes(f);
    }
    // The 29 field widths add up to 621, and the deletion flag makes 622. This catches a slip in
    // the expected table before the file is compared with it.
    ASSERT_EQ(record.size(), 622);
    const QByteArray header = testsupport::dbfHeader(descriptors, 1, dbf::kLanguageByte866);
    const int headerLength = int(header.size());

    // The extra byte is the end-of-file mark 0x1A that follows the last record.
    ASSERT_EQ(file.size(), headerLength + record.size() + 1);
    // A DBF header carries the date of its last update, which changes with the day of the run, so
    // both headers are compared without it.
    EXPECT_EQ(testsupport::firstDifference(testsupport::undatedHeader(file), testsupport::undatedHeader(header)), "");
    EXPECT_EQ(testsupport::firstDifference(file.mid(headerLength, record.size()), record), "");
    EXPECT_EQ(file.back(), 0x1A);
}

TEST_F(OrderExport, AnIndependentReaderReadsTheFieldsAndValuesInCodePage866)
{
    // The second row has nulls in a text field, a number and the long note, to see how missing
    // values come out of the file.
    load({markedRow(), with(markedRow(), {{"TPKVKMB", QVariant()}, {"Kpk", QVariant()}, {"Naz", QVariant()}})});
    chooser.answers = {out(QStringLiteral("fr050326.dbf"))};
    ASSERT_TRUE(run());
    // Dates and decimals have no JSON form, so the script turns them into strings. The encoding it
    // prints is the one dbfread derives from the language byte of the header, as none is passed
    // in.
    const char *script = R"(
import datetime, decimal, json, sys
from dbfread import DBF
t = DBF(sys.argv[1], load=True)
def plain(v):
    if isinstance(v, (datetime.date, decimal.Decimal)):
        return str(v)
    return v
print(json.dumps({'encoding': t.encoding,
                  'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
                  'records': [{k: plain(v) for k, v in r.items()} for r in t.records]}))
)";
    const QJsonObject read =
        QJsonDocument::fromJson(testsupport::dbfreadOutput(script, out(kPayer + QStringLiteral("/fr050326.dbf"))))
            .object();
    EXPECT_EQ(read[QStringLiteral("encoding")].toString(), QStringLiteral("cp866"));
    const QJsonArray fields = read[QStringLiteral("fields")].toArray();
    const QJsonArray records = read[QStringLiteral("records")].toArray();
    // Both sizes are asserted because the loop below uses one index for the fields read and for
    // kGolden.
    ASSERT_EQ(fields.size(), qsizetype(std::size(kGolden)));
    ASSERT_EQ(records.size(), 2);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const GoldenField &f = kGolden[i];
        SCOPED_TRACE(f.name);
        const QJsonArray field = fields[i].toArray();
        EXPECT_EQ(field[0].toString(), QLatin1String(f.name));
        EXPECT_EQ(field[1].toString(), QString(QLatin1Char(f.type)));
        EXPECT_EQ(field[2].toInt(), f.width);
        EXPECT_EQ(field[3].toInt(), f.decimals);
        const QJsonValue value = records[0].toObject()[QLatin1String(f.name)];
        if (f.type == 'D') {
            // The script prints a date with dashes, so the stored text 20260305 of the table can't
            // be compared directly.
            EXPECT_EQ(value.toString(), QStringLiteral("2026-03-05"));
        } else if (f.type == 'N') {
            // Compared as numbers, since 12.50 arrives from JSON as 12.5.
            EXPECT_EQ(value.toDouble(), u8(f.value).toDouble());
        } else {
            EXPECT_EQ(value.toString(), u8(f.value));
        }
    }
    const QJsonObject second = records[1].toObject();
    EXPECT_EQ(second[QStringLiteral("TPKVKMB")].toString(), QString());
    // toInt() gives 0 for a JSON null as well as for a zero, so this accepts a blank field and a
    // stored 0 alike.
    EXPECT_EQ(second[QStringLiteral("KPK")].toInt(), 0);
    EXPECT_EQ(second[QStringLiteral("NAZ")].toString(), QString());
}

TEST_F(OrderExport, TheFileIsNamedAfterTheFirstMarkedRowsDateAndHoldsTheMarkedRowsInOrder)
{
    // The unmarked first row has an earlier date and the last marked row a later one. The name
    // fr050326 can therefore come from row 102 alone, the first marked one.
    load({with(markedRow(), {{"Kvkd", 0}, {"Dagl", QDate(2025, 12, 31)}, {"Kpol", 101}}),
          with(markedRow(), {{"Kpol", 102}}), with(markedRow(), {{"Kvkd", 3}, {"Kpol", 103}}),
          with(markedRow(), {{"Dagl", QDate(2026, 4, 9)}, {"Kpol", 104}})});
    chooser.answers = {out(QStringLiteral("fr050326.dbf"))};
    ASSERT_TRUE(run());
    EXPECT_EQ(chooser.captions, QStringList{QStringLiteral("Зберегти документи в файлі DBF ")});
    EXPECT_EQ(chooser.offered, QStringList{ui::removableMediaFolder() + QStringLiteral("/fr050326.dbf")});
    const QString copy = out(kPayer + QStringLiteral("/fr050326.dbf"));
    EXPECT_EQ(kpolsOf(copy), (std::vector<int>{102, 104}));
    // The work file is gone once the copy has been delivered.
    EXPECT_FALSE(QFileInfo::exists(folder.dm().workPath(QStringLiteral("fr050326.dbf"))));
    // The two exported rows drop from 4 to 0, while the row with status 3 keeps it.
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 3, 0}));
    EXPECT_EQ(messages.shown,
              QStringList{u8("message: Файл розпорядження на виділення коштів %1 зформовано!")
                              .arg(QDir::toNativeSeparators(copy))});

    messages.shown.clear();
    // With the marks cleared by the first run there is nothing left to export, so the second run
    // is refused with its own message.
    EXPECT_FALSE(run()) << "exported twice";
    EXPECT_EQ(messages.shown, QStringList{u8("message: Відсутні відмічені записи розпорядження !")});
}

TEST_F(OrderExport, NothingLoadedCreatesNothing)
{
    // An empty table is told apart from a table without marks: the message asks to load an order,
    // and the dialog doesn't open.
    EXPECT_FALSE(run());
    EXPECT_EQ(messages.shown, QStringList{u8("message: Потрібно завантажити розпорядження !")});
    EXPECT_TRUE(chooser.captions.isEmpty());
}

TEST_F(OrderExport, TwoOrdersOfOneDayShareTheWorkFileAndKeepTheirCopies)
{
    load({with(markedRow(), {{"Kpol", 101}})});
    // Both orders carry the date 5 March 2026 and so use the same work file name; the two scripted
    // answers, taken in turn, keep the copies apart.
    chooser.answers = {out(QStringLiteral("a.dbf")), out(QStringLiteral("b.dbf"))};
    ASSERT_TRUE(run());
    rows().clear();
    load({with(markedRow(), {{"Nrgl", QStringLiteral("13")}, {"Kpol", 201}}),
          with(markedRow(), {{"Nrgl", QStringLiteral("13")}, {"Kpol", 202}})});
    ASSERT_TRUE(run());
    // Record 101 of the first order must not reappear here, which shows that the shared work file
    // starts empty for the second order.
    EXPECT_EQ(kpolsOf(out(kPayer + QStringLiteral("/b.dbf"))), (std::vector<int>{201, 202}));
    EXPECT_EQ(kpolsOf(out(kPayer + QStringLiteral("/a.dbf"))), (std::vector<int>{101}));
}

TEST_F(OrderExport, TheCopyGoesIntoTheAccountsFolderUnlessChosenWithItsExactName)
{
    struct Case {
        const char *name;
        QString chosen;
        QString copy;
    };
    // The account subfolder is added unless the chosen folder already has exactly that name. The
    // comparison respects case, so a folder named ua62… still gets a UA62… folder inside it.
    const Case cases[] = {
        {"another folder: its account subfolder", QStringLiteral("disk/v.dbf"),
         QStringLiteral("disk/") + kPayer + QStringLiteral("/v.dbf")},
        {"the account's folder: into it", kPayer + QStringLiteral("/w.dbf"), kPayer + QStringLiteral("/w.dbf")},
        {"the account in small letters is another folder", kPayer.toLower() + QStringLiteral("/x.dbf"),
         kPayer.toLower() + u'/' + kPayer + QStringLiteral("/x.dbf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its exported row in the table with its mark cleared; without this
        // the rows would pile up from case to case.
        rows().clear();
        load({markedRow()});
        // Creates the folder of the chosen path, as if the user had picked an existing one. In the
        // first and third cases the account subfolder below it is left for the export to make.
        QDir(destination.path()).mkpath(QFileInfo(out(c.chosen)).path());
        chooser.answers = {out(c.chosen)};
        EXPECT_TRUE(run());
        EXPECT_EQ(kpolsOf(out(c.copy)), std::vector<int>{100});
    }
}

TEST_F(OrderExport, ACancelAFailedInsertOrAFailedCopyKeepsTheMarksAndNoWorkFile)
{
    // A cancelled dialog.
    load({markedRow(), markedRow()});
    // No answer has been scripted, which the chooser treats as a cancel.
    EXPECT_FALSE(run());
    EXPECT_EQ(statuses(), (std::vector<int>{4, 4}));
    // Not even the account subfolder may be created when the dialog is cancelled.
    EXPECT_TRUE(QDir(destination.path()).isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.dm().workPath(QStringLiteral("fr050326.dbf"))));

    // A text wider than its field stops before the dialog, naming the row.
    rows().clear();
    // NAZ holds 160 characters, so 161 is the shortest text that no longer fits. The good row
    // before it shows that a failure partway through leaves no partial work file and no cleared
    // mark.
    load({markedRow(), with(markedRow(), {{"Naz", QString(161, u'ш')}})});
    chooser.captions.clear();
    chooser.answers = {out(QStringLiteral("v.dbf"))};
    EXPECT_FALSE(run());
    EXPECT_TRUE(chooser.captions.isEmpty());
    EXPECT_EQ(statuses(), (std::vector<int>{4, 4}));
    ASSERT_EQ(messages.shown.size(), 1);
    // The message quotes the first 60 characters of the long value, followed by an ellipsis.
    EXPECT_EQ(messages.shown[0],
              u8("error: Запис № з/п 2 розпорядження № 12: поле NAZ: значення «") + QString(60, u'ш')
                  + u8("…» довше за 160 символів"))
        << messages.shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.dm().workPath(QStringLiteral("fr050326.dbf"))));

    // A copy that fails is reported instead of the success line.
    rows().clear();
    messages.shown.clear();
    load({markedRow()});
    // Throws for targets without fr050326 in their path, so the work file is let through and the
    // copy, named v.dbf, fails.
    qz::testhooks::beforeReplacing = [](const QString &target) {
        if (!target.contains(QLatin1String("fr050326")))
            throw qz::Error(QStringLiteral("Диск переповнено: ") + target);
    };
    chooser.answers = {out(QStringLiteral("v.dbf"))};
    const bool copied = run();
    // The hook is global to the process. It is reset before the checks, because a failing ASSERT
    // leaves the test at once and would carry the hook into the tests that follow.
    qz::testhooks::beforeReplacing = nullptr;
    EXPECT_FALSE(copied);
    EXPECT_EQ(statuses(), std::vector<int>{4});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains(u8("Диск переповнено"))) << messages.shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.dm().workPath(QStringLiteral("fr050326.dbf"))));
}

} // namespace
