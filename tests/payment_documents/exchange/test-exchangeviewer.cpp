/*
 * Checks the viewer that opens an exchange file from disk into a memory table and deletes records
 * in that file in place. A typical test writes a file, opens it, deletes a row and then reads the
 * file back apart from the viewer to see what is really on disk. A deletion sets OP to 3 and marks
 * the record deleted; the row stays in the table with status 3 until the file is opened again.
 * Further tests cover repeated numbers, a deletion killed halfway, files written by other programs
 * or changed after opening, and files that must be refused.
 */
#include "payment_documents/exchange/exchangeviewer.h"

#include "common/documents/rowremoval.h"
#include "common/tablelayouts.h"
#include "payment_documents/viewerfixture.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "support/childprocess.h"
#include "support/dbfbytes.h"
#include "support/dbfreadback.h"
#include "support/python.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using exchangetest::Row;
using payment_documents::ExchangeKind;

// The first two of the three lines an open failure shows, parted by a carriage return. The third
// gives the reason and is checked on its own.
const QString kOpenFailure = QStringLiteral("Неможливо загрузити файл\r помилкова структура або відсутній драйвер");

// One kind of file with two records to tell apart: row makes the first, second holds the changes
// for the other, and the two keys are the expected values of keyField without padding.
struct KindCase {
    const char *name;
    ExchangeKind kind;
    Row (*row)();
    Row second; // the changes that give a record of another key
    const char *keyField;
    const char *firstKey;
    const char *secondKey;
};

// NP is a number, while ND is text right-aligned in ten characters, so 16 is written with eight
// spaces before it.
const KindCase kKinds[] = {
    {"legal obligations", ExchangeKind::Legal, exchangetest::legalRow, {{"NP", qint64(9)}}, "NP", "2", "9"},
    {"financial obligations", ExchangeKind::Financial, exchangetest::financialRow, {{"NP", qint64(9)}}, "NP", "5", "9"},
    {"instructions",
     ExchangeKind::Instructions,
     exchangetest::instructionRow,
     {{"ND", QStringLiteral("        16")}},
     "ND",
     "15",
     "16"},
};

// Matched with kKinds by index, so both need the same length. The letter case varies on purpose of
// the check, and fplat00.dbf is also the name of a work file of the export; the kind is passed
// separately and not read from the name.
const char *const kFileNames[] = {"Fu00123405032024.dbf", "FF00123405032024.DBF", "fplat00.dbf"};

// Going through a variant and trimming brings both sorts of key to one form: the number 2 becomes
// "2" and the padded text becomes "15".
QString keyOf(const QJsonObject &record, const char *field)
{
    return record[QLatin1String(field)].toVariant().toString().trimmed();
}

// Follows one file through two deletions. After the first, the table still has both rows and the
// file both records; only opening again drops the deleted one. After the second, the file opens
// with no rows.
TEST(ExchangeViewer, OpensDeletesAndReopensEachKindInPlace)
{
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const KindCase &c = kKinds[i];
        SCOPED_TRACE(c.name);
        printtests::PrintFolder program;
        testsupport::TempFolder disk;
        const QString path =
            exchangetest::writeExchangeFile(program, c.kind, {c.row(), exchangetest::with(c.row(), c.second)},
                                            disk.path(), QString::fromLatin1(kFileNames[i]));
        // Taken after the file is written, since writeExchangeFile is given the program folder as
        // well. From here on a change would come from the viewer.
        const auto programBefore = exchangetest::folderBytes(program.programDir());

        data::MemTable table(QStringLiteral("viewer"));
        payment_documents::OpenExchangeFile(c.kind, path, table);
        ASSERT_EQ(table.rowCount(), 2);
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 0);
        ASSERT_TRUE(payment_documents::CanDeleteExchangeRecord(c.kind, path, table, 0));

        payment_documents::DeleteExchangeRecord(c.kind, path, table, 0);
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 3);
        EXPECT_FALSE(payment_documents::CanDeleteExchangeRecord(c.kind, path, table, 0));

        // dbfread gives the records in use first, then those marked deleted.
        const QJsonArray records = testsupport::readValues(path);
        ASSERT_EQ(records.size(), 2);
        const QJsonObject kept = records[0].toObject();
        const QJsonObject deleted = records[1].toObject();
        EXPECT_EQ(keyOf(kept, c.keyField), QLatin1String(c.secondKey));
        EXPECT_FALSE(kept[QStringLiteral("deleted")].toBool());
        EXPECT_EQ(kept[QStringLiteral("OP")].toInt(), 0);
        EXPECT_EQ(keyOf(deleted, c.keyField), QLatin1String(c.firstKey));
        EXPECT_TRUE(deleted[QStringLiteral("deleted")].toBool());
        EXPECT_EQ(deleted[QStringLiteral("OP")].toInt(), 3);

        payment_documents::OpenExchangeFile(c.kind, path, table);
        ASSERT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.value(0, QString::fromLatin1(c.keyField)).toString().trimmed(), QLatin1String(c.secondKey));
        payment_documents::DeleteExchangeRecord(c.kind, path, table, 0);
        payment_documents::OpenExchangeFile(c.kind, path, table);
        EXPECT_EQ(table.rowCount(), 0);

        EXPECT_EQ(exchangetest::folderBytes(program.programDir()), programBefore);
    }
}

// A deletion goes by the instruction number, not by the position of the row. The file holds 15, 16
// and 15; deleting row 2 marks both records numbered 15 and leaves 16.
TEST(ExchangeViewer, AnInstructionNumberPresentTwiceIsDeletedTwice)
{
    printtests::PrintFolder program;
    testsupport::TempFolder disk;
    const Row row = exchangetest::instructionRow();
    const QString path =
        exchangetest::writeExchangeFile(program, ExchangeKind::Instructions,
                                        {row, exchangetest::with(row, {{"ND", QStringLiteral("        16")}}), row},
                                        disk.path(), QStringLiteral("Fp00123405032024.dbf"));
    data::MemTable table(QStringLiteral("viewer"));
    payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
    ASSERT_EQ(table.rowCount(), 3);
    payment_documents::DeleteExchangeRecord(ExchangeKind::Instructions, path, table, 2);

    const QJsonArray records = testsupport::readValues(path);
    ASSERT_EQ(records.size(), 3);
    EXPECT_FALSE(records[0].toObject()[QStringLiteral("deleted")].toBool());
    for (int i : {1, 2}) {
        EXPECT_TRUE(records[i].toObject()[QStringLiteral("deleted")].toBool());
        EXPECT_EQ(records[i].toObject()[QStringLiteral("OP")].toInt(), 3);
    }
    payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.value(0, u"ND").toString().trimmed(), QStringLiteral("16"));
}

// OP decides: an empty or zero status may be deleted, 3 is deleted already and 4 is marked. The
// path names a file the test never makes, so the answer has to come from the row.
TEST(ExchangeViewer, ARowMayBeDeletedWhenStoredButNotWhenDeletedOrMarked)
{
    const struct {
        QVariant op;
        bool deletable;
    } cases[] = {{QVariant(), true}, {qint64(0), true}, {qint64(3), false}, {qint64(4), false}};
    testsupport::TempFolder disk;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op.toString().toStdString());
        data::MemTable table(QStringLiteral("viewer"));
        exchangetest::fillWorkingTable(table, common::UrzbFieldList(), {{{"OP", c.op}}});
        EXPECT_EQ(payment_documents::CanDeleteExchangeRecord(ExchangeKind::Legal, disk.file(QStringLiteral("fu.dbf")),
                                                             table, 0),
                  c.deletable);
    }
}

namespace {

// The exit code of a child whose deletion ran to its end because the kill at the step never came.
constexpr int kDeletionFinished = 105;
const bool kExitCodeNamed = [] {
    testsupport::nameExitCode(kDeletionFinished, "finished its deletion without stopping at the step");
    return true;
}();

int g_killStep = 0;
// Called with the number of the removal step just done. Steps other than the chosen one do not
// count, so a kill armed with 1 strikes at exactly that step.
void killAtRemovalStep(int step)
{
    if (step == g_killStep)
        testsupport::countDownToKill();
}

// Gives one text per row, such as 15/0 for number 15 with status 0, so a whole table can be
// compared at once.
QStringList numbersAndStatuses(const data::MemTable &table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows << table.value(row, u"ND").toString().trimmed() + u'/' + table.value(row, u"OP").toString();
    return rows;
}

} // namespace

// The file holds 15, 16 and 15. Killed at step 1, it opens as if nothing had happened; killed at
// step 2, both records 15 are gone from view. A row shown with OP 3 would be a half-done deletion.
// Either way the end is the same: 16 in use and two records deleted with OP 3.
TEST(ExchangeViewer, ADeletionKilledAtAnyStepIsFinishedByDeletingAgain)
{
    const struct {
        const char *name;
        int step;
        QStringList reopened; // ND/OP of the rows shown after the kill
    } cases[] = {
        // Both steps are one change of the file: uncommitted, it is put back.
        {"killed after the records got OP 3", 1, {"15/0", "16/0", "15/0"}},
        {"killed after they were marked deleted", 2, {"16/0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printtests::PrintFolder program;
        testsupport::TempFolder disk;
        const Row row = exchangetest::instructionRow();
        const QString path =
            exchangetest::writeExchangeFile(program, ExchangeKind::Instructions,
                                            {row, exchangetest::with(row, {{"ND", QStringLiteral("        16")}}), row},
                                            disk.path(), QStringLiteral("Fp00123405032024.dbf"));
        // The child opens a table of its own, so the parent learns of the deletion only through
        // the file.
        testsupport::Child deletion("killed deletion", [&] {
            data::MemTable table(QStringLiteral("viewer"));
            payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
            // Armed after the file is opened, so the opening itself cannot set off the kill.
            testsupport::armKill(1);
            g_killStep = c.step;
            documents::testhooks::afterRemovalStep = killAtRemovalStep;
            payment_documents::DeleteExchangeRecord(ExchangeKind::Instructions, path, table, 0);
            return kDeletionFinished;
        });
        ASSERT_TRUE(testsupport::killedBySigkill(deletion.wait()));

        data::MemTable table(QStringLiteral("viewer"));
        payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
        // ASSERT, because the branch below goes by the number of rows and relies on the list being
        // one of the two expected ones.
        ASSERT_EQ(numbersAndStatuses(table), c.reopened);
        if (table.rowCount() == 3) {
            // Nothing of the cut deletion was kept: the same row is deleted again.
            ASSERT_TRUE(payment_documents::CanDeleteExchangeRecord(ExchangeKind::Instructions, path, table, 0));
            payment_documents::DeleteExchangeRecord(ExchangeKind::Instructions, path, table, 0);
        }

        payment_documents::OpenExchangeFile(ExchangeKind::Instructions, path, table);
        EXPECT_EQ(numbersAndStatuses(table), QStringList{QStringLiteral("16/0")});
        const QJsonArray records = testsupport::readValues(path);
        ASSERT_EQ(records.size(), 3);
        EXPECT_FALSE(records[0].toObject()[QStringLiteral("deleted")].toBool());
        for (int i : {1, 2}) {
            EXPECT_TRUE(records[i].toObject()[QStringLiteral("deleted")].toBool());
            EXPECT_EQ(records[i].toObject()[QStringLiteral("OP")].toInt(), 3);
        }
        // Nothing may be left beside the file, such as data kept to undo an unfinished change.
        EXPECT_EQ(testsupport::namesUnder(disk.path()), QStringList{QStringLiteral("Fp00123405032024.dbf")});
    }
}

// The file is spoiled after it was opened, so the table shows a row that the file no longer has.
// The deletion must throw qz::Error, and the row keeps OP 0 instead of claiming a deletion that
// did not happen.
TEST(ExchangeViewer, AFailedDeletionIsReportedAndTheRowKeepsItsStatus)
{
    const struct {
        const char *name;
        // A plain function pointer, so the lambdas cannot capture anything. The third one finds
        // its replacement by adding .other to the path, which is why the test writes a file under
        // that name.
        void (*spoil)(const QString &path);
    } cases[] = {
        {"cut short", [](const QString &path) { QFile(path).resize(40); }},
        {"replaced by text",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("not a table");
         }},
        {"replaced by a file without the record",
         [](const QString &path) {
             // QFile::copy does not write over an existing file, so the old one has to be removed
             // first.
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(path + QStringLiteral(".other"), path));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printtests::PrintFolder program;
        testsupport::TempFolder disk;
        const Row row = exchangetest::legalRow();
        // A proper table of the same kind, but with NP 8 where the opened file has 2, so the
        // record to delete is not in it.
        const QString other = exchangetest::writeExchangeFile(program, ExchangeKind::Legal,
                                                              {exchangetest::with(row, {{"NP", qint64(8)}})},
                                                              disk.path(), QStringLiteral("fu.dbf.other"));
        const QString path =
            exchangetest::writeExchangeFile(program, ExchangeKind::Legal, {row}, disk.path(), QStringLiteral("fu.dbf"));
        data::MemTable table(QStringLiteral("viewer"));
        payment_documents::OpenExchangeFile(ExchangeKind::Legal, path, table);
        ASSERT_EQ(table.rowCount(), 1);
        c.spoil(path);
        EXPECT_THROW(payment_documents::DeleteExchangeRecord(ExchangeKind::Legal, path, table, 0), qz::Error);
        EXPECT_EQ(table.value(0, u"OP").toLongLong(), 0);
        Q_UNUSED(other);
    }
}

// The legal-obligation file as another program writes it, with python3-dbf
// (a FoxPro table when it has a memo, else dBase III) or byte by byte (dBase
// III, without a memo file): the layout's fields changed by `change`
// (one left out, retyped or added), and one record with OP 0, NP 2, the
// payer account and DATER 5 March 2024, the other fields empty.
QString writeOtherLegalFile(const QString &path, bool withPythonDbf,
                            const std::function<void(std::vector<dbf::FieldDef> &)> &change)
{
    std::vector<dbf::FieldDef> fields;
    // Starting from the viewer's own list of fields keeps this file in step with the layout, and
    // change then departs from it.
    for (const payment_documents::ExchangeField &field : payment_documents::ExchangeFields(ExchangeKind::Legal))
        fields.push_back(field.def);
    change(fields);
    const QByteArray account = "UA213223130000026007233566001";
    if (withPythonDbf) {
        QStringList spec;
        QString type = QStringLiteral("db3");
        for (const dbf::FieldDef &f : fields) {
            if (f.type == 'M')
                type = QStringLiteral("fp");
            // Only text and numbers carry a size: a text field 14 wide gives C(14), a number with
            // two decimals something like N(10,2). Dates and memos stand with the bare type
            // letter.
            const QString size = f.type == 'C' ? QStringLiteral("(%1)").arg(f.width)
                : f.type == 'N'                ? QStringLiteral("(%1,%2)").arg(f.width).arg(f.decimals)
                                               : QString();
            spec << f.name + u' ' + QChar::fromLatin1(f.type) + size;
        }
        // The script reads its arguments by position: 1 the path, 2 the field list, 3 the account,
        // 4 the table type. The list after the script has to keep that order.
        testsupport::pythonOutput(R"(
import datetime, dbf, sys
t = dbf.Table(sys.argv[1], sys.argv[2], dbf_type=sys.argv[4], codepage='cp1251')
t.open(dbf.READ_WRITE)
t.append(dict(op=0, np=2, rrax=sys.argv[3], dater=datetime.date(2024, 3, 5)))
t.close()
)",
                                  {path, spec.join(QStringLiteral("; ")), QString::fromLatin1(account), type});
        return path;
    }
    // Looked up by field name, so a field that change left out is not asked for and an added one
    // comes out blank.
    const std::map<QString, QByteArray> values = {{QStringLiteral("OP"), "0"},
                                                  {QStringLiteral("NP"), "2"},
                                                  {QStringLiteral("RRAX"), account},
                                                  {QStringLiteral("DATER"), "20240305"}};
    // constData gives a pointer into the byte array, so the names are kept in a vector of their
    // own that lives until dbfBytes has run.
    std::vector<QByteArray> names;
    for (const dbf::FieldDef &f : fields)
        names.push_back(f.name.toLatin1());
    std::vector<testsupport::RawField> raw;
    // The first byte of a dBase record is its deletion flag; a space means the record is in use.
    QByteArray record(1, ' ');
    for (size_t i = 0; i < fields.size(); ++i) {
        const dbf::FieldDef &f = fields[i];
        raw.push_back({names[i].constData(), f.type, f.width, f.decimals});
        const auto value = values.find(f.name);
        const QByteArray text = value == values.end() ? QByteArray() : value->second;
        // Numbers are padded on the left and the rest on the right, so a 2 in a field six wide
        // becomes five spaces and a 2. Padding does not cut: a value longer than its field would
        // push the fields after it out of place.
        record += f.type == 'N' ? text.rightJustified(f.width, ' ') : text.leftJustified(f.width, ' ');
    }
    testsupport::writeFile(path, testsupport::dbfBytes(raw, {record}, dbf::kLanguageByte1251));
    return path;
}

// A file may have more fields than the layout as long as the expected ones are there. Here the
// extra one is a memo, and the deletion has to work in both table types that result.
TEST(ExchangeViewer, AFileWithAColumnMoreOpensAndDeletes)
{
    for (const bool withPythonDbf : {true, false}) {
        SCOPED_TRACE(withPythonDbf ? "written by python3-dbf" : "written byte by byte");
        testsupport::TempFolder disk;
        const QString path = writeOtherLegalFile(disk.file(QStringLiteral("Fu00123405032024.dbf")), withPythonDbf,
                                                 [](std::vector<dbf::FieldDef> &fields) {
                                                     fields.push_back({"PRIM", 'M', 10, 0});
                                                 });
        data::MemTable table(QStringLiteral("viewer"));
        payment_documents::OpenExchangeFile(ExchangeKind::Legal, path, table);
        ASSERT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.value(0, u"NP").toLongLong(), 2);
        EXPECT_EQ(table.value(0, u"DATER").toDate(), QDate(2024, 3, 5));

        payment_documents::DeleteExchangeRecord(ExchangeKind::Legal, path, table, 0);
        const QJsonArray records = testsupport::readValues(path);
        ASSERT_EQ(records.size(), 1);
        EXPECT_TRUE(records[0].toObject()[QStringLiteral("deleted")].toBool());
        EXPECT_EQ(records[0].toObject()[QStringLiteral("OP")].toInt(), 3);
    }
}

// Each file must be refused with its own reason, the table must end up closed and the file must
// stay byte for byte as it was.
TEST(ExchangeViewer, AFileThatIsNotOfTheKindIsRefusedWithItsReasonAndTheTableClosed)
{
    printtests::PrintFolder program;
    testsupport::TempFolder disk;
    const Row row = exchangetest::legalRow();
    std::vector<Row> six;
    for (qint64 np = 1; np <= 6; ++np)
        six.push_back(exchangetest::with(row, {{"NP", np}}));
    // These six records serve three ways: as the source of the two cut copies and, uncut, as the
    // wrong kind for the financial case.
    const QString legal =
        exchangetest::writeExchangeFile(program, ExchangeKind::Legal, six, disk.path(), QStringLiteral("fu1.dbf"));
    const QString truncated = disk.file(QStringLiteral("fu2.dbf"));
    ASSERT_TRUE(QFile::copy(legal, truncated));
    QFile(truncated).resize(100);
    const QString fourOfSix = disk.file(QStringLiteral("fu4.dbf"));
    ASSERT_TRUE(QFile::copy(legal, fourOfSix));
    // Keeps the header of 801 bytes and four records of 461 bytes, 2645 in all, while the header
    // still announces six. Both sizes follow from the legal layout, so a change to its fields
    // changes them and the reason expected for the cut header.
    QFile(fourOfSix).resize(801 + 4 * 461);
    const QString text = disk.file(QStringLiteral("fu3.dbf"));
    {
        // The block closes the file, so its text is on disk before the viewer opens it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Рахунок;Сума\n1;2\n");
    }
    const QString withoutSo =
        writeOtherLegalFile(disk.file(QStringLiteral("fu5.dbf")), false, [](std::vector<dbf::FieldDef> &fields) {
            // erase takes the iterator just as find_if gives it, so the layout has to contain SO.
            fields.erase(std::find_if(fields.begin(), fields.end(), [](const auto &f) { return f.name == u"SO"; }));
        });
    const QString textSum =
        writeOtherLegalFile(disk.file(QStringLiteral("fu6.dbf")), true, [](std::vector<dbf::FieldDef> &fields) {
            // S stays a number and loses only its decimals, which is enough for it to be refused
            // as an amount.
            std::find_if(fields.begin(), fields.end(), [](const auto &f) { return f.name == u"S"; })->decimals = 0;
        });
    const struct {
        const char *name;
        QString path;
        ExchangeKind kind;
        const char *reason; // a part of the line below the viewer's text
    } cases[] = {
        {"not a table", text, ExchangeKind::Legal, "fu3.dbf"},
        {"cut inside its header", truncated, ExchangeKind::Legal, "довжина заголовка 801 більша за файл (100 байт)"},
        {"a copy cut after four of six records", fourOfSix, ExchangeKind::Legal,
         "у заголовку 6 записів, а файл вміщає лише 4"},
        {"another kind's layout", legal, ExchangeKind::Financial, "У файлі fu1.dbf немає поля DATEDOCF"},
        {"a field left out", withoutSo, ExchangeKind::Legal, "У файлі fu5.dbf немає поля SO"},
        {"an amount without decimals", textSum, ExchangeKind::Legal,
         "У файлі fu6.dbf поле S має бути типу сума (N з десятковими)"},
        {"missing", disk.file(QStringLiteral("none.dbf")), ExchangeKind::Legal, "none.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A missing file reads as empty here and again at the end, so the same comparison serves
        // that case too.
        const QByteArray before = [&] {
            QFile file(c.path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        data::MemTable table(QStringLiteral("viewer"));
        // A try block instead of EXPECT_THROW, because the message itself is examined. An opening
        // that succeeds is turned into a failure by hand.
        try {
            payment_documents::OpenExchangeFile(c.kind, c.path, table);
            ADD_FAILURE() << "opened";
        } catch (const payment_documents::ExchangeOpenError &e) {
            // kOpenFailure has one carriage return of its own, so with the reason the message
            // splits into three parts, and the first two are joined again for the comparison.
            const QStringList lines = e.message().split(u'\r');
            ASSERT_EQ(lines.size(), 3) << e.what();
            EXPECT_EQ(lines[0] + u'\r' + lines[1], kOpenFailure);
            EXPECT_TRUE(lines[2].contains(QString::fromUtf8(c.reason))) << e.what();
        }
        EXPECT_FALSE(table.isActive());
        QFile file(c.path);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
    }
}

// The opened file shares its name with a file in the program folder. The viewer has to work on the
// one it was given: that record gets deleted, and the program's file keeps its bytes.
TEST(ExchangeViewer, AFileNamedLikeAProgramTemplateLeavesTheProgramFolderAsItWas)
{
    printtests::PrintFolder program;
    testsupport::TempFolder disk;
    {
        // Plain text and not a table, so if the viewer went by the name and took this file, the
        // opening would fail.
        QFile own(program.programDir() + QStringLiteral("/ZfinzbP1.Dbf"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the program's own template");
    }
    const QString path = exchangetest::writeExchangeFile(program, ExchangeKind::Legal, {exchangetest::legalRow()},
                                                         disk.path(), QStringLiteral("ZfinzbP1.Dbf"));
    const auto before = exchangetest::folderBytes(program.programDir());
    data::MemTable table(QStringLiteral("viewer"));
    payment_documents::OpenExchangeFile(ExchangeKind::Legal, path, table);
    ASSERT_EQ(table.rowCount(), 1);
    payment_documents::DeleteExchangeRecord(ExchangeKind::Legal, path, table, 0);
    EXPECT_EQ(exchangetest::folderBytes(program.programDir()), before);
    EXPECT_TRUE(testsupport::readValues(path)[0].toObject()[QStringLiteral("deleted")].toBool());
}

} // namespace
