/*
 * Forms the certificate of changes to an individual estimate from small change tables and checks
 * the lines written to ZmnriTmp.Dbf. The tests put rows of one certificate into a temporary
 * folder, run the forming with a scripted pick in place of the list, and compare what the recorded
 * previews saw or what the table holds afterwards. The folder class supplies the templates and
 * dictionaries that the forming needs. Further tests cover two processes at once, missing sources,
 * both registers, a cancel, several programmes and the stage named on a failure.
 */
#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/certificatepasses.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/certificateforming.h"

#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "support/childprocess.h"
#include "support/dbfreadback.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

using RowValues = std::map<QString, QString>;

// The identity every row of the certificate "Д-7" of unit 350021 carries.
RowValues certificateRow(const char *sk, const char *kekv, const RowValues &amounts)
{
    RowValues values = {{u"BUDGET"_qs, u"9900000000"_qs},
                        {u"SRK"_qs, u"2"_qs},
                        {u"NR"_qs, u"5"_qs},
                        {u"NOM"_qs, u"Д-7"_qs},
                        {u"DAT"_qs, u"20260301"_qs},
                        {u"KVK"_qs, u"350"_qs},
                        {u"KPOL"_qs, u"350021"_qs},
                        {u"UTRV"_qs, u"26"_qs},
                        {u"VTRV"_qs, u"1"_qs},
                        {u"KPK"_qs, u"3501010"_qs},
                        {u"KFK"_qs, u"490"_qs},
                        {u"SK"_qs, QString::fromUtf8(sk)},
                        {u"KEKV"_qs, QString::fromUtf8(kekv)}};
    // The amounts are written over the identity, so a test can also change the identity through
    // them: KVK 0 makes a removed row, another KPK a second programme and another NOM a different
    // certificate.
    for (const auto &[field, value] : amounts)
        values[field] = value;
    return values;
}

fixtures::Row change(const char *sk, const char *kekv, const RowValues &amounts)
{
    return changeRow(certificateRow(sk, kekv, amounts));
}

// Income and financing rows share one table and are told apart by their codes: here KFD is filled
// and KFB is 0. SK and KEKV are the same for both, so that the rows belong to one pass.
fixtures::Row income(const char *kfd, const char *amount)
{
    return otherReceipt(certificateRow(
        "10", "2210",
        {{u"KFD"_qs, QString::fromUtf8(kfd)}, {u"KFB"_qs, u"0"_qs}, {u"SUTVF"_qs, QString::fromUtf8(amount)}}));
}

// The mirror of income(): KFB is filled and KFD is 0, which brings the row under the financing
// heading instead of the income one.
fixtures::Row financing(const char *kfb, const char *amount)
{
    return otherReceipt(certificateRow(
        "10", "2210",
        {{u"KFD"_qs, u"0"_qs}, {u"KFB"_qs, QString::fromUtf8(kfb)}, {u"SUTVF"_qs, QString::fromUtf8(amount)}}));
}

// A change folder in individual mode with the certificate's templates, the
// dictionaries the forming refreshes and the pick list's network.
class CertificateFolder : public ChangeFolder {
public:
    CertificateFolder()
    {
        // Selects individual mode. The test of group mode overwrites this value after
        // construction.
        dm().settings.Vrosp = u"інд."_qs;
        // These tables are empty and serve as layouts. Taking one away makes the forming fail at a
        // numbered stage: Zzminri.Dbf at 14 and ZKekv.Dbf at 55 or 56.
        const std::pair<const char *, dbf::FieldList> templates[] = {
            {"Zzminri.Dbf", fixtures::ChangeCertificateFieldList()},
            {"Zzminri1.Dbf", fixtures::ChangeCertificateSumFieldList()},
            {"Zzminr.Dbf", fixtures::ChangeRegisterFieldList()},
            {"NDI/ZKekv.Dbf", fixtures::EconomicGroupFieldList()},
            {"Fpo.dbf", common::FpoFieldList()},
        };
        for (const auto &[name, layout] : templates)
            builder().addTable(QString::fromLatin1(name), layout, {}, dbf::kLanguageByte866);
        // Clears any KLstt already in the folder, so that the names come from the rows below
        // alone. Codes left out on purpose, such as 2112 and 4122, show that a line without a name
        // gets an empty caption.
        QFile::remove(file(u"NDI/KLstt.dbf"_qs));
        builder().addTable(u"NDI/KLstt.dbf"_qs, fixtures::KlsttFieldList(),
                           {{u"2000"_qs, u""_qs, u"Поточні видатки"_qs},
                            {u"2111"_qs, u""_qs, u"Заробітна плата"_qs},
                            {u"3120"_qs, u""_qs, u"Капітальне будівництво"_qs},
                            {u"4121"_qs, u""_qs, u"Повернення кредитів"_qs},
                            {u"4112"_qs, u""_qs, u"Надання кредитів"_qs}},
                           dbf::kLanguageByte866);
        // Names two income codes. 22010000 has no entry, and its line is expected with an empty
        // caption.
        builder().addTable(u"NDI/Kldoh.dbf"_qs, fixtures::KldohFieldList(),
                           {{u"25010000"_qs, u""_qs, u""_qs, u"Плата за послуги"_qs},
                            {u"11010000"_qs, u""_qs, u""_qs, u"Податок на доходи"_qs}},
                           dbf::kLanguageByte866);
        // Names 602100 alone, so the line for 208400 has to appear without a caption.
        builder().addTable(u"NDI/Klfin.dbf"_qs, fixtures::KlfinFieldList(),
                           {{u"602100"_qs, u""_qs, u"На початок періоду"_qs}}, dbf::kLanguageByte866);
    }
};

// The previews and the basis dialog as the forming calls them, with the
// certificate's lines as the certificate's preview found them.
struct RecordingPrints {
    // What was called, in order, with one entry of `certificates` for each certificate preview.
    // Both lists keep growing if the same object serves several runs.
    QStringList calls;
    std::vector<QStringList> certificates;

    ChangeRegisterWindows windows()
    {
        // The callbacks hold `this`, so the RecordingPrints object must live at least as long as
        // the windows made from it.
        ChangeRegisterWindows windows;
        windows.ShowR_iPlanPidstava = [this](ChangeRegister &reg, QWidget *) {
            // An empty basis text leaves "basis " with its trailing space, which is the form the
            // tests expect.
            calls << u"basis "_qs + reg.dm().BasisText;
        };
        windows.ShowR_ikoshtZmPr2 = [this](ChangeRegister &reg, qint64 kpk, qint64 kfk, int mode, QWidget *) {
            calls << u"certificate %1 %2 mode %3"_qs.arg(kpk).arg(kfk).arg(mode);
            // The lines are read during the call because the table is formed again for the next
            // programme; read after the run, it would show the last one alone.
            certificates.push_back(lines(reg.dm()));
        };
        windows.ShowR_ikoshtZMzsfPr2 = [this](ChangeRegister &, QWidget *) { calls << u"summary"_qs; };
        return windows;
    }

    // "KEKVR|NKEKVR|SUTVGR|SUTVSGR|SUTVTGR" of each line in table order.
    static QStringList lines(common::Tdm &dm, bool captions = true)
    {
        sql::Query query(&dm.ADOConnection2);
        // Sorting by rowid gives the order in which the lines were written, and that order is part
        // of the form under test.
        query.setSql(u"SELECT KEKVR, NKEKVR, SUTVGR, SUTVSGR, SUTVTGR FROM \"ZmnriTmp.Dbf\" ORDER BY rowid"_qs);
        query.open();
        QStringList result;
        for (query.first(); !query.isEof(); query.next()) {
            QStringList line = {query.value(0).toString()};
            // Leaving the captions out lets a test compare codes and amounts without repeating the
            // converted texts.
            if (captions)
                line << query.value(1).toString();
            // Going through Money gives every amount two decimals, so 1220.5 is compared as
            // 1220.50 and 0 as 0.00.
            for (int column = 2; column < 5; ++column)
                line << data::Money::fromDouble(query.value(column).toDouble()).toString();
            result << line.join(u'|');
        }
        return result;
    }
};

// The list confirmed on the certificate `nom`, or closed without a choice.
CertificatePicker pick(bool confirm = true, const QString &nom = u"Д-7"_qs)
{
    return [confirm, nom](common::Tdm &dm, data::MemTable &list) {
        // With `confirm` false the loop ends before its first row. A number that is not in the
        // list has the same result: an empty return value with PickConfirmed untouched.
        for (list.first(); confirm && !list.isEof(); list.next()) {
            if (list.fieldValue(u"Nom").toString() == nom) {
                dm.PickConfirmed = 1;
                return list.fieldValue(u"Nom").toString();
            }
        }
        return QString();
    };
}

QString oem(const char *text)
{
    // Expected captions take the same conversion as the form's own, since the letters it replaces
    // do not read back as they were typed.
    return common::ToOemLetters(QString::fromUtf8(text));
}

// A pass with fees and own revenues, two income lines and one financing
// line, repayment rows, codes reaching every level of the grouping and each
// of its exceptions, credit rows and a removed row.
void addFullCertificate(CertificateFolder &folder)
{
    // The general amounts are 1000 + 200 + 5 + 15.50 + 1 = 1221.50 and the special ones 300 + 70 +
    // 30 = 400. The last row has KVK 0, so its 999 must not show up in a total. 3122 stands before
    // 3120 in the table but after it in the form.
    folder.addChanges(u"Zminv_26.dbf"_qs,
                      {change("10", "2111", {{u"SUTVG"_qs, u"1000"_qs}}),
                       change("10", "2112", {{u"SUTVG"_qs, u"200"_qs}}),
                       change("10", "2210",
                              {{u"SUTVSG"_qs, u"300"_qs},
                               {u"SUTVS"_qs, u"150"_qs},
                               {u"S100"_qs, u"150"_qs},
                               {u"S101"_qs, u"100"_qs},
                               {u"S102"_qs, u"50"_qs},
                               {u"SUTVD"_qs, u"60"_qs},
                               {u"S200"_qs, u"60"_qs},
                               {u"S201"_qs, u"40"_qs},
                               {u"S204"_qs, u"20"_qs},
                               {u"SUTVI"_qs, u"25"_qs}}),
                       change("10", "2800", {{u"SUTVG"_qs, u"5"_qs}}), change("10", "3122", {{u"SUTVSG"_qs, u"70"_qs}}),
                       change("10", "3120", {{u"SUTVSG"_qs, u"30"_qs}}),
                       change("10", "2710", {{u"SUTVG"_qs, u"15.50"_qs}}),
                       change("10", "5000", {{u"SUTVG"_qs, u"1"_qs}}),
                       change("10", "2111", {{u"SUTVG"_qs, u"999"_qs}, {u"KVK"_qs, u"0"_qs}})});
    folder.addChanges(u"Zmink_26.dbf"_qs,
                      {change("20", "4112", {{u"SUTVG"_qs, u"80"_qs}}),
                       change("20", "4111", {{u"SUTVG"_qs, u"20"_qs}})});
    folder.addChanges(u"Zminp_26.dbf"_qs,
                      {change("21", "4122", {{u"SUTVG"_qs, u"40"_qs}}),
                       change("21", "4121", {{u"SUTVSG"_qs, u"10"_qs}})});
    folder.addOtherReceipts(u"Zmnvf_26.dbf"_qs,
                            {income("22010000", "8"), income("11010000", "12"), financing("208400", "5"),
                             financing("602400", "0")});
}

// Two programs forming the certificate at once: each previews, from its own
// work tables, the lines the step forms alone.
TEST(EstimateChangeCertificate, TwoProgramsFormingAtOnceEachFormWhatTheStepFormsAlone)
{
    testsupport::RecordingMessages messages;
    CertificateFolder folder;
    addFullCertificate(folder);
    // A single run in this process gives the lines that both programs must reproduce. The register
    // is closed off in its own block, so it is gone before the programs start.
    RecordingPrints alone;
    {
        ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
        ASSERT_TRUE(acFormKoshtZmI2(reg, alone.windows(), nullptr, pick()));
    }
    ASSERT_EQ(alone.certificates.size(), 1U);
    const QStringList expected = alone.certificates.front();
    // Guards the comparison: two empty or nearly empty certificates would also be equal.
    ASSERT_GT(expected.size(), 20);

    // The programs are separate processes and cannot fill a list of this one, so each hands back
    // its lines in a file named by round and program.
    testsupport::TempFolder results;
    // Whether the two runs overlap at a critical point depends on timing, so the race is repeated
    // with fresh processes.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Holds the programs back until both exist. Without it the first could be finished before
        // the second had started, and nothing would run side by side.
        testsupport::Pipe gate;
        std::vector<std::unique_ptr<testsupport::Child>> programs;
        for (int program = 0; program < 2; ++program) {
            const QString result = results.file(u"%1-%2.txt"_qs.arg(round).arg(program));
            // `result` is captured by copy because it belongs to one turn of the loop; the folder
            // and the gate outlive the programs and are held by reference.
            programs.push_back(std::make_unique<testsupport::Child>("certificate", [&folder, &gate, result] {
                if (!gate.receive())
                    return testsupport::kChildPipeFailed;
                // Each program opens a data module of its own on the shared folder, which is what
                // gives it separate work tables.
                const std::unique_ptr<common::Tdm> module = folder.openModule();
                testsupport::RecordingGauge gauge;
                ChangeRegister reg(*module, gauge, ministryProfile());
                RecordingPrints prints;
                // A failed forming, or a number of previews other than one, becomes exit code 1,
                // so the parent sees it without a result file to read.
                if (!acFormKoshtZmI2(reg, prints.windows(), nullptr, pick()) || prints.certificates.size() != 1)
                    return 1;
                testsupport::writeFile(result, prints.certificates.front().join(u'\n').toUtf8());
                return 0;
            }));
        }
        // One message for each program, sent after both have been created, as each receive() takes
        // one.
        for (std::size_t i = 0; i < programs.size(); ++i)
            ASSERT_TRUE(gate.send(0));
        for (int program = 0; program < 2; ++program) {
            // The wait comes before the file is read; until the program has ended, its result may
            // be missing or incomplete.
            EXPECT_TRUE(testsupport::exitedNormally(programs[std::size_t(program)]->wait()));
            const QByteArray formed = testsupport::readFile(results.file(u"%1-%2.txt"_qs.arg(round).arg(program)));
            EXPECT_EQ(QString::fromUtf8(formed).split(u'\n'), expected) << "program " << program;
        }
    }
}

TEST(EstimateChangeCertificate, OnePassWritesTheLinesOfTheFormInOrder)
{
    testsupport::RecordingMessages messages;
    CertificateFolder folder;
    addFullCertificate(folder);
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    RecordingPrints prints;

    ASSERT_TRUE(acFormKoshtZmI2(reg, prints.windows(), nullptr, pick()));

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    // The basis dialog comes before the preview, and the summary follows once the certificate has
    // been shown.
    EXPECT_EQ(prints.calls, QStringList({u"basis "_qs, u"certificate 3501010 490 mode 1"_qs, u"summary"_qs}));
    EXPECT_EQ(folder.dm().EditMode, 1);
    EXPECT_TRUE(folder.dm().BasisText.isEmpty());
    // Assignments of the live rows and credits: 1321.50 and 400.
    const QStringList expected = {
        u"10|НАДХОДЖЕННЯ - усього|1321.50|400.00|1721.50"_qs,
        // Written unconverted: the 866 table keeps its і as the i it reads back.
        u"11|"_qs + oem("Надходження коштів до спеціального фонду бюджету") + u"|1321.50|375.00|1721.50"_qs,
        u"12|"_qs + oem("у тому числі:") + u"|0.00|0.00|0.00"_qs,
        u"14|"_qs + oem("доходи (розписати за кодами класифікаці· доходів бюджету)") + u"|0.00|20.00|20.00"_qs,
        u"25010000|Плата за послуги|0.00|150.00|150.00"_qs,
        u"25010100||0.00|100.00|100.00"_qs,
        u"25010200||0.00|50.00|50.00"_qs,
        u"25020000||0.00|60.00|60.00"_qs, // its children S201 and S204, both printed
        u"25020100||0.00|40.00|40.00"_qs,
        u"25020400||0.00|20.00|20.00"_qs,
        u"11010000|Податок на доходи|0.00|12.00|12.00"_qs,
        u"22010000||0.00|8.00|8.00"_qs,
        u"15|"_qs + oem("Фінансування (розписати за кодами класифікаці· фінансування за типом боргового зобов\"язання)")
            + u"|0.00|235.00|235.00"_qs,
        u"16|"_qs + common::ToLegacyLetters(u"Фінансування****"_qs) + u"|0.00|235.00|235.00"_qs,
        u"602100|"_qs + oem("На початок періоду") + u"|0.00|210.00|210.00"_qs,
        u"208400||0.00|5.00|5.00"_qs,
        u"17|"_qs
            + oem("повернення кредитів до бюджету (розписати за кодами програмно· класифікаці· видатків та "
                  "кредитування бюджету, класифікаці· кредитування бюджету)")
            + u"|40.00|10.00|50.00"_qs,
        u"4121|"_qs + oem("Повернення кредитів") + u"|0.00|10.00|10.00"_qs,
        u"4122||40.00|0.00|40.00"_qs,
        u"18|ВИДАТКИ ТА НАДАННЯ КРЕДИТIВ - усього|1321.50|400.00|1721.50"_qs,
        u"19|"_qs + oem("у тому числі:") + u"|0.00|0.00|0.00"_qs,
        u"20|"_qs + oem("видатки (розписати за кодами економічної класифікації видатків бюджету)")
            + u"|0.00|0.00|0.00"_qs,
        u"2000|"_qs + oem("Поточні видатки") + u"|1220.50|300.00|1520.50"_qs,
        u"2100||1200.00|0.00|1200.00"_qs,
        u"2111|"_qs + oem("Заробітна плата") + u"|1000.00|0.00|1000.00"_qs,
        u"2112||200.00|0.00|200.00"_qs,
        u"2200||0.00|300.00|300.00"_qs,
        u"2210||0.00|300.00|300.00"_qs,
        u"2700||15.50|0.00|15.50"_qs,
        u"2710||15.50|0.00|15.50"_qs,
        u"2800||5.00|0.00|5.00"_qs,
        u"3000||0.00|100.00|100.00"_qs,
        u"3100||0.00|100.00|100.00"_qs,
        u"3120|"_qs + oem("Капітальне будівництво") + u"|0.00|100.00|100.00"_qs,
        u"3122||0.00|70.00|70.00"_qs,
        u"5000||1.00|0.00|1.00"_qs,
        u"21|"_qs + oem("надання кредитів з бюджету (розписати за кодами класифікації кредитування бюджету)")
            + u"|0.00|0.00|0.00"_qs,
        u"4111||20.00|0.00|20.00"_qs,
        u"4112|"_qs + oem("Надання кредитів") + u"|80.00|0.00|80.00"_qs,
    };
    // Checked first with an ASSERT, because the comparison indexes the first certificate.
    ASSERT_EQ(prints.certificates.size(), 1u);
    // Compared as one text, so a failure shows the whole form and a missing line can be seen in
    // its place.
    EXPECT_EQ(prints.certificates[0].join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// The captions reach the 866 table as each conversion leaves them: the
// Latin i of ToOemLetters, the legacy letters' ў (0xF7), the middle dot
// (0xFA); an unconverted і as the encoder writes it (i).
TEST(EstimateChangeCertificate, CaptionsReachThe866TableAsTheirConversionLeavesThem)
{
    testsupport::RecordingMessages messages;
    CertificateFolder folder;
    addFullCertificate(folder);
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    // Empty windows are accepted: the forming still runs to its end and writes the table, which is
    // all this test needs.
    ASSERT_TRUE(acFormKoshtZmI2(reg, {}, nullptr, pick()));

    std::map<QByteArray, QByteArray> captions;
    // Reads the stored bytes instead of going through a query. Decoded text would hide the
    // difference, as an unconverted і also reads back as i.
    for (const testsupport::RawRecord &record : testsupport::readBack(folder.dm().workPath(u"ZmnriTmp.Dbf"_qs)).live)
        captions[record.at(u"KEKVR"_qs).trimmed()] = record.at(u"NKEKVR"_qs);
    struct Case {
        const char *kind;
        QByteArray start;
    };
    const Case cases[] = {
        {"12", QByteArray::fromHex("e320e2aeace320e7a8e1ab693a20")},               // ToOemLetters
        {"16", QByteArray::fromHex("94f7ada0ade1e3a2a0adadef2a2a2a2a20")},         // ToLegacyLetters
        {"11", QByteArray::fromHex("8da0a4e5aea4a6a5adadef20aaaee8e269a220")},     // none
        {"14", QByteArray::fromHex("a4aee5aea4a82028e0aea7afa8e1a0e2a820a7a020")}, // ToOemLetters
    };
    for (const Case &c : cases) {
        // The code has to be known to exist before the lookup below, since operator[] on a map
        // would quietly add an empty caption for it.
        ASSERT_TRUE(captions.count(c.kind)) << c.kind;
        EXPECT_TRUE(captions[c.kind].startsWith(c.start)) << c.kind << " " << captions[c.kind].toHex(' ').toStdString();
    }
    EXPECT_TRUE(captions["14"].contains(QByteArray::fromHex("e669fa"))) << "класифікаці· keeps its middle dot";
    EXPECT_TRUE(captions["18"].startsWith("\x82\x88\x84\x80\x92\x8a\x88 ")) << "ВИДАТКИ";
    EXPECT_TRUE(captions["18"].contains("\x8a\x90\x85\x84\x88\x92I\x82")) << "КРЕДИТIВ with the Latin I";
}

// The tables of a register, by the register.
struct RegisterTables {
    // Held by reference, so the profile has to outlive the table set. The names are those of the
    // working year 2026.
    const ChangeProfile &profile;
    QString assignments, credits, repayment, breakdown;
};

// The breakdown table does not follow the naming of the other three: it is Zmnvf here and Zmnvg
// for the main unit.
const RegisterTables kMinistry{ministryProfile(), u"Zminv_26.dbf"_qs, u"Zmink_26.dbf"_qs, u"Zminp_26.dbf"_qs,
                               u"Zmnvf_26.dbf"_qs};
const RegisterTables kMainUnit{mainUnitProfile(), u"Zmglv_26.dbf"_qs, u"Zmglk_26.dbf"_qs, u"Zmglp_26.dbf"_qs,
                               u"Zmnvg_26.dbf"_qs};

using Rows = std::vector<fixtures::Row>;

// What each variant of the certificate's sources makes of the lines
// (KEKVR|SUTVGR|SUTVSGR|SUTVTGR): the breakdown table is there without lines
// of the pass, a missing repayment or credit table is no failure.
TEST(EstimateChangeCertificate, VariantsOfTheSourcesMakeTheirLines)
{
    // For repayment and credits, nullopt means that the table is not created, while an empty Rows
    // creates it without rows. The two must stay distinct, as they lead to different lines.
    struct Case {
        const char *name;
        const RegisterTables &tables;
        Rows assignments;
        std::optional<Rows> repayment;
        std::optional<Rows> credits;
        QStringList expected;
    };
    const QString z = u"0.00|0.00|0.00"_qs;
    const fixtures::Row wages = change("10", "2111", {{u"SUTVG"_qs, u"100"_qs}});
    // 100 in the general fund and -100 in the special one: the total is 0 although neither fund
    // is. This shows whether a line is kept by its total or by its parts.
    const fixtures::Row cancelling = change("10", "2111", {{u"SUTVG"_qs, u"100"_qs}, {u"SUTVSG"_qs, u"-100"_qs}});
    const QStringList wagesLines = {u"10|100.00|0.00|100.00"_qs,
                                    u"11|100.00|0.00|100.00"_qs,
                                    u"12|"_qs + z,
                                    u"14|"_qs + z,
                                    u"15|"_qs + z,
                                    u"16|"_qs + z};
    // One code, 2111, gives three lines of 100: its own, 2100 and 2000. Heading 21 closes the list
    // with zeros even where there are no credits.
    const QStringList wagesExpenditure = {u"18|100.00|0.00|100.00"_qs,
                                          u"19|"_qs + z,
                                          u"20|"_qs + z,
                                          u"2000|100.00|0.00|100.00"_qs,
                                          u"2100|100.00|0.00|100.00"_qs,
                                          u"2111|100.00|0.00|100.00"_qs,
                                          u"21|"_qs + z};
    const QStringList cancelRevenue = {u"10|100.00|-100.00|0.00"_qs,
                                       u"11|100.00|-100.00|0.00"_qs,
                                       u"12|"_qs + z,
                                       u"14|"_qs + z,
                                       u"15|"_qs + z,
                                       u"16|"_qs + z};
    const Case cases[] = {
        {"repayment table missing: a zero heading",
         kMinistry,
         {wages},
         std::nullopt,
         Rows{},
         wagesLines + QStringList{u"17|"_qs + z} + wagesExpenditure},
        {"repayment table without rows of the pass: no heading",
         kMinistry,
         {wages},
         Rows{change("21", "4121", {{u"SUTVG"_qs, u"5"_qs}, {u"NOM"_qs, u"Д-8"_qs}})},
         Rows{},
         wagesLines + wagesExpenditure},
        {"credit table missing: its heading ends the form",
         kMainUnit,
         {wages},
         Rows{},
         std::nullopt,
         wagesLines + wagesExpenditure},
        {"a removed row is not summed",
         kMinistry,
         {wages, change("10", "2112", {{u"SUTVG"_qs, u"999"_qs}, {u"KVK"_qs, u"0"_qs}})},
         Rows{},
         Rows{},
         wagesLines + wagesExpenditure},
        {"funds that cancel: no group line in the ministry's register",
         kMinistry,
         {cancelling},
         Rows{},
         Rows{},
         cancelRevenue + QStringList{u"18|100.00|-100.00|0.00"_qs, u"19|"_qs + z, u"20|"_qs + z, u"21|"_qs + z}},
        {"funds that cancel: group lines in the main unit's register",
         kMainUnit,
         {cancelling},
         Rows{},
         Rows{},
         cancelRevenue
             + QStringList{u"18|100.00|-100.00|0.00"_qs, u"19|"_qs + z, u"20|"_qs + z, u"2000|100.00|-100.00|0.00"_qs,
                           u"2100|100.00|-100.00|0.00"_qs, u"2111|100.00|-100.00|0.00"_qs, u"21|"_qs + z}},
        {"a code equal to its group code: once",
         kMinistry,
         {change("10", "3120", {{u"SUTVSG"_qs, u"30"_qs}})},
         Rows{},
         Rows{},
         {u"10|0.00|30.00|30.00"_qs, u"11|0.00|30.00|30.00"_qs, u"12|"_qs + z, u"14|"_qs + z, u"15|"_qs + z,
          u"16|"_qs + z, u"18|0.00|30.00|30.00"_qs, u"19|"_qs + z, u"20|"_qs + z, u"3000|0.00|30.00|30.00"_qs,
          u"3100|0.00|30.00|30.00"_qs, u"3120|0.00|30.00|30.00"_qs, u"21|"_qs + z}},
        {"own revenue in S204 alone: its parent carries it",
         kMinistry,
         {change("10", "2210",
                 {{u"SUTVSG"_qs, u"50"_qs}, {u"SUTVD"_qs, u"50"_qs}, {u"S200"_qs, u"50"_qs}, {u"S204"_qs, u"50"_qs}})},
         Rows{},
         Rows{},
         {u"10|0.00|50.00|50.00"_qs, u"11|0.00|50.00|50.00"_qs, u"12|"_qs + z, u"14|"_qs + z,
          u"25020000|0.00|50.00|50.00"_qs, u"25020400|0.00|50.00|50.00"_qs, u"15|0.00|50.00|50.00"_qs,
          u"16|0.00|50.00|50.00"_qs, u"602100|0.00|50.00|50.00"_qs, u"18|0.00|50.00|50.00"_qs, u"19|"_qs + z,
          u"20|"_qs + z, u"2000|0.00|50.00|50.00"_qs, u"2200|0.00|50.00|50.00"_qs, u"2210|0.00|50.00|50.00"_qs,
          u"21|"_qs + z}},
        {"own revenue in S101 and S205",
         kMinistry,
         {change("10", "2210", {{u"SUTVSG"_qs, u"7"_qs}, {u"S101"_qs, u"3"_qs}, {u"S205"_qs, u"4"_qs}})},
         Rows{},
         Rows{},
         {u"10|0.00|7.00|7.00"_qs, u"11|0.00|7.00|7.00"_qs, u"12|"_qs + z, u"14|"_qs + z, u"25010000|0.00|3.00|3.00"_qs,
          u"25010100|0.00|3.00|3.00"_qs, u"25020000|0.00|4.00|4.00"_qs, u"25020500|0.00|4.00|4.00"_qs, u"15|"_qs + z,
          u"16|"_qs + z, u"18|0.00|7.00|7.00"_qs, u"19|"_qs + z, u"20|"_qs + z, u"2000|0.00|7.00|7.00"_qs,
          u"2200|0.00|7.00|7.00"_qs, u"2210|0.00|7.00|7.00"_qs, u"21|"_qs + z}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages, folder and register are made anew for each case, so that a table created for
        // one variant cannot stand in for one missing from the next.
        testsupport::RecordingMessages messages;
        CertificateFolder folder;
        folder.addChanges(c.tables.assignments, c.assignments);
        if (c.repayment)
            folder.addChanges(c.tables.repayment, *c.repayment);
        if (c.credits)
            folder.addChanges(c.tables.credits, *c.credits);
        // Created in every case, even without rows: unlike repayment and credits, a missing
        // breakdown table stops the forming, at stage 33.
        folder.addOtherReceipts(c.tables.breakdown, {});
        ChangeRegister reg(folder.dm(), folder.gauge, c.tables.profile);

        EXPECT_TRUE(acFormKoshtZmI2(reg, {}, nullptr, pick()));

        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        // With no preview to record them, the lines are read from the work table after the run,
        // without captions.
        EXPECT_EQ(RecordingPrints::lines(folder.dm(), false).join(u'\n').toStdString(),
                  c.expected.join(u'\n').toStdString());
    }
}

TEST(EstimateChangeCertificate, InGroupModeTheActionDoesNothing)
{
    testsupport::RecordingMessages messages;
    CertificateFolder folder;
    addFullCertificate(folder);
    // Replaces the individual mode set by CertificateFolder. The full certificate is in place, so
    // missing data cannot be the reason that nothing happens.
    folder.dm().settings.Vrosp = u"звед."_qs;
    const QStringList before = folder.files();
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    RecordingPrints prints;

    // This is the action behind the command rather than the forming function the other tests call;
    // the mode is what stops it here.
    acPrintKoshtZmI2Execute(reg, prints.windows(), nullptr);

    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(prints.calls.isEmpty());
    EXPECT_TRUE(folder.gauge.calls.isEmpty());
    // The same list of files as before means that no work table was made either.
    EXPECT_EQ(folder.files(), before);
}

TEST(EstimateChangeCertificate, ACancelledPickEndsSilently)
{
    // Both registers are run, as each has its own profile and tables.
    for (const RegisterTables *tables : {&kMinistry, &kMainUnit}) {
        testsupport::RecordingMessages messages;
        CertificateFolder folder;
        folder.addChanges(tables->assignments, {change("10", "2111", {{u"SUTVG"_qs, u"100"_qs}})});
        ChangeRegister reg(folder.dm(), folder.gauge, tables->profile);
        RecordingPrints prints;

        // A cancel returns false like a failure does; the empty message list below is what tells
        // the two apart.
        EXPECT_FALSE(acFormKoshtZmI2(reg, prints.windows(), nullptr, pick(false)));

        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        EXPECT_TRUE(prints.calls.isEmpty());
        // The certificate's table must not be created before a pick has been confirmed.
        EXPECT_FALSE(QFile::exists(folder.dm().workPath(u"ZmnriTmp.Dbf"_qs)));
    }
}

// Rows that differ only in their departmental code are one programme: one
// certificate, their sums together.
TEST(EstimateChangeCertificate, RowsDifferingOnlyInTheirDepartmentMakeOneCertificate)
{
    testsupport::RecordingMessages messages;
    CertificateFolder folder;
    // The two rows agree in KPK and KFK and differ in KVK, 350 and 351. KVK is therefore no part
    // of what separates programmes, and 100 + 20 gives one certificate of 120.00.
    folder.addChanges(u"Zminv_26.dbf"_qs,
                      {change("10", "2111", {{u"SUTVG"_qs, u"100"_qs}}),
                       change("10", "2111", {{u"SUTVG"_qs, u"20"_qs}, {u"KVK"_qs, u"351"_qs}})});
    folder.addOtherReceipts(u"Zmnvf_26.dbf"_qs, {});
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    RecordingPrints prints;

    EXPECT_TRUE(acFormKoshtZmI2(reg, prints.windows(), nullptr, pick()));

    EXPECT_EQ(prints.calls, QStringList({u"basis "_qs, u"certificate 3501010 490 mode 1"_qs, u"summary"_qs}));
    ASSERT_EQ(prints.certificates.size(), 1u);
    EXPECT_EQ(prints.certificates[0].value(0), u"10|НАДХОДЖЕННЯ - усього|120.00|0.00|120.00"_qs);
}

// Each programme of the certificate is formed and shown in turn, its lines
// carrying its own identity and nothing of the programme before.
TEST(EstimateChangeCertificate, EachProgrammeIsFormedAndShownInTurn)
{
    testsupport::RecordingMessages messages;
    CertificateFolder folder;
    // The row of programme 3501020 is stored first but its certificate is expected second, so the
    // programmes follow their codes and not the table's order.
    folder.addChanges(u"Zminv_26.dbf"_qs,
                      {change("10", "2210", {{u"SUTVSG"_qs, u"50"_qs}, {u"KPK"_qs, u"3501020"_qs}}),
                       change("10", "2111", {{u"SUTVG"_qs, u"100"_qs}})});
    folder.addOtherReceipts(u"Zmnvf_26.dbf"_qs, {});
    folder.dm().settings.BudgetVidB = u"ТКВМБ"_qs;
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    QStringList programmes;
    RecordingPrints prints;
    // A copy of the recording windows with the summary replaced. The recorder's own summary entry
    // is therefore missing from the calls expected below.
    ChangeRegisterWindows windows = prints.windows();
    windows.ShowR_ikoshtZMzsfPr2 = [&programmes](ChangeRegister &reg, QWidget *) {
        sql::Query query(&reg.dm().ADOConnection2);
        // DISTINCT reduces the table to its identities. Exactly one row for each call shows that
        // all lines carry the same programme, number and date, with none left from the programme
        // before.
        query.setSql(u"SELECT DISTINCT KPKR, KFKR, NOMR, DATR FROM \"ZmnriTmp.Dbf\""_qs);
        query.open();
        for (query.first(); !query.isEof(); query.next())
            programmes << u"%1 %2 %3 %4"_qs.arg(query.value(0).toString(), query.value(1).toString(),
                                                query.value(2).toString(), query.value(3).toString());
    };

    EXPECT_TRUE(acFormKoshtZmI2(reg, windows, nullptr, pick()));

    // The basis dialog is called again for the second programme, not once for the whole
    // certificate.
    EXPECT_EQ(prints.calls,
              QStringList({u"basis "_qs, u"certificate 3501010 490 mode 1"_qs, u"basis "_qs,
                           u"certificate 3501020 490 mode 1"_qs}));
    ASSERT_EQ(prints.certificates.size(), 2u);
    EXPECT_EQ(prints.certificates[0].value(0), u"10|НАДХОДЖЕННЯ - усього|100.00|0.00|100.00"_qs);
    EXPECT_EQ(prints.certificates[1].value(0), u"10|НАДХОДЖЕННЯ - усього|0.00|50.00|50.00"_qs);
    EXPECT_EQ(prints.certificates[1].size(), 14) << "no line of the first programme";
    EXPECT_EQ(programmes, QStringList({u"3501010 490 Д-7 2026-03-01"_qs, u"3501020 490 Д-7 2026-03-01"_qs}));
    const QString text = u"КФК: 490. Формування даних для звіту про зміни індивідуального кошторису ..."_qs;
    // The progress text is shown once for each programme and hidden once at the end. The two texts
    // are equal because both programmes have KFK 490.
    EXPECT_EQ(folder.gauge.calls, QStringList({u"ShowGauge: "_qs + text, u"ShowGauge: "_qs + text, u"HideGauge"_qs}));
}

// A failure names the stage it happened in, closes the progress window and
// prints nothing; a certificate of an earlier run is not left to print.
TEST(EstimateChangeCertificate, AFailureNamesItsStage)
{
    struct Case {
        const char *name;
        const RegisterTables &tables;
        const char *missing; // a file taken away, or a dictionary made unreadable
        const char *stage;
    };
    // The same missing groups template is reported as stage 56 by the ministry's register and as
    // 55 by the main unit's, so a stage number has to be read together with its register.
    const Case cases[] = {
        {"certificate template", kMinistry, "Zzminri.Dbf", "14"},
        {"breakdown table", kMinistry, "Zmnvf_26.dbf", "33"},
        {"financing names", kMinistry, "klfin", "45.4"},
        {"groups template", kMinistry, "NDI/ZKekv.Dbf", "56"},
        {"groups template of the main unit", kMainUnit, "NDI/ZKekv.Dbf", "55"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingMessages messages;
        CertificateFolder folder;
        folder.addChanges(c.tables.assignments, {change("10", "2111", {{u"SUTVG"_qs, u"100"_qs}})});
        folder.addOtherReceipts(c.tables.breakdown, {});
        ChangeRegister reg(folder.dm(), folder.gauge, c.tables.profile);
        // A complete run first: it proves that the setup works before something is taken away, and
        // it leaves a certificate behind that the failing run could wrongly reuse.
        ASSERT_TRUE(acFormKoshtZmI2(reg, {}, nullptr, pick()));
        if (QString::fromLatin1(c.missing) == u"klfin"_qs) {
            // No NDI copy to refresh it from, and the program folder's has
            // no names.
            ASSERT_TRUE(QFile::remove(folder.file(u"NDI/Klfin.dbf"_qs)));
            ASSERT_TRUE(QFile::remove(folder.file(u"Klfin.dbf"_qs)));
            // The replacement has the layout of another table, so the dictionary is found but the
            // name fields the forming asks for are not in it.
            folder.builder().addTable(u"klfin.Dbf"_qs, fixtures::ProgrammeKeyFieldList(), {}, dbf::kLanguageByte866);
        } else {
            ASSERT_TRUE(QFile::remove(folder.file(QString::fromLatin1(c.missing))));
        }
        // Drops the calls of the successful run, so that the last call checked below comes from
        // the failing one.
        folder.gauge.calls.clear();
        RecordingPrints prints;

        EXPECT_FALSE(acFormKoshtZmI2(reg, prints.windows(), nullptr, pick()));

        // Exactly one message is expected, with the stage number at its end; a second message for
        // the same failure would break this.
        EXPECT_EQ(messages.shown,
                  QStringList(u"error: Довідка про зміни кошторису: помилка етапу №"_qs
                              + QString::fromLatin1(c.stage)));
        EXPECT_TRUE(prints.calls.isEmpty());
        // value() gives an empty text when there were no calls at all, so that case fails the
        // check instead of reading outside the list.
        EXPECT_EQ(folder.gauge.calls.value(folder.gauge.calls.size() - 1), u"HideGauge"_qs);
        // Checked for stage 14 alone. There the template is gone before the table can be made
        // anew, so a file found here could hold nothing but the first run's lines.
        if (QString::fromLatin1(c.stage) == u"14"_qs)
            EXPECT_FALSE(QFile::exists(folder.dm().workPath(u"ZmnriTmp.Dbf"_qs))) << "no rows of the earlier run";
    }
}

// The demo folder's certificate "Д-7", once the settings say individual
// mode.
TEST(EstimateChangeCertificate, TheDemoCertificateForms)
{
    testsupport::RecordingMessages messages;
    testsupport::TempFolder folder;
    fixtures::buildDemoFolder(folder.path());
    common::Tdm dm(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
    // The working year is taken from the clock, as the change tables carry the year in their
    // names; the other tests here use tables of 2026.
    dm.settings.OnYear = QString::number(qz::today().year());
    dm.settings.Vrosp = u"інд."_qs;
    // The data module is built directly here and not by a folder class, so the test opens both
    // connections itself before the register uses them.
    dm.ADOConnection1.open();
    dm.ADOConnection2.open();
    testsupport::RecordingGauge gauge;
    ChangeRegister reg(dm, gauge, ministryProfile());
    RecordingPrints prints;

    ASSERT_TRUE(acFormKoshtZmI2(reg, prints.windows(), nullptr, pick(true, u"Д-7"_qs)));

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    // The demo rows have no functional code, which shows as 0 in the certificate's call.
    EXPECT_EQ(prints.calls, QStringList({u"basis "_qs, u"certificate 3501010 0 mode 1"_qs, u"summary"_qs}));
    QStringList codes;
    // Keeps the part before the first bar, so this check covers which lines appear and in what
    // order, not their amounts.
    for (const QString &line : RecordingPrints::lines(dm, false))
        codes << line.section(u'|', 0, 0);
    EXPECT_EQ(codes.join(u' ').toStdString(),
              "10 11 12 14 25010000 25010100 25010300 25020000 25020100 25020200 "
              "22010000 15 16 602100 208400 17 4122 18 19 20 2000 2100 2111 2200 "
              "2210 3000 3100 3110 21 4112");
    // One total stands for the amounts: 13500.00 general and 3500.00 special make 17000.00.
    EXPECT_EQ(RecordingPrints::lines(dm, false).value(0), u"10|13500.00|3500.00|17000.00"_qs);
}

} // namespace
