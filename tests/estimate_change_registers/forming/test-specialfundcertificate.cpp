/*
 * Runs the special fund certificate's forming end to end against dBase tables written into a
 * temporary program folder, and checks what reaches the form, the windows, the gauge and the
 * message list. A CertificateFolder holds the whole setup: its constructor writes the templates
 * and dictionaries and opens the connection, add() writes the source tables of one register, and
 * form() queues the answer to the pick list and then starts the forming. Results come back by two
 * ways, as the calls and printed lines that the replaced window slots record, and as the rows of
 * ZmmsiTmp.Dbf read afterwards. Most source rows come from change() and receipt(), which lay one
 * shared certificate identity under the values a test overrides.
 */
#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/core/changeregisterwindows.h"
#include "estimate_change_registers/forming/specialfundcertificate.h"
#include "estimate_change_registers/register/tfrmr_koshtzm.h"

#include "fixtures/demofolder.h"
#include "fixtures/dictionarylayouts.h"
#include "fixtures/folderbuilder.h"

#include "common/letterforms.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "dictionaries/dictionarydescription.h"
#include "dictionaries/dictionarywindow.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "platform/sql/query.h"
#include "support/dbfreadback.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace estimate_change_registers;

namespace specialfundtests {

// The text as RecordingMessages keeps it, with its "message: " prefix and the carriage return
// inside, because the tests compare whole entries of messages.shown.
const QString kFailure = QStringLiteral("message: Неможливо загрузити файл\r помилкова структура або невірні дані!");

using Values = std::map<QString, QString>;

// Puts named values into the column order of the layout. A column without a value gets a null
// string, and a name the layout doesn't have is dropped without an error, so a misspelt key shows
// up only as an empty column.
fixtures::Row rowOf(const dbf::FieldList &layout, const Values &values)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : layout.fields) {
        const auto found = values.find(field.name);
        row.push_back(found == values.end() ? QString() : found->second);
    }
    return row;
}

// The identity of the certificate Д-7 of 10.03.2026 of the unit 350100 for
// the programme 1011010, as every source row of a test starts.
Values certificateRow(Values more)
{
    Values values = {{u"BUDGET"_qs, u"1"_qs},    {u"SRK"_qs, u"2"_qs},        {u"NR"_qs, u"5"_qs},
                     {u"NOM"_qs, u"Д-7"_qs},     {u"DAT"_qs, u"20260310"_qs}, {u"KVK"_qs, u"350"_qs},
                     {u"KPOL"_qs, u"350100"_qs}, {u"UTRV"_qs, u"1"_qs},       {u"VTRV"_qs, u"2"_qs},
                     {u"KPK"_qs, u"1011010"_qs}, {u"KFK"_qs, u"0"_qs}};
    // Assignment, not insertion, so that a test's value replaces the identity's: {KVK: 0} turns
    // the 350 above into 0.
    for (const auto &[field, value] : more)
        values[field] = value;
    return values;
}

// A change row of the code and the row code, its year amount all in
// January.
fixtures::Row change(int kekv, int sk, const char *amount, Values more = {})
{
    // try_emplace leaves a value the caller gave in place. With the amount 50.00 and {SUTV1: 0,
    // SUTV3: 50.00} the row keeps SUTVR 50.00 while January is 0 and the third month holds the
    // money. The year and the months are not checked against each other here.
    more.try_emplace(u"KEKV"_qs, QString::number(kekv));
    more.try_emplace(u"SK"_qs, QString::number(sk));
    more.try_emplace(u"SUTVR"_qs, QLatin1String(amount));
    more.try_emplace(u"SUTV1"_qs, QLatin1String(amount));
    return rowOf(common::ChangeRowFieldList(), certificateRow(more));
}

// An other-receipts line of an income code (kfb 0) or of a financing code
// (kfd 0), its year amount all in January.
fixtures::Row receipt(int kfd, int kfb, const char *amount, Values more = {})
{
    // As in change(), the caller's values win, which lets a test move a line to another date,
    // certificate or KVK without touching the amounts.
    more.try_emplace(u"KFD"_qs, QString::number(kfd));
    more.try_emplace(u"KFB"_qs, QString::number(kfb));
    more.try_emplace(u"SK"_qs, u"10"_qs);
    more.try_emplace(u"SUTVF"_qs, QLatin1String(amount));
    more.try_emplace(u"SUTVF1"_qs, QLatin1String(amount));
    return rowOf(fixtures::ChangeOtherReceiptsFieldList(), certificateRow(more));
}

// Chooses the certificate `nom` in the pick list about to open, or cancels
// the list when `nom` is empty.
void chooseInList(const QString &nom)
{
    // The pick list is modal and blocks its caller, so the answer has to be queued before the list
    // opens; the zero timer then fires inside the list's own event loop. The name is captured by
    // value because this function has returned by that time.
    QTimer::singleShot(0, [nom] {
        auto *list = qobject_cast<dictionaries::DictionaryWindow *>(QApplication::activeModalWidget());
        // A fatal assertion leaves only this lambda, not the test that queued it.
        ASSERT_NE(list, nullptr);
        if (!nom.isEmpty())
            EXPECT_TRUE(list->spec().cache->locate({u"NOM"_qs}, {nom}));
        // Clicking the button ends the modal loop and lets the forming go on with the located row
        // or with a cancelled pick.
        list->findChild<QPushButton *>(nom.isEmpty() ? u"bCancel"_qs : u"bOK"_qs)->click();
    });
}

// The source tables of a register's forming; a table left out is missing.
struct Sources {
    // Written in each case, even with no rows, unlike the optional tables below.
    std::vector<fixtures::Row> assignments;
    std::optional<std::vector<fixtures::Row>> credits;
    std::optional<std::vector<fixtures::Row>> repayment;
    // Present and empty by default, so a test must pass std::nullopt to take the table away.
    std::optional<std::vector<fixtures::Row>> otherReceipts = std::vector<fixtures::Row>{};
};

// A program folder of 2026 in individual mode with the certificate's
// templates, the network and NDI's economic, income and financing codes.
class CertificateFolder {
public:
    // Delegates to the general constructor with the standard set of tables. The profile is kept by
    // reference and has to outlive the folder.
    explicit CertificateFolder(const ChangeProfile &profile)
        : CertificateFolder(profile, [](fixtures::FolderBuilder &builder) { addTemplatesAndDictionaries(builder); })
    {
    }

    // The folder as `build` makes it.
    CertificateFolder(const ChangeProfile &profile, const std::function<void(fixtures::FolderBuilder &)> &build)
        : builder(folder.path()),
          profile(profile)
    {
        // The files are written before the data module is created and its connection opened.
        // Source tables can still follow through add(), since they are not needed until the
        // forming starts.
        build(builder);
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.file(u"NDI"_qs)});
        // The year has to agree with the suffix "26" that add() puts into the table names.
        dm->settings.OnYear = u"2026"_qs;
        // Individual mode; the last part of the print menu test switches to the consolidated one,
        // in which nothing is picked or printed.
        dm->settings.Vrosp = u"інд."_qs;
        dm->ADOConnection2.open();
        reg = std::make_unique<ChangeRegister>(*dm, gauge, profile);
    }

    // Static because the delegating constructor calls it through a lambda before the object's own
    // members are set up.
    static void addTemplatesAndDictionaries(fixtures::FolderBuilder &builder)
    {
        // Both templates are empty tables. The failure test deletes this one to make the forming
        // fail.
        builder.addTable(u"Zzminmsi.Dbf"_qs, fixtures::SpecialFundCertificateFieldList(), {}, dbf::kLanguageByte866);
        builder.addTable(u"Zzminms1.Dbf"_qs, fixtures::SpecialFundPartSumsFieldList(), {}, dbf::kLanguageByte866);
        builder.addTable(u"Fpo.dbf"_qs, common::FpoFieldList(),
                         {rowOf(common::FpoFieldList(),
                                {{u"KVK"_qs, u"350"_qs},
                                 {u"KPOL"_qs, u"350100"_qs},
                                 {u"UTRV"_qs, u"1"_qs},
                                 {u"VTRV"_qs, u"2"_qs},
                                 {u"NPO"_qs, u"Школа"_qs}})},
                         dbf::kLanguageByte1251);
        // The groups 2000, 2100, 3000 and 3100 are listed beside the codes that roll up into them,
        // so that the group lines have captions. 2200 and 2210 are absent on purpose of no caption
        // check: tests that use them compare codes and sums, and their lines are formed all the
        // same.
        const std::vector<std::pair<const char *, const char *>> economic = {
            {"2000", "Поточні видатки"},      {"2100", "Оплата праці"}, {"2111", "Заробітна плата"},
            {"2112", "Грошове забезпечення"}, {"2800", "Інші видатки"}, {"3000", "Капітальні видатки"},
            {"3100", "Придбання капіталу"},   {"3122", "Будівництво"},  {"4112", "Кредити"},
            {"4121", "Кредити установам"},    {"5000", "Нерозподілені"}};
        std::vector<fixtures::Row> codes;
        for (const auto &[code, name] : economic)
            codes.push_back({QLatin1String(code), QString(), QString::fromUtf8(name)});
        builder.addTable(u"NDI/KLstt.dbf"_qs, fixtures::KlsttFieldList(), codes, dbf::kLanguageByte866);
        builder.addTable(u"NDI/kldoh.dbf"_qs, fixtures::KldohFieldList(),
                         {{u"25010100"_qs, QString(), QString(), u"Плата за послуги"_qs},
                          {u"25020100"_qs, QString(), QString(), u"Благодійні внески"_qs}},
                         dbf::kLanguageByte866);
        builder.addTable(u"NDI/klfin.dbf"_qs, fixtures::KlfinFieldList(),
                         {{u"602100"_qs, QString(), u"Початок періоду"_qs}}, dbf::kLanguageByte866);
    }

    // The register family's tables of the sources.
    void add(const Sources &sources)
    {
        // Builds the file name from a register's prefix and the two-digit year, so the same
        // sources serve either register through its profile.
        const auto table = [&](const char *prefix, const std::vector<fixtures::Row> &rows) {
            builder.addTable(QLatin1String(prefix) + u"26.dbf"_qs, common::ChangeRowFieldList(), rows,
                             dbf::kLanguageByte866);
        };
        // The position in changePrefixes decides the role of a table: 0 for assignments, 1 for
        // credits, 2 for repayment.
        table(profile.changePrefixes[0], sources.assignments);
        if (sources.credits)
            table(profile.changePrefixes[1], *sources.credits);
        if (sources.repayment)
            table(profile.changePrefixes[2], *sources.repayment);
        // Other receipts have a prefix and a layout of their own and therefore bypass the lambda
        // above.
        if (sources.otherReceipts)
            builder.addTable(QLatin1String(profile.otherReceiptsPrefix) + u"26.dbf"_qs,
                             fixtures::ChangeOtherReceiptsFieldList(), *sources.otherReceipts, dbf::kLanguageByte866);
    }

    // The print slot records its arguments and the lines of the form as
    // "KODR|SKR|NKODR|SUTVFR|SUTVF1R"; the basis dialog its mode.
    ChangeRegisterWindows recordingWindows()
    {
        // The slots capture this, so the windows returned here must not be used after the folder
        // is gone.
        ChangeRegisterWindows windows;
        windows.ShowR_iPlanPidstava = [this](ChangeRegister &, QWidget *) {
            // EditMode is read at the moment of the call, which makes the entry show the mode the
            // forming had set by then.
            calls << QStringLiteral("basis %1").arg(dm->EditMode);
        };
        windows.ShowR_iplanZmPr2S = [this](ChangeRegister &, qint64 kpk, qint64 kfk, int mode, QWidget *) {
            calls << QStringLiteral("print %1 %2 %3").arg(kpk).arg(kfk).arg(mode);
            // The lines are copied at the moment of printing, so the test sees what the form would
            // have been given and not what the table holds later.
            printed.push_back(lines(u"KODR, SKR, NKODR, SUTVFR, SUTVF1R"_qs));
        };
        return windows;
    }

    // The certificate table's columns, a row a text.
    QStringList lines(const QString &columns) const
    {
        // Reads the work table through the module's own connection. Ordering by rowid keeps the
        // order in which the lines stand in the table, which is the print order under test.
        sql::Query query(&dm->ADOConnection2);
        query.setSql(QStringLiteral("SELECT %1 FROM \"ZmmsiTmp.Dbf\" ORDER BY rowid").arg(columns));
        query.open();
        QStringList rows;
        for (query.first(); !query.isEof(); query.next()) {
            QStringList values;
            for (int column = 0; column < query.columnCount(); ++column) {
                const QVariant value = query.value(column);
                // Doubles are written with two decimals, so 650 reads as "650.00" and compares as
                // text; other types, such as the codes, take their plain string form.
                values << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 2)
                                                               : value.toString());
            }
            rows << values.join(u'|');
        }
        return rows;
    }

    // Forms the certificate, choosing `nom` in the pick list (cancelling it
    // when empty).
    bool form(const QString &nom = u"Д-7"_qs)
    {
        // Must come before the next call, which doesn't return until the pick list has been
        // answered.
        chooseInList(nom);
        return acFormPlanZmSFI2(*reg, recordingWindows(), nullptr);
    }

    // Declared first because builder is initialised from its path, and destroyed last, after the
    // register and the data module that work on its files.
    testsupport::TempFolder folder;
    fixtures::FolderBuilder builder;
    const ChangeProfile &profile;
    testsupport::RecordingGauge gauge;
    std::unique_ptr<common::Tdm> dm;
    // Declared after dm and the gauge it is built from, so it is destroyed before them.
    std::unique_ptr<ChangeRegister> reg;
    testsupport::RecordingMessages messages;
    QStringList calls;
    std::vector<QStringList> printed;
};

// Composes an expected line in the column order that recordingWindows() prints, for example
// 15|10|caption|50.00|50.00. The caption goes through ToOemLetters because the table holds the
// converted letters. The last three values are filled in one arg() call, so a percent sign inside
// a caption would not be taken for a placeholder.
QString line(int kod, int sk, const QString &caption, const char *year, const char *january)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(kod)
        .arg(sk)
        .arg(common::ToOemLetters(caption), QLatin1String(year), QLatin1String(january));
}

const QString kReceipts = QStringLiteral("IНШI НАДХОДЖЕННЯ - усього");
const QString kBreakdown = QStringLiteral("у тому числі:");
const QString kIncome = QStringLiteral("Доходи (розписати за кодами класифікаці· доходів бюджету)");
const QString kFinancing =
    QStringLiteral("Фінансування(розписати за кодами класифікаці· фінансування за типом боргового зобов\"язання)");
// The heading used when the repayment table has rows of the certificate.
const QString kRepayment = QStringLiteral("повернення кредитів до бюджету (розписати за кодами програмно· "
                                          "класифікаці· видатків та кредитування, класифікаці· кредитування бюджету");
// The heading used when the repayment table is missing. It differs from the one above in a few
// words only, so the two are easy to confuse in a failing comparison.
const QString kNoRepayment =
    QStringLiteral("повернення кредитів до бюджету (розписати за кодами програмно· класифікаці· видатків та "
                   "кредитування бюджету, класифікаці· кредитування бюджету");
const QString kExpenditure = QStringLiteral("ВИДАТКИ ТА НАДАННЯ КРЕДИТІВ - усього");

TEST(SpecialFundCertificate, FormsEveryLineOfTheFormInPrintOrder)
{
    // Two assignment rows must stay out of the sums: the 700.00 with KVK 0 and the 900.00 of
    // certificate Д-8. The receipts carry the same two traps with 1000.00 and 999.00. The first
    // receipt has a later date than the certificate and still counts, so 25010100 comes to 300 +
    // 200 = 500.
    CertificateFolder folder(ministryProfile());
    folder.add({
        .assignments = {change(2111, 12, "100.00"),
                        change(2112, 12, "50.00", {{u"SUTV1"_qs, u"0"_qs}, {u"SUTV3"_qs, u"50.00"_qs}}),
                        change(2800, 12, "30.00"), change(3122, 12, "40.00"), change(5000, 12, "20.00"),
                        change(2111, 12, "700.00", {{u"KVK"_qs, u"0"_qs}}),
                        change(2111, 12, "900.00", {{u"NOM"_qs, u"Д-8"_qs}})},
        .credits = {{change(4112, 23, "150.00")}},
        .repayment = {{change(4112, 25, "-80.00"), change(4121, 25, "-20.00")}},
        .otherReceipts = {{receipt(25010100, 0, "300.00", {{u"DAT"_qs, u"20260312"_qs}}),
                           receipt(25010100, 0, "200.00"), receipt(25020100, 0, "100.00"), receipt(0, 602100, "50.00"),
                           receipt(25020100, 0, "1000.00", {{u"KVK"_qs, u"0"_qs}}),
                           receipt(25010100, 0, "999.00", {{u"NOM"_qs, u"Д-8"_qs}})}},
    });

    EXPECT_TRUE(folder.form());

    // The basis dialog comes before the print, and there is one print for the single programme.
    EXPECT_EQ(folder.calls, (QStringList{u"basis 1"_qs, u"print 1011010 0 1"_qs}));
    EXPECT_TRUE(folder.messages.shown.isEmpty()) << folder.messages.shown.join(u'\n').toStdString();
    // Fatal, since the next check indexes the first entry.
    ASSERT_EQ(folder.printed.size(), 1u);
    // Receipts are 600 of income plus 50 of financing, 650 in all. Expenditure is 100 + 50 + 30 +
    // 40 + 20 = 240 of assignments plus 150 of credits, 390; its January is 340 because the 50 of
    // code 2112 falls in the third month. Group 2000 sums 2111, 2112 and 2800 to 180, and 5000
    // stands outside the groups. The repayment of -100 enters neither total.
    EXPECT_EQ(folder.printed[0],
              (QStringList{
                  line(14, 10, kReceipts, "650.00", "650.00"),
                  line(18, 10, kBreakdown, "0.00", "0.00"),
                  line(14, 10, kIncome, "600.00", "600.00"),
                  line(25010100, 10, u"Плата за послуги"_qs, "500.00", "500.00"),
                  line(25020100, 10, u"Благодійні внески"_qs, "100.00", "100.00"),
                  line(15, 10, kFinancing, "50.00", "50.00"),
                  line(602100, 10, u"Початок періоду"_qs, "50.00", "50.00"),
                  line(16, 25, kRepayment, "-100.00", "-100.00"),
                  line(4112, 25, u"Кредити"_qs, "-80.00", "-80.00"),
                  line(4121, 25, u"Кредити установам"_qs, "-20.00", "-20.00"),
                  line(10, 12, kExpenditure, "390.00", "340.00"),
                  line(18, 12, kBreakdown, "0.00", "0.00"),
                  line(2000, 12, u"Поточні видатки"_qs, "180.00", "130.00"),
                  line(2100, 12, u"Оплата праці"_qs, "150.00", "100.00"),
                  line(2111, 12, u"Заробітна плата"_qs, "100.00", "100.00"),
                  line(2112, 12, u"Грошове забезпечення"_qs, "50.00", "0.00"),
                  line(2800, 12, u"Інші видатки"_qs, "30.00", "30.00"),
                  line(3000, 12, u"Капітальні видатки"_qs, "40.00", "40.00"),
                  line(3100, 12, u"Придбання капіталу"_qs, "40.00", "40.00"),
                  line(3122, 12, u"Будівництво"_qs, "40.00", "40.00"),
                  line(5000, 12, u"Нерозподілені"_qs, "20.00", "20.00"),
                  line(4112, 23, u"Кредити"_qs, "150.00", "150.00"),
              }));
    // The gauge is shown once with the programme code and hidden at the end.
    EXPECT_EQ(folder.gauge.calls,
              (QStringList{u"ShowGauge: КПК: 1011010. Формування даних для звіту про зміни до плану спеціального "
                           u"фонду бюджету ..."_qs,
                           u"HideGauge"_qs}));
}

// The lines of a pass with one assignment of 2210 and whatever the case
// adds, as "KODR|SKR|SUTVFR"; the first line's date too.
TEST(SpecialFundCertificate, LinesOfEachVariant)
{
    const fixtures::Row assignment = change(2210, 12, "10.00");
    // The four receipt lines that appear even without any receipts: the total, the breakdown
    // caption, income and financing.
    const QStringList receiptsZero = {u"14|10|0.00"_qs, u"18|10|0.00"_qs, u"14|10|0.00"_qs, u"15|10|0.00"_qs};
    const QStringList expenditure = {u"10|12|10.00"_qs, u"18|12|0.00"_qs};
    // One code 2210 yields three lines, as its amount is repeated in the groups 2200 and 2000.
    const QStringList groups = {u"2000|12|10.00"_qs, u"2200|12|10.00"_qs, u"2210|12|10.00"_qs};
    // January +100.00 and February -100.00 give a year of 0.00. The ministry's register leaves
    // such a code out, while the main unit's keeps it together with a zero line for its group
    // 2100.
    const fixtures::Row cancelling =
        change(2111, 12, "0.00", {{u"SUTV1"_qs, u"100.00"_qs}, {u"SUTV2"_qs, u"-100.00"_qs}});
    // Cases set one deviation each against the plain assignment. In the case of a code that is its
    // own group, 7.00 on 2200 joins the 10.00 rolled up from 2210 in a single line of 17.00
    // instead of making a second 2200 line.
    const struct {
        const char *name;
        const ChangeProfile &profile;
        Sources sources;
        QStringList lines;
    } cases[] = {
        {"no other receipts",
         ministryProfile(),
         {.assignments = {assignment}, .repayment = {{}}},
         receiptsZero + expenditure + groups},
        {"income lines only",
         mainUnitProfile(),
         {.assignments = {assignment}, .repayment = {{}}, .otherReceipts = {{receipt(25010100, 0, "300.00")}}},
         QStringList{u"14|10|300.00"_qs, u"18|10|0.00"_qs, u"14|10|300.00"_qs, u"25010100|10|300.00"_qs,
                     u"15|10|0.00"_qs}
             + expenditure + groups},
        {"repayment table missing",
         ministryProfile(),
         {.assignments = {assignment}},
         receiptsZero + QStringList{u"16|25|0.00"_qs} + expenditure + groups},
        {"repayment of another certificate",
         mainUnitProfile(),
         {.assignments = {assignment}, .repayment = {{change(4112, 25, "-5.00", {{u"NOM"_qs, u"Д-8"_qs}})}}},
         receiptsZero + expenditure + groups},
        {"months cancel over the year",
         ministryProfile(),
         {.assignments = {assignment, cancelling}, .repayment = {{}}},
         receiptsZero + expenditure + groups},
        {"months cancel over the year",
         mainUnitProfile(),
         {.assignments = {assignment, cancelling}, .repayment = {{}}},
         receiptsZero + expenditure
             + QStringList{u"2000|12|10.00"_qs, u"2100|12|0.00"_qs, u"2111|12|0.00"_qs, u"2200|12|10.00"_qs,
                           u"2210|12|10.00"_qs}},
        {"a code that is its own group",
         ministryProfile(),
         {.assignments = {assignment, change(2200, 12, "7.00")}, .repayment = {{}}},
         receiptsZero + QStringList{u"10|12|17.00"_qs, u"18|12|0.00"_qs}
             + QStringList{u"2000|12|17.00"_qs, u"2200|12|17.00"_qs, u"2210|12|10.00"_qs}},
        {"a removed row",
         mainUnitProfile(),
         {.assignments = {assignment, change(2210, 12, "500.00", {{u"KVK"_qs, u"0"_qs}})}, .repayment = {{}}},
         receiptsZero + expenditure + groups},
        {"a later breakdown line",
         ministryProfile(),
         {.assignments = {assignment},
          .repayment = {{}},
          .otherReceipts = {{receipt(0, 602100, "5.00", {{u"DAT"_qs, u"20260320"_qs}})}}},
         QStringList{u"14|10|5.00"_qs, u"18|10|0.00"_qs, u"14|10|0.00"_qs, u"15|10|5.00"_qs, u"602100|10|5.00"_qs}
             + expenditure + groups},
    };
    for (const auto &c : cases) {
        // The profile's window name is added because two cases share a name and differ only in
        // their register.
        SCOPED_TRACE(std::string(c.name) + ", " + c.profile.windowName);
        // A fresh folder for each case, so no table or recorded call carries over to the next.
        CertificateFolder folder(c.profile);
        folder.add(c.sources);
        EXPECT_TRUE(folder.form());
        EXPECT_EQ(folder.lines(u"KODR, SKR, SUTVFR"_qs), c.lines);
        // One case has a receipt dated 20 March, and the first line must still show 10 March.
        EXPECT_EQ(folder.lines(u"DATR"_qs).value(0), u"2026-03-10"_qs) << "the certificate's date on line 1";
        // The second call is the print, after the basis dialog; value() gives an empty string if
        // it never happened, so the check fails instead of reading past the list. The mode number
        // belongs to the profile.
        EXPECT_EQ(folder.calls.value(1), QStringLiteral("print 1011010 0 %1").arg(c.profile.certificateMode));
    }
}

TEST(SpecialFundCertificate, MissingRepaymentTableWordsItsHeadingOtherwise)
{
    CertificateFolder folder(ministryProfile());
    folder.add({.assignments = {change(2210, 12, "10.00")}});
    ASSERT_TRUE(folder.form());
    // Index 4 is the line after the four fixed receipt lines.
    EXPECT_EQ(folder.lines(u"NKODR"_qs).value(4), common::ToOemLetters(kNoRepayment));
}

// Cancelling makes the forming return false like a failure does, but without a message. The gauge
// is hidden although it was never shown, so the clean-up runs on this path too.
TEST(SpecialFundCertificate, CancelledPickEndsSilentlyInBothRegisters)
{
    for (const ChangeProfile *profile : {&ministryProfile(), &mainUnitProfile()}) {
        SCOPED_TRACE(profile->windowName);
        CertificateFolder folder(*profile);
        folder.add({.assignments = {change(2210, 12, "10.00")}});
        EXPECT_FALSE(folder.form(QString()));
        EXPECT_TRUE(folder.messages.shown.isEmpty());
        EXPECT_TRUE(folder.calls.isEmpty());
        EXPECT_EQ(folder.gauge.calls, QStringList{u"HideGauge"_qs});
    }
}

TEST(SpecialFundCertificate, FailuresShowTheMessageAndPrintNothing)
{
    // The main spending unit's register without its other receipts.
    CertificateFolder mainUnit(mainUnitProfile());
    // std::nullopt replaces the default empty table, so the file doesn't exist at all.
    mainUnit.add({.assignments = {change(2210, 12, "10.00")}, .otherReceipts = std::nullopt});
    EXPECT_FALSE(mainUnit.form());
    EXPECT_EQ(mainUnit.messages.shown, QStringList{kFailure});
    EXPECT_TRUE(mainUnit.calls.isEmpty());
    // Looks at the last call only: whatever the gauge showed before the failure, it must end
    // hidden.
    EXPECT_EQ(mainUnit.gauge.calls.value(mainUnit.gauge.calls.size() - 1), u"HideGauge"_qs);

    // A missing template: the last run's lines are gone, none are added.
    CertificateFolder ministry(ministryProfile());
    ministry.add({.assignments = {change(2210, 12, "10.00")}});
    // A work table with one row of certificate Д-1 plays the result of an earlier run. The builder
    // takes paths relative to the folder, hence the conversion below.
    const QString lastRun = ministry.dm->workPath(u"ZmmsiTmp.Dbf"_qs);
    ministry.builder.addTable(QDir(ministry.folder.path()).relativeFilePath(lastRun),
                              fixtures::SpecialFundCertificateFieldList(), {{u"1"_qs, u"2"_qs, u"5"_qs, u"Д-1"_qs}},
                              dbf::kLanguageByte866);
    // Without this check the final one would also pass if the table had never been written.
    ASSERT_TRUE(QFile::exists(lastRun));
    ASSERT_TRUE(QFile::remove(ministry.folder.file(u"Zzminmsi.Dbf"_qs)));
    EXPECT_FALSE(ministry.form());
    EXPECT_EQ(ministry.messages.shown, QStringList{kFailure});
    EXPECT_TRUE(ministry.calls.isEmpty());
    // A failed forming must not leave the earlier certificate's lines behind, where they could be
    // taken for the new ones.
    EXPECT_FALSE(QFile::exists(lastRun));
}

// KVK 350 and 351 share the rest of the identity, so they must not split the certificate into two
// prints. Their amounts add up to 10 + 5 = 15 on one expenditure line, which carries 351.
TEST(SpecialFundCertificate, RowsDifferingOnlyInTheirDepartmentMakeOnePass)
{
    CertificateFolder folder(ministryProfile());
    folder.add({.assignments = {change(2210, 12, "10.00"), change(2210, 12, "5.00", {{u"KVK"_qs, u"351"_qs}})},
                .repayment = {{}}});
    EXPECT_TRUE(folder.form());
    EXPECT_EQ(folder.calls, (QStringList{u"basis 1"_qs, u"print 1011010 0 1"_qs}));
    // Index 4 is the expenditure total here, because the empty repayment table adds no line after
    // the four receipt lines.
    EXPECT_EQ(folder.lines(u"KODR, SKR, SUTVFR, KVKR"_qs).value(4), u"10|12|15.00|351"_qs);
}

// The captions' bytes in the 866 table: a parameter's through ToOemLetters
// (Latin i, the middle dot 0xFA, the plain quote), the statement's constant
// and a dictionary name as they are.
TEST(SpecialFundCertificate, CaptionBytesOfEachPath)
{
    CertificateFolder folder(ministryProfile());
    folder.add({.assignments = {change(2210, 12, "10.00")},
                .repayment = {{}},
                .otherReceipts = {{receipt(25010100, 0, "300.00")}}});
    ASSERT_TRUE(folder.form());
    // Reads the raw bytes of the file instead of using lines(), which would hand back text already
    // decoded.
    const auto captions = testsupport::readBack(folder.dm->workPath(u"ZmmsiTmp.Dbf"_qs)).live;
    // Fatal, because the checks below go up to index 4.
    ASSERT_GE(captions.size(), 5u);
    // Character fields in a dBase table are padded with spaces to their width, so the padding is
    // cut off before comparing.
    const auto caption = [&](std::size_t line) { return captions[line].at(u"NKODR"_qs).trimmed(); };
    EXPECT_EQ(caption(0), QByteArray::fromHex("498d984920 8d8084958e8486858d8d9f 202d20 e3e1ecaea3ae"));
    EXPECT_EQ(caption(1), QByteArray::fromHex("e320e2aeace320e7a8e1ab693a"));
    EXPECT_TRUE(caption(2).contains(QByteArray::fromHex("aaaba0e1a8e469aaa0e669fa"))) << caption(2).toHex().data();
    const auto dictionary = testsupport::readBack(folder.folder.file(u"kldoh.dbf"_qs)).live;
    ASSERT_FALSE(dictionary.empty());
    EXPECT_EQ(caption(3), dictionary[0].at(u"NAMEP"_qs).trimmed());
    EXPECT_TRUE(caption(4).startsWith(QByteArray::fromHex("9469ada0ade1e3a2a0adadef28")));
    EXPECT_TRUE(caption(4).contains(QByteArray::fromHex("a7aea1aea222efa7a0adadef")));
}

// An item is enabled when its register's print slot is set and disabled when the windows are
// empty. The two registers name their item differently, hence the pairs.
TEST(SpecialFundCertificate, PrintMenuItemsFollowTheirPrintAndTheMode)
{
    const std::pair<const ChangeProfile *, const char *> items[] = {{&ministryProfile(), "acPrintPlanZmSFI2"},
                                                                    {&mainUnitProfile(), "N3"}};
    for (const auto &[profile, item] : items) {
        SCOPED_TRACE(item);
        CertificateFolder folder(*profile);
        // The init captures turn the structured bindings into ordinary variables, as a lambda
        // could not capture bindings directly before C++20.
        const auto enabled = [&, profile = profile, item = item](ChangeRegisterWindows windows) {
            std::unique_ptr<TfrmR_KoshtZm> window;
            // The profile's notices flag selects the window class; holding both through the base
            // pointer lets the lookup of the action stay the same.
            if (profile->notices)
                window = std::make_unique<TfrmR_KoshtZm>(*folder.dm, folder.gauge, std::move(windows));
            else
                window = std::make_unique<TfrmR_KoshtZmGl>(*folder.dm, folder.gauge, std::move(windows));
            return window->findChild<QAction *>(QLatin1String(item))->isEnabled();
        };
        EXPECT_TRUE(enabled(folder.recordingWindows()));
        EXPECT_FALSE(enabled({}));
    }

    // In consolidated mode the item neither picks nor prints.
    CertificateFolder folder(ministryProfile());
    folder.add({.assignments = {change(2210, 12, "10.00")}});
    folder.dm->settings.Vrosp = u"звед."_qs;
    bool listShown = false;
    // Nothing should open, but if a list did, this closes it so that the test fails instead of
    // hanging in a modal loop.
    QTimer::singleShot(0, [&] {
        if (QWidget *list = QApplication::activeModalWidget()) {
            listShown = true;
            list->close();
        }
    });
    // Calls the menu's own entry and not form(), whose queued answer asserts that a list is open.
    printSpecialFundCertificate(*folder.reg, folder.recordingWindows(), nullptr);
    // Runs the pending timer now. It refers to listShown, a local variable, and must not be left
    // to fire after the test has ended.
    QCoreApplication::processEvents();
    EXPECT_FALSE(listShown);
    EXPECT_TRUE(folder.calls.isEmpty());
    EXPECT_TRUE(folder.messages.shown.isEmpty());
}

TEST(SpecialFundCertificate, DemoFolderFormsTheMinistrysCertificate)
{
    // Uses the constructor with a builder of its own, so the standard templates and dictionaries
    // are not added and the demo set has to bring them.
    CertificateFolder folder(ministryProfile(),
                             [](fixtures::FolderBuilder &builder) { fixtures::addDemoFolder(builder); });
    // Replaces the constructor's 2026 by the current year before the forming looks for the year's
    // tables.
    folder.dm->settings.OnYear = QString::number(qz::today().year());
    EXPECT_TRUE(folder.form(u"Д-8"_qs));
    ASSERT_EQ(folder.printed.size(), 1u);
    QStringList kinds;
    for (const QString &line : folder.lines(u"KODR, SKR, SUTVFR"_qs))
        kinds << line;
    // The sums hold together: 300 + 120 = 420 of receipts; 1200 + 600 = 1800 for group 2100; 1800
    // - 240 = 1560 for group 2000; and 1560 + 120 + 1200 of credits = 2880 of expenditure.
    EXPECT_EQ(kinds,
              (QStringList{u"14|10|420.00"_qs, u"18|10|0.00"_qs, u"14|10|300.00"_qs, u"25010100|10|300.00"_qs,
                           u"15|10|120.00"_qs, u"602100|10|120.00"_qs, u"16|25|-600.00"_qs, u"4122|25|-600.00"_qs,
                           u"10|12|2880.00"_qs, u"18|12|0.00"_qs, u"2000|12|1560.00"_qs, u"2100|12|1800.00"_qs,
                           u"2110|12|1200.00"_qs, u"2120|12|600.00"_qs, u"2200|12|-240.00"_qs, u"2282|12|-240.00"_qs,
                           u"5000|12|120.00"_qs, u"4112|23|1200.00"_qs}));
}

} // namespace specialfundtests
