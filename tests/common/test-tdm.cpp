/*
 * Exercises the data module against DBF files written to a temporary folder. A test writes its
 * tables, builds a Tdm on the folder, opens the connections it needs, then runs queries or loads
 * memory tables and compares the result. TdmTest holds the folder, the table builder and the
 * recorded messages; CurrentBudgetTest adds a ready module whose budgets cache is loaded.
 * ReloadBudgetKpk and ApplyCurrentBudget work from the current row of that cache, so RefreshMem,
 * and setCurrentRow where a certain budget is meant, come before them.
 */
#include "common/tdm.h"

#include "common/currentbudget.h"
#include "common/dataaccess.h"
#include "common/formbuttonicons.h"

#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"
#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/connection_p.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace common;

using fixtures::FolderBuilder;
using fixtures::Row;
using testsupport::RecordingMessages;
using testsupport::TempFolder;

namespace {

// Reads one column in row order, so comparing the result checks order as well as content. A value
// that is not a number comes out as 0, as toLongLong gives it, and an empty table gives an empty
// vector.
std::vector<qint64> integers(const data::MemTable &table, const char *field)
{
    std::vector<qint64> values;
    for (int row = 0; row < table.rowCount(); ++row)
        values.push_back(table.value(row, QString::fromLatin1(field)).toLongLong());
    return values;
}

class TdmTest : public ::testing::Test {
protected:
    ProgramFolders folders() const { return {temp.path(), temp.file(QStringLiteral("NDI"))}; }

    void addTable(const char *name, const dbf::FieldList &layout, const std::vector<Row> &rows)
    {
        builder.addTable(QStringLiteral("NDI/") + QLatin1String(name), layout, rows, dbf::kLanguageByte866);
    }

    // Opens both connections of the data module on the folder as it is now.
    std::unique_ptr<Tdm> openTdm()
    {
        auto dm = std::make_unique<Tdm>(folders());
        dm->ADOConnection1.open();
        dm->ADOConnection2.open();
        return dm;
    }

    // Has to stay above builder, whose initializer takes temp.path(): members are initialised in
    // the order of their declaration.
    TempFolder temp;
    FolderBuilder builder{temp.path()};
    RecordingMessages messages;
};

} // namespace

TEST_F(TdmTest, EveryStatementOfTheDataModuleRunsOnTheDemoFolder)
{
    fixtures::buildDemoFolder(temp.path());
    const auto dm = openTdm();
    QStringList failures;
    int statements = 0;
    for (sql::Connection *connection : {&dm->ADOConnection1, &dm->ADOConnection2}) {
        for (sql::Query *query : connection->queries()) {
            ++statements;
            // Errors are caught per statement, so one run lists the failing queries by name
            // instead of ending at the first.
            try {
                // Writers are only compiled: the demo folder stays as it is.
                if (query->sql().trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
                    query->open();
                    query->close();
                } else {
                    sql::ConnectionInternals::prepare(*connection, query->sql());
                }
            } catch (const qz::Error &e) {
                failures << query->name() + QStringLiteral(": ") + e.message();
            }
        }
    }
    // Without the count the test would also pass on connections that hold no queries, as the loop
    // would then collect no failures. The number has to follow when a query is added or removed.
    EXPECT_EQ(statements, 36);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TdmTest, EconomicSubsetsFollowTheProvidersPrecedence)
{
    std::vector<Row> codes;
    // Codes divisible by 100 (2200), by 10 but not by 100 (2110, 2270) and by neither (2111, 2281)
    // stand beside the exceptions. The expenditure rows, for instance, drop 2200 yet take 2800 and
    // 9000.
    for (const char *kekv :
         {"2110", "2111", "2200", "2270", "2281", "2800", "3210", "4000", "4110", "4112", "4210", "9000"})
        codes.push_back({QLatin1String(kekv), QStringLiteral("Назва")});
    addTable("KLstt.dbf", fixtures::KlsttFieldList(), codes);
    const auto dm = openTdm();

    struct Case {
        const char *name;
        // A pointer to member lets the table name a query without a module; the loop joins the two
        // with (*dm).*c.query.
        sql::Query Tdm::*query;
        std::vector<qint64> kekv;
    };
    const Case cases[] = {
        {"expenditure rows admit 2800 and 9000 though divisible by 100",
         &Tdm::qrSelKekvA,
         {2111, 2281, 2800, 3210, 9000}},
        {"credits granted", &Tdm::qrSelKekvCr, {4000, 4110, 4112, 4210}},
        {"credit repayment", &Tdm::qrSelKekvCrP, {4000}},
        {"plan rows", &Tdm::qrSelKekvSh, {2110, 2270, 2281}},
        {"plan-of-use rows keep the credit codes",
         &Tdm::qrSelKekvAPv,
         {2111, 2281, 2800, 3210, 4110, 4112, 4210, 9000}},
        {"plan-of-use plan rows", &Tdm::qrSelKekvShPv, {2110, 2270}},
        {"plan-of-use other rows", &Tdm::qrSelKEKVpv, {2281, 3210, 4112}},
        {"the full list", &Tdm::qrSelKEKV, {2110, 2111, 2200, 2270, 2281, 2800, 3210, 4000, 4110, 4112, 4210, 9000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sql::Query &query = (*dm).*c.query;
        query.open();
        std::vector<qint64> found;
        for (query.first(); !query.isEof(); query.next())
            found.push_back(query.value(u"Kekv").toLongLong());
        query.close();
        EXPECT_EQ(found, c.kekv);
    }
}

TEST_F(TdmTest, ReloadBudgetKpkTakesTheCodesOfTheWholeDepartmentalCode)
{
    // Out of order on purpose: the list comes sorted by code.
    std::vector<Row> programmes;
    // The department is what remains of a code without its last four digits: 211020 belongs to 21,
    // 2101020 to 210, 2191010 to 219 and 1010 to 0. Matched as text, the prefix 21 would also take
    // 2101010 and 2191010, which the first case has to leave out.
    for (const char *kpk : {"2101020", "211020", "2191010", "211010", "3501010", "2101010", "1010"})
        programmes.push_back({QLatin1String(kpk), QStringLiteral("0"), QStringLiteral("Програма")});
    addTable("Pklvid.dbf", fixtures::PklvidFieldList(), programmes);
    addTable("Budget.dbf", fixtures::BudgetFieldList(),
             {{QStringLiteral("9900000000"), QStringLiteral("Державний бюджет"), QStringLiteral("21")},
              {QStringLiteral("9900000000"), QStringLiteral("Державний бюджет"), QStringLiteral("210")},
              {QStringLiteral("9900000000"), QStringLiteral("Державний бюджет"), QStringLiteral("0")},
              {QStringLiteral("9900000000"), QStringLiteral("Державний бюджет"), QStringLiteral("999")}});
    const auto dm = openTdm();
    ASSERT_TRUE(RefreshMem(dm->qrSelBudg, dm->dxMemR_ZPBudg));

    struct Case {
        const char *name;
        // Index into dxMemR_ZPBudg, which follows the order of the Budget.dbf rows above: 0 is
        // department 21, 1 is 210, 2 is 0 and 3 is 999. Moving a row there means renumbering the
        // cases.
        int budgetRow;
        std::vector<qint64> kpk;
    };
    // The cases share one module and run in this order. The last starts with 1010 still in the
    // list, so its empty result shows that a successful reload clears the old codes.
    const Case cases[] = {
        {"department 21 leaves out departments 210 to 219", 0, {211010, 211020}},
        {"department 210", 1, {2101010, 2101020}},
        {"department 0 takes the codes below 10 000", 2, {1010}},
        {"a department without codes gives an empty list", 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm->dxMemR_ZPBudg.setCurrentRow(c.budgetRow);
        dm->ReloadBudgetKpk();
        EXPECT_EQ(integers(dm->dxMemR_ZPP, "KPK"), c.kpk);
        // The column keeps its place after each reload, the one that finds no codes included.
        EXPECT_EQ(dm->dxMemR_ZPP.fieldIndex(u"NAMEP"), 3);
    }
    // A department without codes is a valid answer, not a failure, so it must not raise a message.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Loads the list once from a good file, spoils the file, then reloads. The second reload must
// report the failure and leave the earlier codes in place, unlike a department without codes,
// which empties the list.
TEST_F(TdmTest, ReloadBudgetKpkThatCannotReadItsFileSaysSoAndKeepsTheList)
{
    addTable("Budget.dbf", fixtures::BudgetFieldList(),
             {{QStringLiteral("9900000000"), QStringLiteral("Державний бюджет"), QStringLiteral("350")}});
    const QString pklvid = temp.file(QStringLiteral("NDI/Pklvid.dbf"));
    struct Case {
        const char *name;
        // Takes the module because one of the cases has to reopen a connection as well as touch
        // the file.
        std::function<void(Tdm &)> spoil;
    };
    const Case cases[] = {
        {"missing",
         [&](Tdm &dm) {
             QFile::remove(pklvid);
             // Reopened once the file is gone, so the next reload meets a connection opened on a
             // folder without it. The other case swaps the file under a connection that stays
             // open.
             dm.ADOConnection1.close();
             dm.ADOConnection1.open();
         }},
        {"not a table",
         [&](Tdm &) {
             QFile::remove(pklvid);
             testsupport::writeFile(pklvid, QByteArray("not a table"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a good file, whatever the one before left behind. The result is
        // ignored because there may be nothing to remove, as on the first pass.
        QFile::remove(pklvid);
        addTable("Pklvid.dbf", fixtures::PklvidFieldList(), {{QStringLiteral("3501010"), QStringLiteral("0")}});
        const auto dm = openTdm();
        ASSERT_TRUE(RefreshMem(dm->qrSelBudg, dm->dxMemR_ZPBudg));
        dm->ReloadBudgetKpk();
        // Stops the test if the first load failed; the check below that the codes were kept would
        // otherwise have nothing to keep. 3501010 is listed because department 350 is the only
        // budget.
        ASSERT_EQ(integers(dm->dxMemR_ZPP, "KPK"), std::vector<qint64>{3501010});

        c.spoil(*dm);
        // The recorder belongs to the fixture and outlives each module, so it is emptied to leave
        // just the message of the second reload.
        messages.shown.clear();
        dm->ReloadBudgetKpk();
        // Both cases expect the same words: a file that is there but is no table is also reported
        // as not found.
        EXPECT_EQ(messages.shown,
                  QStringList{QStringLiteral(
                      "message: Файл Pklvid.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI")});
        EXPECT_EQ(integers(dm->dxMemR_ZPP, "KPK"), std::vector<qint64>{3501010});
    }
}

TEST_F(TdmTest, WorkingTablesHoldAmountsAsMoneyAndNumberTheirRows)
{
    // No connection is opened: the fields of the working tables exist as soon as the module is
    // constructed.
    Tdm dm(folders());
    struct Case {
        const char *name;
        // Refers to a table inside dm, which therefore has to be declared before the cases and
        // outlive them.
        const data::MemTable &table;
        bool numbered; // its grid shows "№ з/п" from RecId
    };
    const Case cases[] = {
        {"payment instructions", dm.dxMemR_ZP, false},
        {"financial obligations", dm.dxMemR_ZF, false},
        {"legal obligations", dm.dxMemR_ZU, false},
        {"distribution rows", dm.dxMemR_DR, true},
        {"order rows", dm.dxMemR_OR, true},
        {"estimate rows", dm.dxMemZvdb_gg, true},
        {"schedule rows", dm.dxMemRvdb_gg, true},
        {"change rows", dm.dxMemZminv_gg, true},
        {"annual notices", dm.dxMemDvdrv_gg, true},
        {"monthly notices", dm.dxMemDvdmv_gg, true},
        {"plan-of-use rows", dm.dxMemPvdb_gg, true},
        {"plan-of-use changes", dm.dxMemZmPv_gg, true},
        {"received notices", dm.dxMemNDov, false},
        {"other receipts", dm.dxMemR_DF, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the loop below, which would pass without checking anything on a table that has no
        // fields.
        ASSERT_GT(c.table.fieldCount(), 1);
        // RecId is either the very first field or absent, in which case fieldIndex gives -1.
        EXPECT_EQ(c.table.fieldIndex(u"RecId"), c.numbered ? 0 : -1);
        for (int i = 0; i < c.table.fieldCount(); ++i)
            EXPECT_NE(c.table.field(i).kind, data::MemFieldKind::Float) << c.table.field(i).name.toStdString();
    }
    // Amounts that were float and BCD fields.
    EXPECT_EQ(dm.dxMemRvdb_gg.field(dm.dxMemRvdb_gg.fieldIndex(u"SUTVG")).kind, data::MemFieldKind::Money);
    EXPECT_EQ(dm.dxMemR_ZF.field(dm.dxMemR_ZF.fieldIndex(u"SO")).kind, data::MemFieldKind::Money);
    // The notice number is as wide as in the change tables.
    EXPECT_EQ(dm.dxMemNDov.field(dm.dxMemNDov.fieldIndex(u"NOM")).width, 15);
}

TEST_F(TdmTest, TemporaryQueriesSeeTheDatasetsUnderTheirAliases)
{
    const dbf::FieldList list{{{"KPK", 'N', 7, 0}, {"NAME", 'C', 20, 0}}, 101};
    // Both tables go into the program folder itself, so the builder is called directly; addTable
    // would put them under NDI.
    builder.addTable(QStringLiteral("Src.dbf"), list,
                     {{QStringLiteral("3501010"), QStringLiteral("Перша")},
                      {QStringLiteral("3501020"), QStringLiteral("Друга")}},
                     dbf::kLanguageByte866);
    builder.addTable(QStringLiteral("Dst.dbf"), list, {}, dbf::kLanguageByte866);
    Tdm dm(folders());
    dm.datasetConnection.open();

    struct Case {
        // The name by which the SQL of a temporary query refers to the open dataset in place of a
        // file name.
        const char *alias;
        sql::DbfDataset &dataset;
    };
    const Case cases[] = {{"tbSrc", dm.tblTmpSource},
                          {"tbNdi", dm.tblTmpNDI},
                          {"tbKs", dm.tblZvDB},
                          {"tbFp", dm.tblFPO},
                          {"tbKEKV", dm.tblKEKV}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alias);
        // All five datasets are opened on the same file, so the same row is expected under each
        // alias. They stay open after their pass, and the INSERT below relies on that for tbSrc.
        c.dataset.setTableName(temp.file(QStringLiteral("Src.dbf")));
        c.dataset.open();
        dm.qryTemp.setSql(QStringLiteral("SELECT Name FROM %1 WHERE Kpk = 3501020").arg(QLatin1String(c.alias)));
        dm.qryTemp.open();
        // Two rows are stored and the condition picks the second, so a count of 1 shows that it
        // was applied. The assertion also keeps the next line from reading a missing row.
        ASSERT_EQ(dm.qryTemp.rowCount(), 1);
        EXPECT_EQ(dm.qryTemp.value(u"Name").toString(), QStringLiteral("Друга"));
        dm.qryTemp.close();
    }

    dm.tblTmpDest.setTableName(temp.file(QStringLiteral("Dst.dbf")));
    dm.tblTmpDest.open();
    dm.qryTemp1.setSql(QStringLiteral("INSERT INTO tbDst (Kpk, Name) SELECT Kpk, Name FROM tbSrc"));
    EXPECT_EQ(dm.qryTemp1.execute(), 2);
    // The destination was opened while empty and is not reopened, so it has to show the two
    // inserted rows by itself.
    EXPECT_EQ(dm.tblTmpDest.recordCount(), 2);
}

TEST_F(TdmTest, ButtonPicturesAreDrawnOnATransparentGroundTheSameEachTime)
{
    Tdm dm(folders());
    ASSERT_GE(dm.ilFormButtons.size(), 20);
    // Walks the enumeration by number, which needs its values to run from 0 to Help without gaps.
    // A picture added after Help would not be visited.
    for (int place = 0; place <= int(FormPicture::Help); ++place) {
        const auto picture = FormPicture(place);
        SCOPED_TRACE(place);
        for (const int size : {16, 24}) {
            SCOPED_TRACE(size);
            const QImage image = formPicture(dm.ilFormButtons, picture).pixmap(size, size).toImage();
            ASSERT_FALSE(image.isNull());
            // Counts the pixels that are not fully transparent, so a picture that came out blank
            // fails.
            int painted = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            EXPECT_GT(painted, 10);
            // No picture reaches the corners: they show the ground.
            const int last = size - 1;
            for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
            // Asks for the picture a second time and compares the whole image, so drawing may not
            // depend on what was drawn before.
            EXPECT_EQ(formPicture(dm.ilFormButtons, picture).pixmap(size, size).toImage(), image);
        }
    }
}

namespace {

// Two budgets, the classifiers of both kinds and a settings file with other
// lines around BUDG.
class CurrentBudgetTest : public TdmTest {
protected:
    void SetUp() override
    {
        addTable("Budget.dbf", fixtures::BudgetFieldList(),
                 {{QStringLiteral("9900000000"), QStringLiteral("Державний бюджет України"), QStringLiteral("350"),
                   QStringLiteral("350021"), QStringLiteral("0"), QStringLiteral("Мінфін"), QStringLiteral("ДБ")},
                  {QStringLiteral("2600000000"), QStringLiteral("Бюджет м. Києва"), QStringLiteral("6"),
                   QStringLiteral("60011"), QStringLiteral("0"), QStringLiteral("Департамент"),
                   QStringLiteral("ПКВМБ")}});
        // 60010 belongs to department 6, that of the local budget. If choosing that budget
        // reloaded the programme codes, the list would become 60010 alone, and the test below
        // would notice.
        addTable("Pklvid.dbf", fixtures::PklvidFieldList(),
                 {{QStringLiteral("3501010"), QStringLiteral("0")},
                  {QStringLiteral("3501020"), QStringLiteral("0")},
                  {QStringLiteral("60010"), QStringLiteral("0")}});
        addTable("Kvk_mb.dbf", fixtures::KvkMbFieldList(), {{QStringLiteral("6"), QStringLiteral("Освіта")}});
        addTable("TPklvkmb.dbf", fixtures::TpklvkmbFieldList(), {{QStringLiteral("1010"), QStringLiteral("910")}});
        builder.addFile(QStringLiteral("VE2Vuv.ini"), iniBytes(QStringLiteral("BUDG=стара-назва")));
        // Opened after all the files are written; the budgets cache is then read through the open
        // connections.
        dm = openTdm();
        ASSERT_TRUE(RefreshMem(dm->qrSelBudg, dm->dxMemR_ZPBudg));
    }

    // Builds the complete settings file, so tests can compare it byte for byte. Only the BUDG line
    // varies; the quoted name, the blank line and the second section show whether a save disturbs
    // anything else.
    static QByteArray iniBytes(const QString &budgLine)
    {
        return qz::encode(qz::CodePage::Cp1251,
                          QStringLiteral("[DBConnection]\r\nNameR=ДУ \"Центр\"\r\n") + budgLine
                              + QStringLiteral("\r\nSumK=коп.\r\n\r\n[TasksBefore]\r\nPackingDBs=0\r\n"));
    }

    // Held by pointer because the module is made in SetUp, after the tables. As a member of the
    // derived class it is destroyed before the temporary folder of the base.
    std::unique_ptr<Tdm> dm;
};

} // namespace

TEST_F(CurrentBudgetTest, ApplyCurrentBudgetTakesTheRowOfEitherKind)
{
    struct Case {
        const char *name;
        int row;
        // Joins code, department, kind mark and name with hyphens, as in 2600000000-6-ПКВМБ-Бюджет
        // м. Києва. The label further down is the same without the kind mark.
        const char *budg;
        // The kind is МБ for the local row although its stored mark, kept in BudgetVidB, is ПКВМБ.
        // For the state budget both are ДБ.
        const char *kind;
        const char *vidB;
        const char *ownKpol;
        const char *label;
        std::vector<qint64> programmes; // dxMemR_ZPP afterwards
        bool localClassifiersOpen;
    };
    // The order matters, as the module is shared: the local case expects the programme codes
    // loaded by the state case, and the state case expects local classifiers that nothing has
    // opened yet.
    const Case cases[] = {
        {"state budget reloads the programme codes",
         0,
         "9900000000-350-ДБ-Державний бюджет України",
         "ДБ",
         "ДБ",
         "350021",
         "9900000000-350-Державний бюджет України",
         {3501010, 3501020},
         false},
        {"local budget opens its classifiers and keeps the programme codes",
         1,
         "2600000000-6-ПКВМБ-Бюджет м. Києва",
         "МБ",
         "ПКВМБ",
         "60011",
         "2600000000-6-Бюджет м. Києва",
         {3501010, 3501020},
         true},
    };
    const QString ini = temp.file(QStringLiteral("VE2Vuv.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the old BUDG line back, since the previous pass ended by saving its own budget.
        testsupport::writeFile(ini, iniBytes(QStringLiteral("BUDG=стара-назва")));
        dm->dxMemR_ZPBudg.setCurrentRow(c.row);

        // With false the choice reaches the settings in memory, while the file must stay byte for
        // byte as it was.
        ApplyCurrentBudget(*dm, false);
        EXPECT_EQ(dm->settings.BUDG, QString::fromUtf8(c.budg));
        EXPECT_EQ(dm->settings.BudgetKind, QString::fromUtf8(c.kind));
        EXPECT_EQ(dm->settings.BudgetVidB, QString::fromUtf8(c.vidB));
        EXPECT_EQ(dm->OwnKpol, QString::fromUtf8(c.ownKpol));
        EXPECT_EQ(CurrentBudgetLabel(*dm), QString::fromUtf8(c.label));
        EXPECT_EQ(integers(dm->dxMemR_ZPP, "KPK"), c.programmes);
        EXPECT_EQ(dm->qrSelKVK_MB.isOpen(), c.localClassifiersOpen);
        EXPECT_EQ(dm->qrSelTPklvkmb.isOpen(), c.localClassifiersOpen);
        EXPECT_EQ(testsupport::firstDifference(testsupport::readFile(ini),
                                               iniBytes(QStringLiteral("BUDG=стара-назва"))),
                  "");

        // With true the BUDG line is replaced and the rest of the file must come through
        // unchanged.
        ApplyCurrentBudget(*dm, true);
        EXPECT_EQ(testsupport::firstDifference(testsupport::readFile(ini),
                                               iniBytes(QStringLiteral("BUDG=") + QString::fromUtf8(c.budg))),
                  "");
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CurrentBudgetTest, ApplyCurrentBudgetNamesTheClassifierItCannotRead)
{
    ASSERT_TRUE(QFile::remove(temp.file(QStringLiteral("NDI/TPklvkmb.dbf"))));
    // Row 1 is the local budget, the one that opens the two local classifiers.
    dm->dxMemR_ZPBudg.setCurrentRow(1);
    ApplyCurrentBudget(*dm, false);
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral(
                  "message: Файл TPklvkmb.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI")});
    // One unreadable classifier does not undo the other: the first stays open while the message
    // names the second.
    EXPECT_TRUE(dm->qrSelKVK_MB.isOpen());
    EXPECT_FALSE(dm->qrSelTPklvkmb.isOpen());
}

TEST_F(CurrentBudgetTest, AnEmptyBudgetsCacheAsksToFillTheDictionary)
{
    // With no rows there is no budget to describe, so the label turns into a prompt and choosing
    // from the settings reports false.
    dm->dxMemR_ZPBudg.clear();
    EXPECT_EQ(CurrentBudgetLabel(*dm), QStringLiteral("Заповніть довідник бюджетів"));
    EXPECT_FALSE(ChooseBudgetFromSettings(*dm));
}
