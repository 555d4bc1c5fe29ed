/*
 * Builds small DBF tables in memory, spoils or varies chosen bytes, writes them to a temporary
 * folder and opens them with DbfTable. Faults of the table's structure must end in a DbfError
 * naming the file, while an unreadable number or date must read as nothing and leave the rest of
 * the table readable. The edits go by byte offsets into the layout that kFields gives, so a change
 * to those fields has to be carried into the offsets and the expected texts. The last two tests
 * send a folder of seed files, and repeatable mutations of them, through dbfFuzzOne.
 */
#include "fuzz-dbfreader-entry.h"
#include "platform/dbf/dbferror.h"
#include "platform/dbf/dbftable.h"
#include "support/dbfbytes.h"
#include "support/tempfolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>

using dbf::DbfTable;
using testsupport::dbfBytes;
using testsupport::fromHex;
using testsupport::putInt32;
using testsupport::putUInt16;
using testsupport::RawField;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// The text must fit the width: padding does not cut, so a longer text would lengthen the record
// and shift the fields after it.
QByteArray padRight(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray padLeft(const QByteArray &text, int width)
{
    return QByteArray(width - text.size(), ' ') + text;
}

// The small table most cases start from: 4 fields, 3 records of 28 bytes, a
// header of 161 bytes.
const std::vector<RawField> kFields = {{"NAME", 'C', 10}, {"SUM", 'N', 8, 2}, {"DT", 'D', 8}, {"OK", 'L', 1}};
// Descriptors are 32 bytes each, so field i, counted from 0, starts at 32 + 32 * i. Within a
// descriptor the tests edit the name at 0, the type at 11, the width at 16 and the reserved byte
// at 18.
constexpr int kDescriptors = 32;
// Offset 160 holds the 0x0D that closes the four descriptors; the header length is one more, 161.
constexpr int kHeaderEnd = 32 + 4 * 32;

QByteArray baseRecord(const QByteArray &name, const QByteArray &sum, const QByteArray &date, char ok)
{
    // The deletion flag and the widths give 1 + 10 + 8 + 8 + 1 = 28 bytes. Numbers stand at the
    // right of their field, text and dates at the left.
    return " " + padRight(name, 10) + padLeft(sum, 8) + padRight(date, 8) + ok;
}

const QByteArray kKyivCp866 = fromHex("8a a8 f5 a2"); // "Київ"

QByteArray baseTable(unsigned char languageByte = dbf::kLanguageByte866, int extraHeaderBytes = 0)
{
    // Without extra header bytes the file is 161 + 3 * 28 + 1 = 246 bytes, the last one being the
    // end-of-file byte. The third record is blank in all four fields.
    return dbfBytes(kFields,
                    {baseRecord(kKyivCp866, "1234.50", "20260305", 'T'), baseRecord("Rivne", "-0.05", "19991231", 'F'),
                     baseRecord("", "", "", ' ')},
                    languageByte, extraHeaderBytes);
}

// Reads every value of every record, as a caller walking the table would.
void readEverything(const DbfTable &table)
{
    // The accessors are called whatever the field's type, so asking for the date of a text field,
    // for instance, must not throw either. The values are dropped; what counts is whether the walk
    // ends normally.
    for (auto scan = table.scan(); scan.next();) {
        for (int i = 0; i < int(table.header().fields.size()); ++i) {
            scan.record().text(i);
            scan.record().number(i);
            scan.record().date(i);
        }
    }
}

} // namespace

TEST(DbfMalformed, RefusedWithErrorNamingTheFile)
{
    struct Case {
        const char *fault;
        std::function<void(QByteArray &)> apply;
    };
    // Several cases sit right at a limit. A header needs at least 32 + 32 + 1 = 65 bytes to
    // describe one field, so 64 is refused. Four records would need 161 + 4 * 28 = 273 bytes, more
    // than the 246 there are. Chopping 1 + 5 bytes takes the end-of-file byte and then 5 bytes of
    // the last record.
    const Case cases[] = {
        {"an empty file", [](QByteArray &b) { b.clear(); }},
        {"a file shorter than 32 bytes", [](QByteArray &b) { b.truncate(31); }},
        {"a header length below 65", [](QByteArray &b) { putUInt16(b, 8, 64); }},
        {"a header length past the end of the file", [](QByteArray &b) { putUInt16(b, 8, quint16(b.size() + 1)); }},
        {"no 0x0D after the descriptors", [](QByteArray &b) { b[kHeaderEnd] = ' '; }},
        {"0x0D before any field", [](QByteArray &b) { b[kDescriptors] = '\r'; }},
        {"field widths that do not add up to the record length", [](QByteArray &b) { putUInt16(b, 10, 27); }},
        {"more records than the file holds", [](QByteArray &b) { putInt32(b, 4, 4); }},
        {"the last record cut short", [](QByteArray &b) { b.chop(1 + 5); }},
        {"a negative record count", [](QByteArray &b) { putInt32(b, 4, -1); }},
        {"a field of unknown type X", [](QByteArray &b) { b[kDescriptors + 32 + 11] = 'X'; }},
        {"a field without a name", [](QByteArray &b) { b.replace(kDescriptors + 32, 11, QByteArray(11, '\0')); }},
        {"a D field 6 wide",
         [](QByteArray &b) {
             // DT is the third field, so its width byte is at 32 + 64 + 16 = 112.
             b[kDescriptors + 2 * 32 + 16] = 6;
             putUInt16(b, 10, 28 - 2); // the widths still add up
         }},
        {"two fields named NAME", [](QByteArray &b) { b.replace(kDescriptors + 32, 4, "NAME"); }},
    };
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Faulty.dbf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // A new table for each case keeps the faults from piling up.
        QByteArray bytes = baseTable();
        c.apply(bytes);
        writeFile(path, bytes);
        try {
            const DbfTable table(path);
            // Reading is inside the try as well, so a refusal counts whether it comes on opening
            // or on reading. An exception of another type is not caught here and fails the test.
            readEverything(table);
            ADD_FAILURE() << "the file was accepted";
        } catch (const dbf::DbfError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Faulty.dbf"))) << e.what();
        }
    }
}

TEST(DbfMalformed, ErrorNamesTheFieldShowingOtherThanPrintableBytesInHex)
{
    struct Case {
        const char *fault;
        std::function<void(QByteArray &)> apply;
        // A part of the message, which counts fields from 1: the descriptor at kDescriptors + 32
        // is №2.
        const char *shows;
    };
    // The lower-case case shows that names are compared without regard to case and that the
    // message gives the name in capitals.
    const Case cases[] = {
        {"a second field named NAME", [](QByteArray &b) { b.replace(kDescriptors + 32, 4, "NAME"); },
         "поле NAME (№2) має ту саму назву, що й поле №1"},
        {"a second field named name in lower case", [](QByteArray &b) { b.replace(kDescriptors + 32, 4, "name"); },
         "поле NAME (№2) має ту саму назву, що й поле №1"},
        {"a line break in the name of a field of unknown type",
         [](QByteArray &b) {
             // Overwrites the four letters of NAME in place; the line break must come out as the
             // four characters \x0A, keeping the message on one line.
             b.replace(kDescriptors, 4, "NA\nM");
             b[kDescriptors + 11] = 'X';
         },
         "поле NA\\x0AM (№1) має невідомий тип «X»"},
        {"a control byte as the type", [](QByteArray &b) { b[kDescriptors + 32 + 11] = '\x07'; },
         "поле SUM (№2) має невідомий тип «\\x07»"},
        {"bytes past ASCII in the name of a D field 6 wide",
         [](QByteArray &b) {
             // 0x7F is within ASCII but is not printable, so both bytes are expected in hex.
             b.replace(kDescriptors + 2 * 32, 2, "\xC4\x7F");
             b[kDescriptors + 2 * 32 + 16] = 6;
             // The record length drops by the same 2 bytes as the width. Otherwise the file would
             // hold a second fault, and the message might be about that one.
             putUInt16(b, 10, 28 - 2);
         },
         "поле \\xC4\\x7F (№3) має неможливу ширину 6"},
    };
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Fields.dbf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QByteArray bytes = baseTable();
        c.apply(bytes);
        writeFile(path, bytes);
        try {
            // No record is read here, so these faults must be found while the table is being
            // opened.
            const DbfTable table(path);
            ADD_FAILURE() << "the file was accepted";
        } catch (const dbf::DbfError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Fields.dbf"))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.shows))) << e.what();
        }
    }
}

TEST(DbfMalformed, VariantsOfTheLayoutReadTheSameRecords)
{
    struct Case {
        const char *variant;
        QByteArray bytes;
    };
    // The longer header adds 263 - 161 = 102 bytes after the 0x0D. Records must therefore be
    // located by the header length and not by where the descriptors end.
    const Case cases[] = {
        {"the table as the program writes it", baseTable()},
        {"a 263-byte header, zeros after the 0x0D", baseTable(dbf::kLanguageByte866, 263 - (kHeaderEnd + 1))},
        {"language byte 0, the code page guessed from the first record", baseTable(0)},
        {"language byte 0x03, which names no code page", baseTable(0x03)},
        {"no end-of-file byte", baseTable().chopped(1)},
    };
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Variant.dbf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variant);
        writeFile(path, c.bytes);
        const DbfTable table(path);
        // Stops the test on a wrong count, since records 0 to 2 are read below.
        ASSERT_EQ(table.recordCount(), 3);
        const dbf::RecordBuffer first = table.readRecord(0);
        EXPECT_EQ(first.text(0), QStringLiteral("Київ"));
        // A Decimal is a whole number and a count of decimals: 1234.50 is 123450 with 2.
        EXPECT_EQ(first.number(1), (dbf::Decimal{123450, 2}));
        EXPECT_EQ(first.date(2), QDate(2026, 3, 5));
        EXPECT_TRUE(first.logical(3));
        const dbf::RecordBuffer second = table.readRecord(1);
        EXPECT_EQ(second.text(0), QStringLiteral("Rivne"));
        // The minus sign must survive although the whole part is zero: -0.05 is -5 with 2
        // decimals.
        EXPECT_EQ(second.number(1), (dbf::Decimal{-5, 2}));
        EXPECT_EQ(second.date(2), QDate(1999, 12, 31));
        EXPECT_FALSE(second.logical(3));
        const dbf::RecordBuffer last = table.readRecord(2);
        // Blank must be told from a value: a blank logical field is not the same as the F of the
        // second record.
        EXPECT_TRUE(last.isBlank(0) && last.isBlank(1) && last.isBlank(2) && last.isBlank(3));
    }
}

// A memo field holds a block number of a separate memo file, here 7 with no such file present. It
// must read as empty text and not as "7", and the fields around it must keep their places: NAME at
// byte 1, NOTE at 11, N at 21.
TEST(DbfMalformed, MemoFieldReadsAsEmptyText)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Memo.dbf"));
    writeFile(path,
              dbfBytes({{"NAME", 'C', 10}, {"NOTE", 'M', 10}, {"N", 'N', 3}},
                       {" " + padRight(kKyivCp866, 10) + padLeft("7", 10) + padLeft("42", 3)}));
    const DbfTable table(path);
    const dbf::RecordBuffer record = table.readRecord(0);
    EXPECT_EQ(record.text(1), QString());
    EXPECT_EQ(record.text(0), QStringLiteral("Київ"));
    EXPECT_EQ(record.number(2), (dbf::Decimal{42, 0}));
}

// Byte 18 of a field's descriptor is reserved in dBase III and IV, and some
// writers leave anything there; the field is read all the same.
TEST(DbfMalformed, AFieldWithItsReservedByteSetIsRead)
{
    struct Case {
        const char *what;
        int field;
        char reserved;
    };
    const Case cases[] = {
        {"0x01 on SUTVG", 1, '\x01'},
        {"0xFF on KVK", 0, '\xFF'},
    };
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Reserved.dbf"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = dbfBytes({{"KVK", 'C', 4}, {"SUTVG", 'N', 12, 2}}, {" 2111" + padLeft("1200.50", 12)});
        // For SUTVG, field 1, this is byte 32 + 32 + 18 = 82; for KVK, field 0, it is byte 50.
        bytes[kDescriptors + 32 * c.field + 18] = c.reserved;
        writeFile(path, bytes);
        const DbfTable table(path);
        const dbf::RecordBuffer record = table.readRecord(0);
        // Looking the fields up by name checks that the names are still read properly too.
        EXPECT_EQ(record.text(table.fieldIndex(u"KVK")), QStringLiteral("2111"));
        EXPECT_EQ(record.number(table.fieldIndex(u"SUTVG")), (dbf::Decimal{120050, 2}));
    }
}

TEST(DbfMalformed, UnreadableNumberReadsAsNothingAndKeepsItsBytes)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        // Empty means unreadable. Blanks are a different matter: they read as zero with the
        // field's 2 decimals.
        std::optional<dbf::Decimal> number;
    };
    const Case cases[] = {
        {"stars of an overflow", padLeft("***", 8), std::nullopt},
        {"two points", padLeft("1.2.3", 8), std::nullopt},
        {"blanks", QByteArray(8, ' '), dbf::Decimal{0, 2}},
        {"a number", padLeft("-12.50", 8), dbf::Decimal{-1250, 2}},
    };
    // Record i is built from case i, which lets the scan below find its case by the record's
    // index.
    std::vector<QByteArray> records;
    for (const Case &c : cases)
        records.push_back(baseRecord("", c.bytes, "", ' '));
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Numbers.dbf"));
    writeFile(path, dbfBytes(kFields, records));
    const DbfTable table(path);
    for (auto scan = table.scan(); scan.next();) {
        const Case &c = cases[scan.index()];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scan.record().number(1), c.number);
        // The raw bytes include the padding, so a caller can still show what stood in a field
        // whose number could not be read.
        EXPECT_EQ(scan.record().raw(1).toByteArray(), c.bytes);
    }
}

TEST(DbfMalformed, ImpossibleDateReadsAsNoDate)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        // Unlike a blank number, which reads as zero, a blank date reads as no date, just as an
        // impossible one does.
        std::optional<QDate> date;
    };
    const Case cases[] = {
        {"month 13", "20241340", std::nullopt},
        {"letters", "abcdefgh", std::nullopt},
        {"blanks", QByteArray(8, ' '), std::nullopt},
        {"a leap day", "20240229", QDate(2024, 2, 29)},
    };
    // Same order as the cases, since the loop below pairs them by index.
    std::vector<QByteArray> records;
    for (const Case &c : cases)
        records.push_back(baseRecord("", "", c.bytes, ' '));
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Dates.dbf"));
    writeFile(path, dbfBytes(kFields, records));
    const DbfTable table(path);
    for (auto scan = table.scan(); scan.next();) {
        const Case &c = cases[scan.index()];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scan.record().date(2), c.date);
    }
}

namespace {

struct Seed {
    QString name;
    QByteArray bytes;
};

std::vector<Seed> seedCorpus()
{
    const QDir dir(QStringLiteral(QZ_DBF_CORPUS_DIR));
    std::vector<Seed> seeds;
    // The order by name matters: MutatedSeeds picks seeds by index, so a listing in another order
    // would give other mutations. Adding or renaming a seed changes them as well.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        seeds.push_back({name, readFile(dir.filePath(name))});
    return seeds;
}

int fuzzOne(const QByteArray &bytes)
{
    return dbfFuzzOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

} // namespace

// Files named valid-* must open and read; bad-* must be refused. Either way
// the fuzz entry goes through them without a fault.
TEST(DbfFuzz, SeedCorpus)
{
    const std::vector<Seed> seeds = seedCorpus();
    // A wrong or empty folder yields an empty list, and the loop would then pass without checking
    // anything.
    ASSERT_GE(seeds.size(), 8u) << "corpus folder " << QZ_DBF_CORPUS_DIR;
    for (const Seed &seed : seeds) {
        SCOPED_TRACE(seed.name.toStdString());
        EXPECT_EQ(fuzzOne(seed.bytes), 0);
        // The fuzz entry takes bytes but DbfTable takes a path, so the seed is opened again from
        // the corpus folder.
        const QString path = QDir(QStringLiteral(QZ_DBF_CORPUS_DIR)).filePath(seed.name);
        // A valid seed must also read to its end, while a bad one must be refused by the
        // constructor. A file whose fault shows only on reading fits neither name.
        if (seed.name.startsWith(QStringLiteral("valid-")))
            EXPECT_NO_THROW(readEverything(DbfTable(path)));
        else if (seed.name.startsWith(QStringLiteral("bad-")))
            EXPECT_THROW(DbfTable{path}, dbf::DbfError);
        else
            ADD_FAILURE() << "a seed is named valid-* or bad-*";
    }
}

// Byte flips, header numbers set to edge values and truncations of the seeds,
// the same on every run.
TEST(DbfFuzz, MutatedSeeds)
{
    const std::vector<Seed> seeds = seedCorpus();
    // With no seeds, below(0) would give 0 and index an empty vector.
    ASSERT_FALSE(seeds.empty());
    // Includes bytes with a meaning in the format: 0x0D closes the descriptors, 0x1A ends the
    // file, and '*' and the blank are deletion flags.
    constexpr std::array<unsigned char, 8> kBytes = {0x00, 0xFF, 0x0D, 0x1A, '*', ' ', 0x7F, 0x80};
    constexpr std::array<qint64, 10> kNumbers = {0, 1, 32, 64, 65, 263, 0x7FFF, 0xFFFF, 0x7FFFFFFF, -0x80000000LL};
    // The standard fixes the sequence of mt19937 for a given seed. Taking remainders instead of
    // using a distribution, whose results may differ between libraries, keeps the edits the same
    // everywhere.
    std::mt19937 random(20260305);
    // Gives 0 to n - 1, and 0 when n is not positive.
    auto below = [&random](qsizetype n) { return n > 0 ? qsizetype(random() % quint32(n)) : 0; };
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = seeds[size_t(below(qsizetype(seeds.size())))].bytes;
        // An empty seed has no byte to edit, so its round is skipped.
        if (bytes.isEmpty())
            continue;
        // Most faults worth finding are in the header: aim half the edits there.
        const qsizetype header = std::min<qsizetype>(bytes.size(), 32 + 6 * 32 + 1);
        // Needs non-empty bytes to give a valid offset. The draw over the whole file can land in
        // the header too, so the header gets more than half.
        auto offset = [&] { return random() % 2 ? below(header) : below(bytes.size()); };
        switch (round % 4) {
        case 0:
            // The number of flips, 1 to 4, is drawn once; two of them may hit the same bit and
            // cancel out.
            for (int flips = 1 + int(below(4)); flips > 0; --flips) {
                const qsizetype at = offset();
                bytes[at] = char(bytes[at] ^ (1 << below(8)));
            }
            break;
        case 1:
            bytes[offset()] = char(kBytes[size_t(below(kBytes.size()))]);
            break;
        case 2: {
            // Record count (4), header length (8) or record length (10), or a field width.
            const int at = std::array{4, 8, 10, 32 + 16, 64 + 16}[size_t(below(5))];
            // The record count takes the value as 32 bits, the other places its low 16 bits:
            // 0x7FFFFFFF becomes 0xFFFF there and -0x80000000 becomes 0.
            const qint64 value = kNumbers[size_t(below(kNumbers.size()))];
            // The count needs 4 bytes and the others 2; where a short seed ends before that, it
            // goes on unchanged. A write at a field width also covers the byte after it.
            if (at == 4 && at + 4 <= bytes.size())
                putInt32(bytes, at, qint32(value));
            else if (at != 4 && at + 2 <= bytes.size())
                putUInt16(bytes, at, quint16(value));
            break;
        }
        case 3:
            // The new length is 0 to size - 1, so at least one byte goes and the file may end up
            // empty.
            bytes.truncate(below(bytes.size()));
            break;
        }
        ASSERT_EQ(fuzzOne(bytes), 0);
    }
}
