/*
 * Drives ItemEditor, the logic behind the add and change dialogs, without a window: a test passes
 * the typed texts to save() as a map and compares the messages shown, the table file and the
 * in-memory cache. The dictionary description decides which table, checks and messages apply, so
 * the same editor serves functions, programmes, economic codes and banks. A refused save must
 * leave both the file and the cache as they were. A change starts from the cache's current row, so
 * that row has to be set before the editor is created.
 */
#include "dictionaryfixture.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/itemeditor.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace dictionaries;
using namespace dictionarytests;

namespace {

// The full name and the note are fixed, so cases differ only in the two codes and the short name.
RowValues programme(const QString &kpk, const QString &kfk, const QString &name)
{
    return {{QStringLiteral("KPK"), kpk},
            {QStringLiteral("KFK"), kfk},
            {QStringLiteral("NAMEK"), name},
            {QStringLiteral("NAMEP"), QStringLiteral("Повна назва")},
            {QStringLiteral("PRIM"), QString()}};
}

// Both descriptions are built from folder's data module, so folder must stay declared above them.
class ItemEditorTest : public ::testing::Test {
protected:
    testsupport::RecordingMessages messages;
    DictionaryFolder folder;
    DictionarySpec kfk = KfkDictionary(folder.dm());
    DictionarySpec kpk = KpkDictionary(folder.dm());
    QString pklvid() const { return folder.ndiFile(QStringLiteral("Pklvid.dbf")); }
};

TEST_F(ItemEditorTest, AddWritesTheNamesInTheirTableFormAndTheCacheAsTypedAndStaysUsable)
{
    ItemEditor editor(kfk, AddItem);
    const RowValues typed{{QStringLiteral("KFK"), QStringLiteral("11020")},
                          {QStringLiteral("NAMEK"), QStringLiteral("Ґрунти і ліси")},
                          {QStringLiteral("NAMEP"), QString()},
                          {QStringLiteral("PRIM"), QString()}};
    EXPECT_TRUE(editor.save(typed));
    // Uses the same editor on purpose: after an add it must accept another one, and it must now
    // find the code it has just stored.
    EXPECT_FALSE(editor.save(typed)) << "the same code again is a duplicate";
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("message: Функцію внесено в довідник!"),
                           QStringLiteral("error: Функцію раніше вже внесено в довідник !")}));

    const ReadBack file = readBack(folder.ndiFile(QStringLiteral("Klvid.dbf")));
    ASSERT_EQ(file.live.size(), 2u);
    EXPECT_EQ(file.live[1].at(QStringLiteral("KFK")).trimmed(), QByteArray("11020"));
    // The file gets a Latin "i" and a plain "г" for the letters code page 866 lacks, while the
    // cache below keeps the text as typed.
    EXPECT_EQ(file.live[1].at(QStringLiteral("NAMEK")).trimmed(), cp866(QStringLiteral("Грунти i лiси")));
    data::MemTable &cache = folder.dm().dxMemR_ZPF;
    // Reads the current row, so this also shows that the added row became the current one.
    EXPECT_EQ(cache.fieldValue(u"Kfk").toLongLong(), 11020);
    EXPECT_EQ(cache.fieldValue(u"Namek").toString(), QStringLiteral("Ґрунти і ліси"));
}

TEST_F(ItemEditorTest, ChecksRunInOrderAndAGoOnCheckStillRefusesTheSave)
{
    struct Case {
        const char *what;
        RowValues typed;
        QStringList shown;
    };
    // In the first case a missing code does not stop the checks, so the missing functional code is
    // reported too; the second shows that this one error alone still refuses the save. The code
    // 3601010 is in the table but not in the cache, so the duplicate search has to ask the table.
    // The last code has eight digits where seven fit, and its empty list means the wording is not
    // compared.
    const Case cases[] = {
        {"no code and no functional code",
         programme(QString(), QString(), QStringLiteral("Назва")),
         {QStringLiteral("error: Не вказано код програми !"), QStringLiteral("error: Не вказано код функції !")}},
        {"no code alone",
         programme(QString(), QStringLiteral("10000"), QStringLiteral("Назва")),
         {QStringLiteral("error: Не вказано код програми !")}},
        {"a blank short name",
         programme(QStringLiteral("3502020"), QStringLiteral("10000"), QStringLiteral("  ")),
         {QStringLiteral("error: Не задано коротку назву програми !")}},
        {"a code of another department, only in the table",
         programme(QStringLiteral("3601010"), QStringLiteral("10000"), QStringLiteral("Назва")),
         {QStringLiteral("error: Програму раніше вже внесено в довідник !")}},
        {"a code too wide for the table",
         programme(QStringLiteral("35020201"), QStringLiteral("10000"), QStringLiteral("Назва")),
         {}},
    };
    const QByteArray before = testsupport::readFile(pklvid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        ItemEditor editor(kpk, AddItem);
        EXPECT_FALSE(editor.save(c.typed));
        if (c.shown.isEmpty()) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("error: ")));
        } else {
            EXPECT_EQ(messages.shown, c.shown);
        }
        EXPECT_EQ(testsupport::readFile(pklvid()), before);
        // The cache starts with one row, though the table has two records; no refused save may add
        // to it.
        EXPECT_EQ(folder.dm().dxMemR_ZPP.rowCount(), 1);
    }
}

TEST_F(ItemEditorTest, ChangeUpdatesByTheOldCodeAndSearchesOnlyAChangedCode)
{
    ItemEditor editor(kpk, ChangeItem);
    EXPECT_EQ(editor.initialTexts().value(QStringLiteral("KPK")).toString(), QStringLiteral("3501010"));
    // The code is unchanged here. A duplicate search would find the row itself and refuse a plain
    // change of name, so the search runs only when the code differs from the old one.
    EXPECT_TRUE(editor.save(programme(QStringLiteral("3501010"), QStringLiteral("10000"), QStringLiteral("Апарат"))));
    EXPECT_FALSE(editor.save(programme(QStringLiteral("3601010"), QStringLiteral("10000"), QStringLiteral("Апарат"))));
    // The record is still stored under 3501010, because the save before was refused. The update
    // must look for that old code and not for the new one.
    EXPECT_TRUE(editor.save(programme(QStringLiteral("3502020"), QStringLiteral("10000"), QStringLiteral("Апарат"))));
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("message: Зміни в дані про програму внесено!"),
                           QStringLiteral("error: Програму раніше вже внесено в довідник !"),
                           QStringLiteral("message: Зміни в дані про програму внесено!")}));
    const ReadBack file = readBack(pklvid());
    ASSERT_EQ(file.live.size(), 2u);
    // Still the first of two records: the change rewrote it in place and did not append another.
    EXPECT_EQ(file.live[0].at(QStringLiteral("KPK")).trimmed(), QByteArray("3502020"));
    EXPECT_EQ(file.live[0].at(QStringLiteral("NAMEK")).trimmed(), cp866(QStringLiteral("Апарат")));
    EXPECT_EQ(file.live[1].at(QStringLiteral("KPK")).trimmed(), QByteArray("3601010"));
    EXPECT_EQ(folder.dm().dxMemR_ZPP.fieldValue(u"Kpk").toLongLong(), 3502020);
}

TEST_F(ItemEditorTest, TextEditsStopAtTheTableFieldsWidth)
{
    ItemEditor editor(kfk, AddItem);
    const std::vector<ItemEdit> &edits = kfk.itemDialog.edits;
    // The limit is the smaller of the edit's own length and the width of the table field. For the
    // code the edit is the narrower; for the two names below it is the field.
    EXPECT_EQ(editor.maxLength(edits[0]), 7);   // the code edit's own
    EXPECT_EQ(editor.maxLength(edits[1]), 50);  // NAMEK
    EXPECT_EQ(editor.maxLength(edits[2]), 100); // NAMEP of this table, narrower than the edit
}

TEST_F(ItemEditorTest, EconomicCodeEditsStopAtTheirNarrowerFields)
{
    const DictionarySpec kekv = KekvDictionary(folder.dm());
    ItemEditor editor(kekv, AddItem);
    const std::vector<ItemEdit> &edits = kekv.itemDialog.edits;
    // Here, too, the limit follows this table's field, so a full name may have 125 characters
    // against 100 in the functions table.
    EXPECT_EQ(editor.maxLength(edits[2]), 125); // the full name, NA
    EXPECT_EQ(editor.maxLength(edits[3]), 30);  // PRIM
}

TEST_F(ItemEditorTest, BankAddedInTheDialogIsRefusedAgainAndAnOverlongCodeFailsShown)
{
    const DictionarySpec banks = BnkDictionary(folder.dm());
    ItemEditor editor(banks, AddItem);
    auto bank = [](const char *mfo) {
        return RowValues{{QStringLiteral("Mfo"), QString::fromLatin1(mfo)},
                         {QStringLiteral("Naz"), QStringLiteral("Банк і ґрунт")},
                         {QStringLiteral("Ncks"), QStringLiteral("0003")}};
    };
    EXPECT_TRUE(editor.save(bank("305299")));
    EXPECT_FALSE(editor.save(bank("305299")));
    // Taken after the successful add, so the comparison covers only the overlong code.
    const QByteArray before = testsupport::readFile(folder.ndiFile(QStringLiteral("BNK.dbf")));
    EXPECT_FALSE(editor.save(bank("1234567890")));
    EXPECT_EQ(testsupport::readFile(folder.ndiFile(QStringLiteral("BNK.dbf"))), before);
    // Two original banks and the one added; neither refused save may leave a row behind.
    EXPECT_EQ(folder.dm().dxMemR_ZPB.rowCount(), 3);
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0], QStringLiteral("message: Банк внесено в довідник!"));
    EXPECT_EQ(messages.shown[1], QStringLiteral("error: Банк раніше вже внесено в довідник !"));
    EXPECT_TRUE(messages.shown[2].startsWith(QStringLiteral("error: ")));

    const ReadBack file = readBack(folder.ndiFile(QStringLiteral("BNK.dbf")));
    ASSERT_EQ(file.live.size(), 3u);
    EXPECT_EQ(file.live[2].at(QStringLiteral("NAZ")).trimmed(), cp866(QStringLiteral("Банк i грунт")));
}

TEST_F(ItemEditorTest, ABankCodeOfOtherThanSixDigitsIsRefusedAndNothingWritten)
{
    const DictionarySpec banks = BnkDictionary(folder.dm());
    struct Case {
        const char *mfo;
        const char *shown; // the only message
    };
    // An empty code gets the message about a missing code, not the one about its length. The last
    // case differs from the first by one digit and is accepted, which shows that nothing else in
    // the typed values causes the refusals.
    const Case cases[] = {
        {"30529", "error: МФО має складатися з шести цифр !"},
        {"3052990", "error: МФО має складатися з шести цифр !"},
        {"", "error: Не вказано МФО !"},
        {"305299", "message: Банк внесено в довідник!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mfo);
        messages.shown.clear();
        // Taken anew for each case, as the accepted one changes the file.
        const QByteArray before = testsupport::readFile(folder.ndiFile(QStringLiteral("BNK.dbf")));
        ItemEditor editor(banks, AddItem);
        const bool saved = editor.save({{QStringLiteral("Mfo"), QString::fromLatin1(c.mfo)},
                                        {QStringLiteral("Naz"), QStringLiteral("Новий банк")},
                                        {QStringLiteral("Ncks"), QStringLiteral("0003")}});
        // The expected result follows from the message prefix, so a case needs no separate flag.
        const bool refused = QLatin1String(c.shown).startsWith(QLatin1String("error"));
        EXPECT_EQ(saved, !refused);
        EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.shown)});
        if (refused) {
            EXPECT_EQ(testsupport::readFile(folder.ndiFile(QStringLiteral("BNK.dbf"))), before);
        }
    }
    EXPECT_EQ(readBack(folder.ndiFile(QStringLiteral("BNK.dbf"))).live.size(), 3u);
}

TEST_F(ItemEditorTest, DeleteAsksFirstThenRemovesTheTableRowsAndTheCacheRow)
{
    DictionarySpec spec = KfkDictionary(folder.dm());
    // Deletion is set up on this local copy: the flag, the statement and the question. The test
    // thus covers the mechanism and does not depend on whether the dictionary itself offers it.
    spec.canDelete = true;
    spec.statements.remove = QStringLiteral(R"(DELETE FROM "Klvid.dbf" WHERE Kfk=:KFK)");
    spec.messages.deleteQuestion = QStringLiteral("Вилучити?");
    const QString klvid = folder.ndiFile(QStringLiteral("Klvid.dbf"));
    const QByteArray before = testsupport::readFile(klvid);
    // Used in order: the first remove() is declined and must change nothing, the second is
    // confirmed.
    messages.answers = {false, true};
    EXPECT_FALSE(ItemEditor::remove(spec));
    EXPECT_EQ(testsupport::readFile(klvid), before);
    EXPECT_EQ(folder.dm().dxMemR_ZPF.rowCount(), 1);
    // Takes no row argument: the row to delete, and with it the value of :KFK, comes from the
    // cache's current row.
    EXPECT_TRUE(ItemEditor::remove(spec));
    EXPECT_EQ(folder.dm().dxMemR_ZPF.rowCount(), 0);
    EXPECT_EQ(messages.shown,
              (QStringList{QStringLiteral("question: Вилучити?"), QStringLiteral("question: Вилучити?")}));
    const ReadBack file = readBack(klvid);
    EXPECT_EQ(file.live.size(), 0u);
    // Deleting only marks the record, so it leaves the live list but can still be read from the
    // file.
    EXPECT_EQ(file.deleted.size(), 1u);
}

// Valid apart from the name passed in, so a refusal can only come from that name.
RowValues function(const QString &name)
{
    return {{QStringLiteral("KFK"), QStringLiteral("11020")},
            {QStringLiteral("NAMEK"), name},
            {QStringLiteral("NAMEP"), QString()},
            {QStringLiteral("PRIM"), QString()}};
}

// The table file over a new inode, with the language byte of code page 1251.
void markCp1251(const QString &path)
{
    QByteArray bytes = testsupport::readFile(path);
    // Byte 29 of a DBF header names the code page of the table's texts.
    bytes[29] = char(dbf::kLanguageByte1251);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(QFile::remove(path));
    testsupport::writeFile(path, bytes);
}

TEST_F(ItemEditorTest, ATextTheTableCannotHoldIsRefusedNamingItsFieldAndNothingIsWritten)
{
    const QString bnkFile = folder.ndiFile(QStringLiteral("BNK.dbf"));
    // Gives this test tables in two code pages, so the message can be shown to name the page of
    // the table concerned.
    markCp1251(bnkFile);
    const DictionarySpec banks = BnkDictionary(folder.dm());
    const auto bank = [](const QString &name) {
        return RowValues{{QStringLiteral("Mfo"), QStringLiteral("305299")},
                         {QStringLiteral("Naz"), name},
                         {QStringLiteral("Ncks"), QStringLiteral("0003")}};
    };
    const QString klvid = folder.ndiFile(QStringLiteral("Klvid.dbf"));
    const QString shortName = QStringLiteral("error: Поле «Коротка назва»: ");
    struct Case {
        const char *what;
        // A reference, so the descriptions must outlive the array of cases.
        const DictionarySpec &spec;
        RowValues typed;
        QString shown;
    };
    // Characters with no visible form appear in the messages as their control pictures, such as ␉
    // for a tab. The NUL must not cut the text short. The emoji takes two UTF-16 units but must be
    // reported as the single character U+1F600. The last case fails on length instead: its message
    // names the table and the field NAMEK, not the dialog's label, and quotes just the first 60 of
    // 10 000 characters.
    const Case cases[] = {
        {"NUL", kfk, function(QStringLiteral("Ліс") + QChar(0)),
         shortName + QStringLiteral("керуючий символ (код 0) не можна зберегти. Значення: «Ліс␀»")},
        {"the end-of-file byte", kfk, function(QStringLiteral("Ліс\x1A")),
         shortName + QStringLiteral("керуючий символ (код 26) не можна зберегти. Значення: «Ліс␚»")},
        {"a tab", kfk, function(QStringLiteral("Ліс\tпарк")),
         shortName + QStringLiteral("символ табуляції не можна зберегти. Значення: «Ліс␉парк»")},
        {"a line break in a line", kfk, function(QStringLiteral("Ліс\nпарк")),
         shortName + QStringLiteral("перехід на новий рядок не можна зберегти. Значення: «Ліс␊парк»")},
        {"the euro sign into 866", kfk, function(QStringLiteral("Внески в €")),
         shortName
             + QStringLiteral("символ «€» (U+20AC), якого немає в кодовій сторінці 866, не можна зберегти. "
                              "Значення: «Внески в €»")},
        {"sharp s into 866", kfk, function(QStringLiteral("Straße")),
         shortName
             + QStringLiteral("символ «ß» (U+00DF), якого немає в кодовій сторінці 866, не можна зберегти. "
                              "Значення: «Straße»")},
        {"an emoji into 1251", banks, bank(QStringLiteral("Банк 😀")),
         QStringLiteral("error: Поле «Назва банку»: символ «😀» (U+1F600), якого немає в кодовій сторінці 1251, "
                        "не можна зберегти. Значення: «Банк 😀»")},
        {"10 000 characters", kfk, function(QString(10000, u'Л')),
         QStringLiteral("error: Таблиця %1, поле NAMEK: значення «%2…» довше за 50 символів")
             .arg(QDir::toNativeSeparators(klvid), QString(60, u'Л'))},
    };
    const QByteArray klvidBefore = testsupport::readFile(klvid);
    const QByteArray bnkBefore = testsupport::readFile(bnkFile);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        ItemEditor editor(c.spec, AddItem);
        EXPECT_FALSE(editor.save(c.typed));
        EXPECT_EQ(messages.shown, QStringList{c.shown});
        // Both tables are compared in each case, so a write to the wrong one would show as well.
        EXPECT_EQ(testsupport::readFile(klvid), klvidBefore);
        EXPECT_EQ(testsupport::readFile(bnkFile), bnkBefore);
        EXPECT_EQ(folder.dm().dxMemR_ZPF.rowCount(), 1);
        EXPECT_EQ(folder.dm().dxMemR_ZPB.rowCount(), 2);
    }
}

TEST_F(ItemEditorTest, AChangeKeepsATextTheRowAlreadyHeld)
{
    // A name stored by another program with a tab in it.
    dbf::DbfTable table(folder.ndiFile(QStringLiteral("Klvid.dbf")));
    dbf::RecordBuffer record = table.blankRecord();
    record.setText(0, QStringLiteral("20000"));
    record.setText(1, QStringLiteral("Оборона\tвійськова"));
    // Appending through DbfTable bypasses the editor's checks, the only way for this test to get a
    // tab into the table.
    table.append(record);
    data::MemTable &cache = folder.dm().dxMemR_ZPF;
    // The cache was filled before this record existed, so it must be loaded again to contain it.
    ASSERT_TRUE(common::RefreshMem(folder.dm().qrSelKFK, cache));
    ASSERT_GE(cache.find({QStringLiteral("Kfk")}, {20000}), 0);
    // ChangeItem edits the current row, so the record with the tab is selected before the editor
    // is created.
    cache.setCurrentRow(cache.find({QStringLiteral("Kfk")}, {20000}));

    ItemEditor editor(kfk, ChangeItem);
    RowValues typed = editor.initialTexts();
    // Only the full name changes. The short name goes back with its tab exactly as read, and must
    // not be refused, or the user could not edit such a row without first repairing an old text.
    typed.insert(QStringLiteral("NAMEP"), QStringLiteral("Оборона країни"));
    EXPECT_TRUE(editor.save(typed));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("message: Зміни в дані про програму внесено!")});
}

TEST_F(ItemEditorTest, ATableWhoseFieldWasRenamedIsNamedWithTheField)
{
    const QString klvid = folder.ndiFile(QStringLiteral("Klvid.dbf"));
    QByteArray bytes = testsupport::readFile(klvid);
    // The header comes before the records, so the first match is the field's name in its
    // descriptor.
    const qsizetype namek = bytes.indexOf("NAMEK");
    ASSERT_GT(namek, 0);
    // The new name also has five letters, so nothing in the header shifts and the table stays
    // readable; just the field the statements ask for is gone.
    bytes.replace(namek, 5, "NAZVA");
    ASSERT_TRUE(QFile::remove(klvid));
    testsupport::writeFile(klvid, bytes);

    ItemEditor editor(kfk, AddItem);
    EXPECT_FALSE(editor.save(function(QStringLiteral("Ліси"))));
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("error: У таблиці %1 немає поля NAMEK").arg(QDir::toNativeSeparators(klvid))});
    // Compared with the altered bytes, since those are what the file held when the save began.
    EXPECT_EQ(testsupport::readFile(klvid), bytes);
}

TEST_F(ItemEditorTest, CodeLeaveCheckWantsTheMinimumLength)
{
    const ItemEdit &code = kfk.itemDialog.edits[0];
    // Five characters but only four digits: the trailing blank does not count towards the minimum
    // of five.
    EXPECT_EQ(ItemEditor::leaveCheck(code, QStringLiteral("1234 ")),
              QStringLiteral("Не повністю заданий код функції!"));
    // An empty result means that the check passed.
    EXPECT_EQ(ItemEditor::leaveCheck(code, QStringLiteral("12345")), QString());
}

} // namespace
