#include "app/structureupgrade.h"

#include "app/codepages.h"
#include "app/startup.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/demofolder.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/replacementfile.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/filelock.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/heldlock.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"
#include "tablelockwait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

using namespace app;
using common::Tdm;
using testsupport::HeldByAnotherProgram;
using testsupport::RecordingGauge;
using testsupport::RecordingMessages;
using testsupport::TempFolder;
using testsupport::u8;

namespace {

// One value of a record: text as RecordBuffer::setText takes it, or bytes
// written as they are.
struct Value {
    const char *field;
    QString text;
    bool raw = false;
};
using Record = std::vector<Value>;

// A layout with some fields redefined (width 0: left out) and others added.
std::vector<dbf::FieldDef> changed(const dbf::FieldList &layout, const std::vector<dbf::FieldDef> &changes)
{
    std::vector<dbf::FieldDef> fields = layout.fields;
    for (const dbf::FieldDef &change : changes) {
        auto it =
            std::find_if(fields.begin(), fields.end(), [&](const dbf::FieldDef &f) { return f.name == change.name; });
        if (it == fields.end())
            fields.push_back(change);
        else if (change.width == 0)
            fields.erase(it);
        else
            *it = change;
    }
    return fields;
}

// Writes a table; records whose index is in `deleted` are marked deleted.
void writeTable(const QString &path, const std::vector<dbf::FieldDef> &fields, unsigned char languageByte,
                const std::vector<Record> &records, const std::vector<int> &deleted = {})
{
    dbf::DbfTable::create(path, fields, {languageByte, dbf::HeaderYear::Since1900});
    dbf::DbfTable table(path);
    for (const Record &values : records) {
        dbf::RecordBuffer record = table.blankRecord();
        for (const Value &v : values) {
            const int field = record.fieldIndex(QString::fromLatin1(v.field));
            if (v.raw)
                record.setRaw(field, v.text.toLatin1());
            else
                record.setText(field, v.text);
        }
        const int index = table.append(record);
        if (std::find(deleted.begin(), deleted.end(), index) != deleted.end())
            table.setDeleted(index, true);
    }
}

std::vector<dbf::FieldDef> definitionsOf(const dbf::DbfTable &table)
{
    return {table.header().fields.begin(), table.header().fields.end()};
}

QString text(const dbf::DbfTable &table, int record, const char *field)
{
    return table.readRecord(record).text(table.fieldIndex(QString::fromLatin1(field)));
}

QByteArray rawOf(const dbf::DbfTable &table, int record, const char *field)
{
    return table.readRecord(record).view().raw(table.fieldIndex(QString::fromLatin1(field))).toByteArray();
}

// A purpose of `length` letters without blanks, none repeated within 23.
QString purpose(int length)
{
    const QString letters = u8("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧ");
    QString text;
    for (int i = 0; i < length; ++i)
        text += letters[i % letters.size()];
    return text;
}

// An upgrade as the program's start-up hook makes it: true when rebuilt.
bool upgradeAsTheProgram(const StructureUpgrade &upgrade)
{
    return upgrade.codePage ? UpgradeDbfStructureCp(upgrade.path, upgrade.fieldList, upgrade.codePage)
                            : UpgradeDbfStructure(upgrade.path, upgrade.fieldList);
}

// The start-up's hooks as the program wires them.
app::StartupOptions withTheProgramsHooks(common::GaugeService *gauge)
{
    app::StartupOptions options;
    options.gauge = gauge;
    options.loading.fixCodePages = [gauge](Tdm &dm) { FixCodePages(dm, gauge); };
    options.loading.upgradeStructure = [](Tdm &, const StructureUpgrade &upgrade) {
        upgradeAsTheProgram(upgrade);
        return true;
    };
    return options;
}

const std::vector<dbf::FieldDef> kOldQz = changed(common::QzFieldList(), {{"NAZ", 'C', 160, 0}, {"NAZ1", 'C', 0, 0}});

} // namespace

TEST(UpgradeDbfStructure, AnOldPaymentTableGetsCharacters141To160OfItsPurposeInNaz1)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("QZ.DBF"));
    const QString longPurpose = purpose(157);
    writeTable(path, kOldQz, dbf::kLanguageByte866,
               {{{"ND", QStringLiteral("1")},
                 {"S", QStringLiteral("12.5")},
                 {"DA", QStringLiteral("20250314")},
                 {"NAZ", longPurpose}},
                {{"ND", QStringLiteral("2")}, {"NAZ", u8("Видалений")}},
                {{"ND", QStringLiteral("3")}, {"NAZ", u8("Аванс")}}},
               {1});
    const QByteArray before = testsupport::readFile(path);
    const dbf::DbfTable old(path);

    EXPECT_TRUE(UpgradeDbfStructureCp(path, common::QzFieldList(), 101));

    const dbf::DbfTable table(path);
    EXPECT_EQ(definitionsOf(table), common::QzFieldList().fields);
    EXPECT_EQ(table.header().languageByte, dbf::kLanguageByte866);
    ASSERT_EQ(table.recordCount(), 2);
    EXPECT_EQ(text(table, 0, "NAZ"), longPurpose.left(140));
    EXPECT_EQ(text(table, 0, "NAZ1"), longPurpose.mid(140));
    for (const char *field : {"ND", "S", "DA", "KOKPOR", "UNAM_B"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(rawOf(table, 0, field), rawOf(old, 0, field));
    }
    EXPECT_EQ(text(table, 1, "ND"), QStringLiteral("3"));
    EXPECT_EQ(text(table, 1, "NAZ"), u8("Аванс"));
    EXPECT_TRUE(table.readRecord(1).isBlank(table.fieldIndex(u"NAZ1")));

    EXPECT_EQ(testsupport::readFile(temp.file(QStringLiteral("bak/QZ.DBF"))), before);
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("QZ.qz"))));
    EXPECT_FALSE(UpgradeDbfStructureCp(path, common::QzFieldList(), 101));
}

TEST(UpgradeDbfStructure, ABakFolderOnAnotherFileSystemGetsACopy)
{
    TempFolder temp; // on /dev/shm
    QTemporaryDir elsewhere(QDir::tempPath() + QStringLiteral("/qz-bak-XXXXXX"));
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), temp.file(QStringLiteral("bak"))));
    const QString path = temp.file(QStringLiteral("QZ.DBF"));
    writeTable(path, kOldQz, dbf::kLanguageByte866, {{{"NAZ", purpose(150)}}});
    const QByteArray before = testsupport::readFile(path);

    EXPECT_TRUE(UpgradeDbfStructureCp(path, common::QzFieldList(), 101));

    EXPECT_EQ(testsupport::readFile(elsewhere.filePath(QStringLiteral("QZ.DBF"))), before);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("QZ.DBF")});
}

TEST(UpgradeDbfStructure, AnOrderTableLosesItsExtraFieldAndKeepsItsWholePurpose)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("Order.dbf"));
    const QString longPurpose = purpose(160);
    writeTable(path, changed(common::OrderFieldList(), {{"EXTRA", 'C', 5, 0}}), dbf::kLanguageByte866,
               {{{"NRGL", QStringLiteral("17")}, {"EXTRA", QStringLiteral("x")}, {"NAZ", longPurpose}}});
    const QByteArray before = testsupport::readFile(path);

    EXPECT_TRUE(UpgradeDbfStructureCp(path, common::OrderFieldList(), 101));

    const dbf::DbfTable table(path);
    EXPECT_EQ(definitionsOf(table), common::OrderFieldList().fields);
    EXPECT_EQ(text(table, 0, "NAZ"), longPurpose);
    EXPECT_EQ(text(table, 0, "NRGL"), QStringLiteral("17"));
    EXPECT_EQ(testsupport::readFile(temp.file(QStringLiteral("bak/Order.dbf"))), before);
}

TEST(UpgradeDbfStructure, ATableInItsLayoutIsLeftByteForByteWhateverTheOrderAndCaseOfItsNames)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("qz.dbf"));
    std::vector<dbf::FieldDef> reversed = common::QzFieldList().fields;
    std::reverse(reversed.begin(), reversed.end());
    writeTable(path, reversed, dbf::kLanguageByte866, {{{"ND", QStringLiteral("5")}, {"NAZ", u8("Аванс")}}});
    QByteArray bytes = testsupport::readFile(path);
    for (int at = 32; bytes[at] != '\x0D'; at += 32) {
        for (int i = at; i < at + 11; ++i)
            bytes[i] = char(QChar::fromLatin1(bytes[i]).toLower().toLatin1());
    }
    testsupport::writeFile(path, bytes);

    EXPECT_FALSE(UpgradeDbfStructureCp(path, common::QzFieldList(), 101));

    EXPECT_EQ(testsupport::readFile(path), bytes);
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("bak"))));
}

TEST(UpgradeDbfStructure, ValuesChangeFieldOnlyWhenNothingIsLost)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("FINZB.DBF"));
    // NOTE was text, S wider, KVK text; NP holds no number but keeps its definition.
    writeTable(path,
               changed(common::FinzbFieldList(),
                       {{"NOTE", 'C', 150, 0}, {"S", 'N', 17, 2}, {"KVK", 'C', 5, 0}, {"EXTRA", 'N', 3, 0}}),
               dbf::kLanguageByte866,
               {{{"NOTE", QStringLiteral("20250102")},
                 {"S", QStringLiteral("1234567890.12")},
                 {"KVK", QStringLiteral("350")},
                 {"NP", QStringLiteral("*********"), true},
                 {"POLUT", u8("ТОВ Надра")}},
                {{"S", QStringLiteral("-0.5")}}});

    EXPECT_TRUE(UpgradeDbfStructureCp(path, common::FinzbFieldList(), 101));

    const dbf::DbfTable table(path);
    const dbf::RecordBuffer first = table.readRecord(0);
    EXPECT_EQ(first.date(table.fieldIndex(u"NOTE")), QDate(2025, 1, 2));
    EXPECT_EQ(rawOf(table, 0, "S"), QByteArray("  1234567890.12"));
    EXPECT_EQ(rawOf(table, 0, "KVK"), QByteArray("350"));
    EXPECT_EQ(rawOf(table, 0, "NP"), QByteArray("*********"));
    EXPECT_EQ(text(table, 0, "POLUT"), u8("ТОВ Надра"));
    EXPECT_TRUE(table.readRecord(1).isBlank(table.fieldIndex(u"NOTE")));
    EXPECT_EQ(rawOf(table, 1, "S"), QByteArray("          -0.50"));
}

TEST(UpgradeDbfStructure, TextComesIntoTheCodePageOfTheLayout)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("fpo.dbf"));
    writeTable(path, changed(common::FpoFieldList(), {{"IPS", 'N', 0, 0}}), dbf::kLanguageByte866,
               {{{"NPO", u8("Управа культури")}, {"KPOL", QStringLiteral("350021")}}});

    EXPECT_TRUE(UpgradeDbfStructure(path, common::FpoFieldList()));

    const dbf::DbfTable table(path);
    EXPECT_EQ(table.header().languageByte, dbf::kLanguageByte1251);
    EXPECT_EQ(rawOf(table, 0, "NPO").trimmed(), qz::encode(qz::CodePage::Cp1251, u8("Управа культури")));
    EXPECT_EQ(rawOf(table, 0, "KPOL"), QByteArray("350021"));
}

TEST(UpgradeDbfStructure, AValueThatWouldNotComeThroughLeavesTheTableAsItWas)
{
    const struct {
        const char *name;
        const char *file;
        dbf::FieldList layout;
        std::vector<dbf::FieldDef> fields;
        unsigned char languageByte;
        std::vector<Record> records;
        QString expected; // what the error says after the file's path
    } cases[] = {
        {"a sum too wide for N15.2",
         "URZB.DBF",
         common::UrzbFieldList(),
         changed(common::UrzbFieldList(), {{"S", 'N', 17, 2}}),
         dbf::kLanguageByte866,
         {{{"S", QStringLiteral("99.99")}}, {{"S", QStringLiteral("1234567890123.45")}}},
         u8(", запис №2, поле S: значення «1234567890123.45» не вміщується без втрат у поле N15.2")},
        {"a third decimal",
         "URZB.DBF",
         common::UrzbFieldList(),
         changed(common::UrzbFieldList(), {{"SO", 'N', 15, 3}}),
         dbf::kLanguageByte866,
         {{{"SO", QStringLiteral("1.234")}}},
         u8(", запис №1, поле SO: значення «1.234» не вміщується без втрат у поле N15.2")},
        {"an old NAZ1 in the way of characters 141-160",
         "QZ.DBF",
         common::QzFieldList(),
         changed(common::QzFieldList(), {{"NAZ", 'C', 160, 0}}),
         dbf::kLanguageByte866,
         {{{"NAZ", purpose(150)}, {"NAZ1", u8("Аванс")}}},
         u8(", запис №1, поле NAZ1: значення «Аванс» не дає місця символам 141-160 поля NAZ")},
        {"a purpose past character 160",
         "QZ.DBF",
         common::QzFieldList(),
         changed(common::QzFieldList(), {{"NAZ", 'C', 200, 0}}),
         dbf::kLanguageByte866,
         {{{"NAZ", purpose(161)}}},
         u8(", запис №1, поле NAZ: значення «%1…» не вміщується без втрат у поле C140").arg(purpose(60))},
        {"a sign code page 866 lacks",
         "QZ.DBF",
         common::QzFieldList(),
         changed(common::QzFieldList(), {{"EXTRA", 'C', 1, 0}}),
         dbf::kLanguageByte1251,
         {{{"POLUT", u8("Євро €")}}},
         u8(", запис №1, поле POLUT: значення «Євро €» має символи, яких немає в кодовій сторінці нової таблиці")},
        {"a text that is no date",
         "FINZB.DBF",
         common::FinzbFieldList(),
         changed(common::FinzbFieldList(), {{"NOTE", 'C', 150, 0}}),
         dbf::kLanguageByte866,
         {{{"NOTE", u8("наступного року")}}},
         u8(", запис №1, поле NOTE: значення «наступного року» не вміщується без втрат у поле D8")},
        {"a changed number field that holds no number",
         "URZB.DBF",
         common::UrzbFieldList(),
         changed(common::UrzbFieldList(), {{"NP", 'N', 10, 0}}),
         dbf::kLanguageByte866,
         {{{"NP", QStringLiteral("**********"), true}}},
         u8(", запис №1, поле NP: значення «**********» не вміщується без втрат у поле N9")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const QString path = temp.file(QLatin1String(c.file));
        writeTable(path, c.fields, c.languageByte, c.records);
        const QByteArray before = testsupport::readFile(path);
        try {
            UpgradeDbfStructureCp(path, c.layout, 101);
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &e) {
            EXPECT_EQ(e.message().toStdString(),
                      (u8("Таблиця ") + QDir::toNativeSeparators(path) + c.expected).toStdString());
        }
        EXPECT_EQ(testsupport::readFile(path), before);
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QLatin1String(c.file)});
    }
}

namespace {

// Throws after the step it is set to.
int g_failingStep = 0;
void failAfter(int step)
{
    if (step == g_failingStep)
        throw qz::Error(QStringLiteral("Збій після кроку %1").arg(step));
}

} // namespace

TEST(UpgradeDbfStructure, AFailureAtAnyStepLeavesTheOriginalReadableAndUnchanged)
{
    const struct {
        const char *name;
        std::function<void(const QString &folder)> prepare; // before the upgrade
        int failingStep;
        const char *expected; // in the error's message
    } cases[] = {
        {"another program holds the table", nullptr, 0, "зайнятий іншою програмою"},
        {"a folder where the new table goes",
         [](const QString &folder) { QDir(folder).mkdir(QStringLiteral("QZ.qz")); }, 0, "QZ.qz"},
        {"the new table written", nullptr, 1, "Збій після кроку 1"},
        {"a file where bak goes",
         [](const QString &folder) { testsupport::writeFile(folder + QStringLiteral("/BAK"), "x"); }, 0, "BAK"},
        {"the old file copied into bak", nullptr, 2, "Збій після кроку 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const QString path = temp.file(QStringLiteral("QZ.DBF"));
        writeTable(path, kOldQz, dbf::kLanguageByte866,
                   {{{"ND", QStringLiteral("1")}, {"NAZ", purpose(150)}}, {{"ND", QStringLiteral("2")}}});
        const QByteArray before = testsupport::readFile(path);
        if (c.prepare)
            c.prepare(temp.path());
        g_failingStep = c.failingStep;
        testhooks::afterUpgradeStep = c.failingStep ? failAfter : nullptr;
        const ShortTableLockWait quick;
        std::optional<HeldByAnotherProgram> holder;
        if (!c.prepare && !c.failingStep)
            holder.emplace(path);
        try {
            UpgradeDbfStructureCp(path, common::QzFieldList(), 101);
            ADD_FAILURE() << "no error";
        } catch (const qz::Error &e) {
            EXPECT_TRUE(e.message().contains(u8(c.expected))) << e.what();
        }
        holder.reset();
        testhooks::afterUpgradeStep = nullptr;

        EXPECT_EQ(testsupport::readFile(path), before);
        EXPECT_EQ(dbf::DbfTable(path).recordCount(), 2);
        EXPECT_FALSE(QFileInfo(temp.file(QStringLiteral("QZ.qz"))).isFile());
    }
}

namespace {

constexpr int kUpgradeFinished = 105;
const bool kExitCodeNamed = [] {
    testsupport::nameExitCode(kUpgradeFinished, "finished its upgrade without stopping at the step");
    return true;
}();

// The step of a rebuild a child is killed at; 0: before the new table gets
// its name.
int g_killStep = 0;
void killAtUpgradeStep(int step)
{
    if (step == g_killStep)
        testsupport::countDownToKill();
}
void killBeforeTheNewTableIsNamed(const QString &target)
{
    if (target.endsWith(QStringLiteral(".qz")))
        testsupport::countDownToKill();
}

} // namespace

TEST(UpgradeDbfStructure, KilledAtAnyStepAndRunAgainItFinishesAndLeavesNothingBehind)
{
    const struct {
        const char *name;
        int step;
    } cases[] = {
        {"killed before the new table gets its name", 0},
        {"killed after the new table is written", 1},
        {"killed after the old file is kept in bak", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const QString path = temp.file(QStringLiteral("QZ.DBF"));
        writeTable(path, kOldQz, dbf::kLanguageByte866,
                   {{{"ND", QStringLiteral("1")}, {"NAZ", purpose(150)}}, {{"ND", QStringLiteral("2")}}});
        const QByteArray before = testsupport::readFile(path);

        testsupport::Child upgrade("killed upgrade", [&] {
            testsupport::armKill(1);
            g_killStep = c.step;
            if (c.step == 0)
                qz::testhooks::beforeReplacing = killBeforeTheNewTableIsNamed;
            else
                testhooks::afterUpgradeStep = killAtUpgradeStep;
            UpgradeDbfStructureCp(path, common::QzFieldList(), 101);
            return kUpgradeFinished;
        });
        ASSERT_TRUE(testsupport::killedBySigkill(upgrade.wait()));
        EXPECT_EQ(testsupport::readFile(path), before);

        EXPECT_TRUE(UpgradeDbfStructureCp(path, common::QzFieldList(), 101));
        EXPECT_EQ(testsupport::namesUnder(temp.path()),
                  (QStringList{QStringLiteral("QZ.DBF"), QStringLiteral("bak"), QStringLiteral("bak/QZ.DBF")}));
        EXPECT_EQ(testsupport::readFile(temp.file(QStringLiteral("bak/QZ.DBF"))), before);
        EXPECT_EQ(testsupport::readBack(temp.file(QStringLiteral("bak/QZ.DBF"))).live.size(), 2u);
        const testsupport::ReadBack upgraded = testsupport::readBack(path);
        ASSERT_EQ(upgraded.live.size(), 2u);
        EXPECT_EQ(upgraded.live[0].at(QStringLiteral("ND")).trimmed(), QByteArray("1"));
        EXPECT_EQ(upgraded.live[0].at(QStringLiteral("NAZ1")).trimmed().size(), 10);
    }
}

TEST(UpgradeAtStartup, TheDemoFolderStartsWithNoMessageAndNoFileChanged)
{
    TempFolder temp;
    fixtures::buildDemoFolder(temp.path());
    const auto before = testsupport::filesUnder(temp.path());
    RecordingMessages messages;
    RecordingGauge gauge;

    Tdm dm(programFoldersOf(temp.path()));
    RunStartup(dm, withTheProgramsHooks(&gauge));

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gauge.calls,
              (QStringList{u8("ShowGauge: Завантаження довідників програми ..."), QStringLiteral("HideGauge")}));
    EXPECT_TRUE(before == testsupport::filesUnder(temp.path()));
}

TEST(UpgradeAtStartup, OldTablesAreRebuiltAndOneThatCannotBeIsNamedWithItsRecordAndField)
{
    TempFolder temp;
    writeTable(temp.file(QStringLiteral("QZ.DBF")), kOldQz, dbf::kLanguageByte866, {{{"NAZ", purpose(160)}}});
    const QString urzb = temp.file(QStringLiteral("URZB.DBF"));
    writeTable(urzb, changed(common::UrzbFieldList(), {{"S", 'N', 17, 2}}), dbf::kLanguageByte866,
               {{{"S", QStringLiteral("10.00")}}, {{"S", QStringLiteral("1234567890123.45")}}});
    const QByteArray urzbBefore = testsupport::readFile(urzb);
    fixtures::buildDemoFolder(temp.path());
    RecordingMessages messages;

    Tdm dm(programFoldersOf(temp.path()));
    RunStartup(dm, withTheProgramsHooks(nullptr));

    EXPECT_EQ(messages.shown,
              QStringList{u8("message: помилка оновлення структури файлу URZB.DBF\rТаблиця %1, запис №2, поле S: "
                             "значення «1234567890123.45» не вміщується без втрат у поле N15.2")
                              .arg(QDir::toNativeSeparators(urzb))});
    EXPECT_EQ(testsupport::readFile(urzb), urzbBefore);
    const dbf::DbfTable qz(temp.file(QStringLiteral("QZ.DBF")));
    EXPECT_EQ(text(qz, 0, "NAZ1"), purpose(160).mid(140));
    EXPECT_TRUE(QFileInfo::exists(temp.file(QStringLiteral("bak/QZ.DBF"))));
}

namespace {

constexpr int kShowedABox = 106;
const bool kBoxCodeNamed = [] {
    testsupport::nameExitCode(kShowedABox, "showed a box at start (listed on stderr)");
    return true;
}();

} // namespace

TEST(UpgradeAtStartup, ProgramsStartedTogetherShowNoBoxAndUpgradeATableOnce)
{
    constexpr int kPrograms = 4;
    constexpr int kRounds = 3;
    for (const bool oldQz : {false, true}) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(testing::Message()
                         << (oldQz ? "QZ.DBF to upgrade" : "nothing to upgrade") << ", round " << round);
            TempFolder temp;
            const QString qz = temp.file(QStringLiteral("QZ.DBF"));
            if (oldQz) {
                writeTable(qz, kOldQz, dbf::kLanguageByte866,
                           {{{"ND", QStringLiteral("1")}, {"NAZ", purpose(150)}}, {{"ND", QStringLiteral("2")}}});
            }
            fixtures::buildDemoFolder(temp.path());
            const auto before = testsupport::filesUnder(temp.path());

            testsupport::Pipe gate;     // closed by the test: every program starts at that moment
            testsupport::Pipe upgrades; // a 1 for each table a program rebuilt
            std::vector<std::unique_ptr<testsupport::Child>> programs;
            for (int i = 0; i < kPrograms; ++i) {
                programs.push_back(std::make_unique<testsupport::Child>("program", [&] {
                    gate.closeWrite();
                    upgrades.closeRead();
                    gate.receive();
                    RecordingMessages messages;
                    StartupOptions options = withTheProgramsHooks(nullptr);
                    options.loading.upgradeStructure = [&](Tdm &, const StructureUpgrade &upgrade) {
                        if (upgradeAsTheProgram(upgrade))
                            upgrades.send(1);
                        return true;
                    };
                    Tdm dm(programFoldersOf(temp.path()));
                    RunStartup(dm, options);
                    for (const QString &box : messages.shown)
                        std::fprintf(stderr, "%s\n", box.toUtf8().constData());
                    return messages.shown.isEmpty() ? 0 : kShowedABox;
                }));
            }
            upgrades.closeWrite();
            gate.closeWrite();
            const std::vector<int> rebuilt = upgrades.receiveAll();
            for (const auto &program : programs)
                EXPECT_TRUE(testsupport::exitedNormally(program->wait()));

            if (!oldQz) {
                EXPECT_TRUE(rebuilt.empty());
                EXPECT_TRUE(before == testsupport::filesUnder(temp.path()));
                continue;
            }
            EXPECT_EQ(rebuilt.size(), 1u);
            const dbf::DbfTable table(qz);
            EXPECT_EQ(definitionsOf(table), common::QzFieldList().fields);
            EXPECT_EQ(table.recordCount(), 2);
            EXPECT_EQ(text(table, 0, "NAZ1"), purpose(150).mid(140));
            EXPECT_EQ(testsupport::readBack(temp.file(QStringLiteral("bak/QZ.DBF"))).live.size(), 2u);
        }
    }
}
