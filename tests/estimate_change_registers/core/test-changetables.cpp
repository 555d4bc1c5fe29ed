/*
 * Runs the choice of a register kind against a temporary program folder and judges it by the files
 * found there afterwards. A ChangeFolder supplies the templates and the data module, a
 * ChangeRegister is built on it with one of two profiles, and chooseKind then makes the year
 * tables that are not there yet. The tests compare file names, whole file contents and the field
 * list of a change row. The last one writes through SQL, closes the connections and loads again
 * through a second data module, so that the text has to survive on disk.
 */
#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changetables.h"

#include "fixtures/dictionarylayouts.h"

#include "app/codepages.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/data/memtable.h"
#include "platform/dbf/dbftable.h"
#include "platform/dbf/fielddef.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "support/recordingmessages.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

// These names are taken away from the folder's listing by exact spelling, so an entry spelled in
// another case would be counted as a made table.
const QStringList kTemplates = {u"NDI"_qs,       u"ZDvd.Dbf"_qs,  u"Zdvdm.Dbf"_qs, u"Zdvdr.Dbf"_qs,
                                u"ZmChM.Dbf"_qs, u"ZmChR.Dbf"_qs, u"Zmin.Dbf"_qs,  u"Zzminf.Dbf"_qs};

// The files a first kind choice of the year adds to the templates.
QStringList madeBy(const ChangeProfile &profile, const char *vrosp, int kind)
{
    // A new folder for each call keeps the tables of one case from counting as made in the next.
    ChangeFolder folder;
    // Vrosp has to be set before the kind is chosen, because it decides whether a first choice of
    // kind 1 also makes Zmnvf_26.dbf or Zmnvg_26.dbf.
    folder.dm().settings.Vrosp = QString::fromUtf8(vrosp);
    ChangeRegister reg(folder.dm(), folder.gauge, profile);
    chooseKind(reg, kind);
    QStringList made = folder.files();
    for (const QString &name : kTemplates)
        made.removeAll(name);
    return made;
}

TEST(ChangeTables, AKindChoiceMakesExactlyTheTablesOfItsRegisterKindAndMode)
{
    testsupport::RecordingMessages messages;
    // The profile is held by reference, so a case relies on the profile functions returning
    // objects that outlive the table.
    struct Case {
        const ChangeProfile &profile;
        const char *vrosp;
        int kind;
        QStringList made;
    };
    // The letter before the year follows the kind: 1 gives v, 2 gives k, 3 gives p, as in
    // Zminv_26, Zmink_26 and Zminp_26. The extra table of "інд." belongs to kind 1 alone, which is
    // why the same mode is tried with kind 2 as well. The lists are compared with their order, so
    // each stands in the order of the folder's listing.
    const Case cases[] = {
        {ministryProfile(), "звед.", 1, {u"Dvdmv_26.dbf"_qs, u"Dvdrv_26.dbf"_qs, u"Zminv_26.dbf"_qs}},
        {ministryProfile(),
         "інд.",
         1,
         {u"Dvdmv_26.dbf"_qs, u"Dvdrv_26.dbf"_qs, u"Zminv_26.dbf"_qs, u"Zmnvf_26.dbf"_qs}},
        {ministryProfile(), "інд.", 2, {u"Dvdmk_26.dbf"_qs, u"Dvdrk_26.dbf"_qs, u"Zmink_26.dbf"_qs}},
        {ministryProfile(), "звед.", 3, {u"Dvdmp_26.dbf"_qs, u"Dvdrp_26.dbf"_qs, u"Zminp_26.dbf"_qs}},
        {mainUnitProfile(), "звед.", 1, {u"Zmglv_26.dbf"_qs}},
        {mainUnitProfile(), "інд.", 1, {u"Zmglv_26.dbf"_qs, u"Zmnvg_26.dbf"_qs}},
        {mainUnitProfile(), "інд.", 2, {u"Zmglk_26.dbf"_qs}},
        {mainUnitProfile(), "звед.", 3, {u"Zmglp_26.dbf"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(c.profile.windowName), QString::fromUtf8(c.vrosp))
                         .arg(c.kind)
                         .toStdString());
        EXPECT_EQ(madeBy(c.profile, c.vrosp, c.kind), c.made);
    }
}

// The change row, field by field: the template "Zmin.Dbf", its year tables
// and the exchange files.
TEST(ChangeTables, TheChangeRowHasItsFortyTwoFieldsInOrder)
{
    // Each entry is name, type, width and decimals. The vectors are compared element by element,
    // so a swapped pair fails just as a missing field does. The count is 16 here, then 5, 1, 6, 2
    // and 12, which makes 42.
    std::vector<dbf::FieldDef> expected = {
        {u"BUDGET"_qs, 'C', 10, 0}, {u"SRK"_qs, 'N', 1, 0},    {u"NR"_qs, 'N', 3, 0},      {u"NOM"_qs, 'C', 15, 0},
        {u"DAT"_qs, 'D', 8, 0},     {u"KVK"_qs, 'N', 3, 0},    {u"KPOL"_qs, 'N', 6, 0},    {u"UTRV"_qs, 'N', 2, 0},
        {u"VTRV"_qs, 'N', 2, 0},    {u"KPK"_qs, 'N', 7, 0},    {u"KFK"_qs, 'N', 6, 0},     {u"KEKV"_qs, 'N', 8, 0},
        {u"SK"_qs, 'N', 2, 0},      {u"SUTVG"_qs, 'N', 17, 2}, {u"SUTVSG"_qs, 'N', 17, 2}, {u"SUTVS"_qs, 'N', 17, 2},
    };
    for (const char *field : {"S100", "S101", "S102", "S103", "S104"})
        expected.push_back({QLatin1String(field), 'N', 15, 2});
    expected.push_back({u"SUTVD"_qs, 'N', 17, 2});
    for (const char *field : {"S200", "S201", "S202", "S203", "S204", "S205"})
        expected.push_back({QLatin1String(field), 'N', 15, 2});
    expected.push_back({u"SUTVI"_qs, 'N', 17, 2});
    expected.push_back({u"SUTVR"_qs, 'N', 17, 2});
    // The month number is not padded: the names run from SUTV1 to SUTV12.
    for (int month = 1; month <= 12; ++month)
        expected.push_back({QStringLiteral("SUTV%1").arg(month), 'N', 15, 2});
    EXPECT_EQ(common::ChangeRowFieldList().fields, expected);
}

TEST(ChangeTables, ANewTableIsItsTemplatesCopyLanguageByteAndAll)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    chooseKind(reg, 1);
    // Whole files are compared, so the date and the language byte in the header have to match the
    // template too, not only the fields.
    EXPECT_EQ(testsupport::readFile(folder.file(u"Zminv_26.dbf"_qs)),
              testsupport::readFile(folder.file(u"Zmin.Dbf"_qs)));
    EXPECT_EQ(testsupport::readFile(folder.file(u"Dvdrv_26.dbf"_qs)),
              testsupport::readFile(folder.file(u"Zdvdr.Dbf"_qs)));
}

TEST(ChangeTables, AnExistingTableInAnyCaseStaysByteForByte)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    // Both tables get names in a case other than the register's own Zminv_26.dbf and Dvdrv_26.dbf,
    // and hold a row that an overwrite with the template would lose.
    folder.addChanges(u"ZMINV_26.DBF"_qs, {changeRow({{u"NOM"_qs, u"Д-1"_qs}, {u"KVK"_qs, u"350"_qs}})});
    folder.addAnnualNotices(u"dvdrv_26.dbf"_qs, {annualNotice({{u"NMIN"_qs, u"Д-1"_qs}})});
    // The snapshot is taken before the register exists, so a change made by its construction would
    // show as well.
    const auto before = testsupport::filesUnder(folder.path());
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    chooseKind(reg, 1);
    const auto after = testsupport::filesUnder(folder.path());
    for (const char *name : {"ZMINV_26.DBF", "dvdrv_26.dbf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(after.at(QLatin1String(name)), before.at(QLatin1String(name)));
    }
    // Where the file system tells cases apart, a second table could appear beside the existing
    // one, so its absence is checked under the register's spelling.
    EXPECT_EQ(after.count(u"Zminv_26.dbf"_qs), 0u);
    EXPECT_EQ(after.count(u"Dvdrv_26.dbf"_qs), 0u);
    // The one table that was missing is made, which proves that the choice did run and did not
    // simply stop at the existing files.
    EXPECT_EQ(after.count(u"Dvdmv_26.dbf"_qs), 1u);
}

TEST(ChangeTables, ATemplateInAnotherCaseIsFoundAndAMissingOneMakesNothing)
{
    testsupport::RecordingMessages messages;
    ChangeFolder folder;
    ASSERT_TRUE(QFile::rename(folder.file(u"Zmin.Dbf"_qs), folder.file(u"ZMIN.DBF"_qs)));
    ChangeRegister reg(folder.dm(), folder.gauge, mainUnitProfile());
    chooseKind(reg, 1);
    EXPECT_TRUE(QFile::exists(folder.file(u"Zmglv_26.dbf"_qs)));

    // Kind 1 already has its table, so the next step takes kind 2, whose Zmglk_26.dbf still has to
    // be copied from the template that is now gone.
    QFile::remove(folder.file(u"ZMIN.DBF"_qs));
    const QStringList before = folder.files();
    try {
        chooseKind(reg, 2);
        FAIL() << "a missing template is refused";
    } catch (const qz::Error &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u"Zmin.Dbf"_qs, Qt::CaseInsensitive)) << error.what();
    }
    // The refusal leaves no partly made table behind.
    EXPECT_EQ(folder.files(), before);
    // The register keeps the newly chosen kind although its table could not be made; the choice is
    // not rolled back to 1.
    EXPECT_EQ(reg.kind(), 2);
}

TEST(ChangeTables, ACyrillicNumberInANewTableReadsBackAfterTheStartUpsCodePageStep)
{
    testsupport::RecordingMessages messages;
    // The letters і and ґ exist in Windows-1251 but not in code page 866, so a table written or
    // read with the wrong one cannot return this number unchanged. Its 9 characters fit the 15 of
    // NOM.
    const QString number = u"Зм-Ї/5 ґі"_qs;
    ChangeFolder folder;
    {
        ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
        chooseKind(reg, 1);
        sql::Query insert(&folder.dm().ADOConnection2);
        insert.setSql(u"INSERT INTO \"Zminv_26.dbf\" (NOM, KVK, SK) VALUES (:paNom, 350, 10)"_qs);
        insert.setParameter(u"paNom", number);
        insert.execute();
    }
    // Both connections are closed before the second data module opens the same folder, so what it
    // loads comes from the files.
    folder.dm().ADOConnection1.close();
    folder.dm().ADOConnection2.close();

    common::Tdm restarted(folder.dm().folders);
    restarted.settings.OnYear = u"2026"_qs;
    // The code page step runs before ADOConnection2 is opened, in the order the test's name gives
    // for a start of the program.
    app::FixCodePages(restarted, nullptr);
    restarted.ADOConnection2.open();
    ChangeRegister reg(restarted, folder.gauge, ministryProfile());
    loadChanges(reg, kAllCertificates);
    EXPECT_EQ(fieldValues(restarted.dxMemZminv_gg, u"NOM"_qs), QStringList{number});
}

} // namespace
