/*
 * Encodes Ukrainian bank names in code page 866 or 1251 and checks which page is guessed from the
 * bytes alone. The first test adds records one by one to a CodePageEvidence, the second gives
 * ofRecords a run of fixed-length records, and the third goes through a whole table file opened by
 * DbfTable. The cases keep two answers apart: the best guess, which exists even on thin evidence,
 * and a clear verdict, which may be withheld from both pages.
 */
#include "platform/dbf/codepageevidence.h"
#include "platform/dbf/dbftable.h"
#include "support/dbfbytes.h"
#include "support/tempfolder.h"

#include <QStringList>

#include <gtest/gtest.h>

using dbf::CodePage;
using dbf::CodePageEvidence;

namespace {

// A record's text in a page.
struct Text {
    CodePage page;
    const char *utf8;
};

// The literals are UTF-8 and go through QString into the page, where a letter takes one byte.
QByteArray bytesOf(const Text &text)
{
    return dbf::encode(text.page, QString::fromUtf8(text.utf8));
}

// A 1251 bank name whose own letters count 15 for code page 866 and 14 for 1251.
const Text kGudzyk = {CodePage::Cp1251, "Ґудзик-Банк «Єдиний»"};

} // namespace

TEST(CodePageEvidence, OneRecordNeverDecidesAndOnlyAClearMajorityRelabels)
{
    struct Case {
        const char *name;
        std::vector<Text> records;
        // The guess is checked apart from the two verdicts: with two records of each page, page()
        // still names the first one's, while both verdicts are false.
        CodePage page;
        bool clearly866;
        bool clearly1251;
    };
    const Case cases[] = {
        {"a 1251 name counting as 866, alone: 866 shows it as box drawing", {kGudzyk}, CodePage::Cp1251, false, false},
        {"that name first, then three ordinary 1251 names",
         {kGudzyk,
          {CodePage::Cp1251, "Ощадбанк"},
          {CodePage::Cp1251, "Приватбанк"},
          {CodePage::Cp1251, "Укрексімбанк"}},
         CodePage::Cp1251,
         false,
         true},
        {"866 names", {{CodePage::Cp866, "Ощадбанк"}, {CodePage::Cp866, "Укрексімбанк"}}, CodePage::Cp866, true, false},
        {"866 names under a box-drawing line",
         {{CodePage::Cp866, "Ощадбанк"}, {CodePage::Cp866, "═════"}},
         CodePage::Cp866,
         false,
         false},
        {"Latin letters only", {{CodePage::Cp1251, "Bank"}}, CodePage::Cp1251, false, true},
        {"as many records of each page: the first decides, neither is clear",
         {{CodePage::Cp866, "банк"}, {CodePage::Cp1251, "банк"}, {CodePage::Cp866, "банк"}, {CodePage::Cp1251, "банк"}},
         CodePage::Cp866,
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Evidence adds up over records, and their order can settle a tie, so a case starts with a
        // fresh object.
        CodePageEvidence evidence;
        for (const Text &record : c.records)
            evidence.addRecord(bytesOf(record));
        EXPECT_EQ(evidence.page(), c.page);
        EXPECT_EQ(evidence.clearlyIn(CodePage::Cp866), c.clearly866);
        EXPECT_EQ(evidence.clearlyIn(CodePage::Cp1251), c.clearly1251);
    }
}

TEST(CodePageEvidence, WeighsTheFirstHundredRecordsOfTheTextFields)
{
    // 100 records in Latin letters, then 866 text: the sample ends before it.
    QByteArray records;
    // A record is 9 bytes: the blank deletion flag and 8 characters, the length passed to
    // ofRecords below.
    for (int i = 0; i < CodePageEvidence::kRecords; ++i)
        records += " Bank    ";
    records += ' ' + dbf::encode(CodePage::Cp866, u"Ощадбанк");
    EXPECT_FALSE(CodePageEvidence::ofRecords(records, 9).clearlyIn(CodePage::Cp866));
    // Dropping the first 9 bytes makes the 866 text the hundredth record, just inside the sample.
    // The 99 Latin records before it do not outvote it.
    EXPECT_TRUE(CodePageEvidence::ofRecords(records.mid(9), 9).clearlyIn(CodePage::Cp866));
}

TEST(CodePageEvidence, ATableWhoseByteNamesNoPageReadsInThePageOfItsText)
{
    struct Case {
        const char *name;
        std::vector<Text> names;
        CodePage read;
    };
    const Case cases[] = {
        {"a 1251 name counting as 866, alone", {kGudzyk}, CodePage::Cp1251},
        {"that name first, then others", {kGudzyk, {CodePage::Cp1251, "Ощадбанк"}}, CodePage::Cp1251},
        {"866 names", {{CodePage::Cp866, "Ощадбанк"}, {CodePage::Cp866, "Житомир"}}, CodePage::Cp866},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Byte 0, as a spreadsheet program writes it; the integer field
        // holds 0xC8 0xC8 0xC8 0xC8, which would be box drawing in 866 text.
        std::vector<QByteArray> records;
        for (const Text &name : c.names) {
            QByteArray name30 = bytesOf(name);
            // A record is 1 + 30 + 4 = 35 bytes. The padding is counted on the encoded name:
            // kGudzyk takes 20 bytes in 1251 and gets 10 blanks, while its UTF-8 form takes 38 and
            // would not fit.
            records.push_back(' ' + name30 + QByteArray(30 - name30.size(), ' ') + QByteArray(4, '\xC8'));
        }
        testsupport::TempFolder folder;
        const QString path = folder.file(QStringLiteral("BNK.DBF"));
        testsupport::writeFile(path, testsupport::dbfBytes({{"NAZ", 'C', 30}, {"KOD", 'I', 4}}, records, 0));

        const dbf::DbfTable table(path);
        EXPECT_EQ(table.codePage(), c.read);
        // The expected name has no padding, so this also checks that the blanks filling the field
        // are dropped.
        EXPECT_EQ(table.readRecord(0).text(0), QString::fromUtf8(c.names[0].utf8));
    }
}
