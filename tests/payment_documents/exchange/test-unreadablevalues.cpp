// The readers of exchange files from outside refuse a file holding a value
// they cannot read, naming the file, the record and the field, and leave the
// file as it was.

#include "payment_documents/exchange/exchangeviewer.h"
#include "payment_documents/prints/instructionprint.h"
#include "payment_documents/prints/obligationregisters.h"
#include "payment_documents/prints/registryprint.h"
#include "payment_documents/viewerfixture.h"

#include "platform/data/memtable.h"
#include "support/dbfbytes.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using exchangetest::Row;
using payment_documents::ExchangeKind;

namespace {

// One way for an outside file into the program. The viewer reports trouble by exception and the
// prints by message; read turns both into a plain string, so the test can treat them alike.
struct Reader {
    const char *name;
    ExchangeKind kind;
    Row (*row)();
    // Differs by kind: DA in instructions, DATER in both kinds of obligations.
    const char *dateField;
    // Reads the file as the window does; the refusal shown, empty when the
    // file was read (and a print shown).
    std::function<QString(printtests::PrintFolder &, const QString &)> read;
};

QString shownBy(printtests::PrintFolder &folder, const std::function<void()> &print)
{
    // A recorder made for this call holds only the messages of this print, and clearing the
    // previews does the same for them.
    testsupport::RecordingMessages messages;
    folder.previews.clear();
    print();
    // A successful read means no message and exactly one preview. Silence with any other number of
    // previews comes back as text, so it cannot pass for success.
    if (messages.shown.isEmpty())
        return folder.previews.size() == 1 ? QString() : u"no preview"_s;
    // A refusal should come without a preview; if there is one, the returned text says so ahead of
    // the messages.
    return folder.previews.empty() ? messages.shown.join(u'|') : u"a preview beside "_s + messages.shown.join(u'|');
}

// OpenExchangeFile refuses by throwing, so the message of the exception is the refusal and a
// normal return gives an empty string.
QString viewed(ExchangeKind kind, const QString &path)
{
    data::MemTable table(u"viewer"_s);
    try {
        payment_documents::OpenExchangeFile(kind, path, table);
    } catch (const payment_documents::ExchangeOpenError &e) {
        // A refused file must not leave the table open, so that state is put in front of the
        // message.
        return table.isActive() ? u"the table left open: "_s + e.message() : e.message();
    }
    return QString();
}

// Two entries go through the viewer and four through prints. The kind and row of an entry must
// suit its reader, because the test writes the file from them and then hands its path to read.
const Reader kReaders[] = {
    {"viewer, instructions", ExchangeKind::Instructions, exchangetest::instructionRow, "DA",
     [](printtests::PrintFolder &, const QString &path) { return viewed(ExchangeKind::Instructions, path); }},
    {"viewer, legal obligations", ExchangeKind::Legal, exchangetest::legalRow, "DATER",
     [](printtests::PrintFolder &, const QString &path) { return viewed(ExchangeKind::Legal, path); }},
    {"register of instructions", ExchangeKind::Instructions, exchangetest::instructionRow, "DA",
     [](printtests::PrintFolder &folder, const QString &path) {
         return shownBy(folder, [&] { payment_documents::PrintR_ZPR(folder.dm(), path, nullptr); });
     }},
    {"instructions from file", ExchangeKind::Instructions, exchangetest::instructionRow, "DA",
     [](printtests::PrintFolder &folder, const QString &path) {
         return shownBy(folder, [&] { payment_documents::PrintR_ZPDFile(folder.dm(), path, nullptr); });
     }},
    {"register of financial obligations", ExchangeKind::Financial, exchangetest::financialRow, "DATER",
     [](printtests::PrintFolder &folder, const QString &path) {
         return shownBy(folder, [&] { payment_documents::PrintR_F(folder.dm(), path, nullptr); });
     }},
    {"register of legal obligations", ExchangeKind::Legal, exchangetest::legalRow, "DATER",
     [](printtests::PrintFolder &folder, const QString &path) {
         return shownBy(folder, [&] { payment_documents::PrintR_Z(folder.dm(), path, nullptr); });
     }},
};

} // namespace

TEST(UnreadableValues, EachReaderRefusesTheFileNamingRecordAndField)
{
    // The numbers include forms that the C function strtod would accept, such as 0x1F and inf, and
    // signs without a digit. The date 20241332 has eight digits but month 13 and day 32. Four zero
    // bytes in KEKV are refused, whereas an empty value there is read; the zero bytes need the
    // counted constructor, since a plain literal would end at the first of them.
    struct Value {
        const char *field; // null: the reader's date field
        QByteArray bytes;
        const char *why; // empty: the file is read
    } const values[] = {
        {"S", "***", "не є числом"},         {"S", "0x1F", "не є числом"},
        {"S", "-.", "не є числом"},          {"KEKV", "-", "не є числом"},
        {"KEKV", "inf", "не є числом"},      {"KEKV", QByteArray(4, '\0'), "не є числом"},
        {nullptr, "20241332", "не є датою"}, {"KEKV", "", ""},
    };
    for (const Reader &reader : kReaders) {
        SCOPED_TRACE(reader.name);
        printtests::PrintFolder program;
        testsupport::TempFolder disk;
        // Written once per reader with two equal records, under another name than the one the
        // reader gets, and kept as bytes to restore the file for each value.
        const QByteArray written =
            testsupport::readFile(exchangetest::writeExchangeFile(program, reader.kind, {reader.row(), reader.row()},
                                                                  disk.path(), u"Fx_written.dbf"_s));
        const QString path = disk.file(u"Fx00123405032024.dbf"_s);
        for (const Value &value : values) {
            const char *field = value.field ? value.field : reader.dateField;
            SCOPED_TRACE(field);
            // Starting from the undamaged bytes keeps one value's damage from reaching the next.
            testsupport::writeFile(path, written);
            // Index 1 is the second record, counted from 0, and the refusal must call it record 2.
            // The first record stays readable, so checking that one alone would not be enough to
            // pass.
            testsupport::putFieldBytes(path, 1, QString::fromLatin1(field), value.bytes);
            // Taken after the damage, so the comparison below shows only what the reader itself
            // did to the file.
            const QByteArray bytes = testsupport::readFile(path);

            const QString refusal = reader.read(program, path);

            EXPECT_EQ(testsupport::readFile(path), bytes);
            if (*value.why == 0) {
                EXPECT_EQ(refusal, QString());
                continue;
            }
            EXPECT_TRUE(refusal.contains(u"Fx00123405032024.dbf"_s)) << refusal.toStdString();
            // For KEKV this looks for "запис 2, поле KEKV: значення «". It ends at the opening
            // quote mark, so how the unreadable value itself is shown is left open.
            EXPECT_TRUE(refusal.contains(u"запис 2, поле %1: значення «"_s.arg(QLatin1String(field))))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(value.why))) << refusal.toStdString();
        }
    }
}
