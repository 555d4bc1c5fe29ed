#include "period_plans/planfixture.h"

#include "period_plans/core/planloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/exchange/planexport.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "fixtures/folderbuilder.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "support/dbfbytes.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/recordingsavechooser.h"
#include "support/roundtrip.h"
#include "support/tempfolder.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

const QString kTemplate = u"ZzPvdb.Dbf"_qs;
const QString kWorkFile = u"fPvdb__350021.dbf"_qs;
const QString kMismatch = u"question: Виявлено помилки:\r\rСуми річного плану використання бюджетних коштів"
                          u"\rне відповідають сумам помісячного плану!\r\rВи бажаєте виконати запис на змінний "
                          u"магнітний носій ?"_qs;

// A stored row of unit 350021 under KEKVB 2281.
fixtures::Row exportRow(int kvk, int sk, const char *sutvg, const char *sutvsg, const char *sutvr)
{
    return planRow({{u"BUDGET"_qs, u"9900000000"_qs},
                    {u"KVK"_qs, QString::number(kvk)},
                    {u"KPOL"_qs, u"350021"_qs},
                    {u"KPK"_qs, u"3501010"_qs},
                    {u"KEKVB"_qs, u"2281"_qs},
                    {u"KEKV"_qs, u"2210"_qs},
                    {u"SK"_qs, QString::number(sk)},
                    {u"SUTVG"_qs, QString::fromLatin1(sutvg)},
                    {u"SUTVSG"_qs, QString::fromLatin1(sutvsg)},
                    {u"SUTVR"_qs, QString::fromLatin1(sutvr)}});
}

fixtures::Row yearlyPlan(int kvk, const char *general, const char *special = "0")
{
    return exportRow(kvk, 10, general, special, "0");
}

fixtures::Row monthlyPlan(int kvk, int sk, const char *year)
{
    return exportRow(kvk, sk, "0", "0", year);
}

// The template's fields: the plan-of-use row.
std::vector<testsupport::RawField> exchangeFields()
{
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> result;
        for (const dbf::FieldDef &field : common::PlanOfUseFieldList().fields)
            result.push_back(field.name.toLatin1());
        return result;
    }();
    std::vector<testsupport::RawField> fields;
    const dbf::FieldList layout = common::PlanOfUseFieldList();
    for (std::size_t i = 0; i < names.size(); ++i)
        fields.push_back(
            {names[i].constData(), layout.fields[i].type, layout.fields[i].width, layout.fields[i].decimals});
    return fields;
}

class PlanExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::FolderBuilder(folder.path())
            .addTable(kTemplate, common::PlanOfUseFieldList(), {}, dbf::kLanguageByte1251);
    }

    PlanFolder folder;
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
    testsupport::RecordingSaveChooser chooser;
    testsupport::TempFolder media;
};

} // namespace

TEST_F(PlanExport, TheGeneralFundTotalsAreComparedPerKvkOverEveryGroup)
{
    struct Case {
        const char *name;
        std::vector<fixtures::Row> rows;
        bool differs;
    };
    const std::vector<Case> cases = {
        {"equal", {yearlyPlan(350, "1000000.00"), monthlyPlan(350, 11, "1000000.00")}, false},
        {"one kopeck apart", {yearlyPlan(350, "1000000.00"), monthlyPlan(350, 11, "999999.99")}, true},
        {"yearly rows only", {yearlyPlan(350, "100.00")}, true},
        {"monthly rows only", {monthlyPlan(350, 11, "100.00")}, true},
        {"no general-fund rows", {monthlyPlan(350, 12, "100.00")}, true},
        {"the special fund apart",
         {yearlyPlan(350, "100.00", "50.00"), monthlyPlan(350, 11, "100.00"), monthlyPlan(350, 12, "70.00")},
         false},
        {"two kvks, the second apart",
         {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "100.00"), yearlyPlan(351, "200.00"),
          monthlyPlan(351, 11, "150.00")},
         true},
        {"two kvks in different order, equal",
         {yearlyPlan(351, "200.00"), yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "60.00"),
          monthlyPlan(351, 11, "200.00"), monthlyPlan(350, 11, "40.00")},
         false},
        {"a kvk of one side only",
         {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "100.00"), yearlyPlan(351, "0.00")},
         true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString table = QStringLiteral("Pvdb_%1.dbf").arg(i + 50);
        folder.addYearTable(table, c.rows);
        const QString mismatch = planTotalsMismatch(folder.dm(), table);
        EXPECT_EQ(!mismatch.isEmpty(), c.differs) << mismatch.toStdString();
    }
}

TEST_F(PlanExport, SaysWhatStopsItAndLeavesNoWorkFile)
{
    struct Case {
        const char *name;
        bool loaded;
        std::deque<bool> answers; // to the question of the totals
        QString target;           // the save dialog's answer, empty a cancel
        bool templateMissing;
        QStringList shown; // the messages, a trailing "*" any text after
    };
    const QString good = media.file(u"Pvdb__350021.dbf"_qs);
    const QString blocked = folder.file(kYearTable) + u"/Pvdb__350021.dbf"_qs;
    const QString done =
        u"message: Файл річного та помісячного плану використання бюджетних коштів "_qs + good + u" зформовано!"_qs;
    const QString missing =
        u"message: Файл ZzPvdb.Dbf не знайдено!\rПеревірте його існування в папці "_qs + folder.path();
    const std::vector<Case> cases = {
        {"nothing loaded", false, {}, good, false, {u"message: Потрібно завантажити дані!"_qs}},
        {"No to the question", true, {false}, good, false, {kMismatch}},
        {"the dialog cancelled", true, {true}, {}, false, {kMismatch}},
        {"the template missing", true, {true}, good, true, {kMismatch, missing}},
        {"the final copy failing", true, {true}, blocked, false, {kMismatch, u"message: *"_qs}},
        {"written", true, {true}, good, false, {kMismatch, done}},
    };
    folder.addYearTable(kYearTable, {yearlyPlan(350, "100.00"), monthlyPlan(350, 11, "90.00")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = c.answers;
        chooser.answers = {c.target};
        QFile::remove(good);
        folder.dm().dxMemPvdb_gg.close();
        if (c.loaded) {
            ASSERT_TRUE(loadPlanRows(folder.dm(), u"2281"_qs, gauge));
        }
        if (c.templateMissing)
            QFile::rename(folder.file(kTemplate), folder.file(u"away.dbf"_qs));

        acSavePvdbExecute(folder.dm(), kYearTable, nullptr);

        ASSERT_EQ(messages.shown.size(), c.shown.size()) << messages.shown.join(u'|').toStdString();
        for (qsizetype i = 0; i < c.shown.size(); ++i) {
            if (c.shown[i].endsWith(u'*'))
                EXPECT_TRUE(messages.shown[i].startsWith(c.shown[i].chopped(1)));
            else
                EXPECT_EQ(messages.shown[i], c.shown[i]);
            EXPECT_FALSE(c.shown[i] != done && messages.shown[i].contains(u"зформовано"_qs));
        }
        EXPECT_FALSE(QFileInfo::exists(folder.table(kWorkFile))) << "the work file goes with the export";
        EXPECT_FALSE(QFileInfo::exists(folder.file(kWorkFile)));
        EXPECT_EQ(QFileInfo::exists(good), c.target == good && c.shown.contains(done));
        if (c.templateMissing)
            QFile::rename(folder.file(u"away.dbf"_qs), folder.file(kTemplate));
    }
    EXPECT_EQ(chooser.captions.value(0), u"Зберегти документи в файлі DBF "_qs);
    EXPECT_EQ(QFileInfo(chooser.offered.value(0)).fileName(), u"Pvdb__350021.dbf"_qs);
}

namespace {

// The stored texts of a yearly row under 2281 and of a monthly row under
// 2282, each amount its own, so that a field out of place shows.
std::map<QString, QString> exchangeValues(bool monthlyRow)
{
    std::map<QString, QString> values = {
        {u"BUDGET"_qs, u"9900000000"_qs}, {u"SRK"_qs, u"2"_qs},      {u"KVK"_qs, u"350"_qs},
        {u"KPOL"_qs, u"350021"_qs},       {u"UTRV"_qs, u"26"_qs},    {u"VTRV"_qs, u"1"_qs},
        {u"KPK"_qs, u"3501010"_qs},       {u"KFK"_qs, u"0"_qs},      {u"KEKVB"_qs, u"2281"_qs},
        {u"KEKV"_qs, u"2210"_qs},         {u"SK"_qs, u"10"_qs},      {u"SUTVG"_qs, u"-1234.56"_qs},
        {u"SUTVSG"_qs, u"78.90"_qs},      {u"SUTVR"_qs, u"0.00"_qs},
    };
    for (int month = 1; month <= 12; ++month)
        values[QStringLiteral("SUTV%1").arg(month)] = u"0.00"_qs;
    if (!monthlyRow)
        return values;
    values[u"KEKVB"_qs] = u"2282"_qs;
    values[u"KEKV"_qs] = u"2230"_qs;
    values[u"SK"_qs] = u"11"_qs;
    values[u"SUTVG"_qs] = u"0.00"_qs;
    values[u"SUTVSG"_qs] = u"0.00"_qs;
    values[u"SUTVR"_qs] = u"81.00"_qs;
    for (int month = 1; month <= 12; ++month)
        values[QStringLiteral("SUTV%1").arg(month)] = QStringLiteral("%1.25").arg(month);
    return values;
}

// The working row an editor posts for the stored texts.
Values workingValues(const std::map<QString, QString> &texts)
{
    Values values;
    for (const dbf::FieldDef &field : common::PlanOfUseFieldList().fields) {
        const QString text = texts.at(field.name);
        if (field.decimals > 0)
            values.emplace_back(field.name, QVariant::fromValue(data::Money::parse(text)));
        else if (field.type == 'N')
            values.emplace_back(field.name, text.toLongLong());
        else
            values.emplace_back(field.name, text);
    }
    return values;
}

} // namespace

// A yearly and a monthly row saved through the register the editors save
// through, exported beside a removed row, read back byte by byte and by
// another reader.
TEST_F(PlanExport, SavedRowsOfEveryCodeAreWrittenAsTheTemplateLaysThemOut)
{
    folder.addYearTable(kYearTable, {yearlyPlan(350, "999.00")}, {0});
    ASSERT_TRUE(loadPlanRows(folder.dm(), u"2281"_qs, gauge));
    PlanOfUseRegister reg(folder.dm(), [] { return u"2281"_qs; });
    const std::map<QString, QString> rows[] = {exchangeValues(false), exchangeValues(true)};
    for (const std::map<QString, QString> &row : rows) {
        appendWorking(folder.dm(), workingValues(row));
        reg.writeRow(1, {}, 0);
    }
    const QByteArray yearTable = testsupport::readFile(folder.file(kYearTable));
    const QString target = media.file(u"Pvdb__350021.dbf"_qs);
    messages.answers = {true};
    chooser.answers = {target};

    acSavePvdbExecute(folder.dm(), kYearTable, nullptr);

    ASSERT_EQ(messages.shown.size(), 2) << messages.shown.join(u'|').toStdString();
    EXPECT_TRUE(messages.shown[1].contains(u"зформовано"_qs));
    EXPECT_EQ(testsupport::readFile(folder.file(kYearTable)), yearTable) << "the year table is only read";
    const QByteArray file = testsupport::readFile(target);
    EXPECT_FALSE(QFileInfo::exists(folder.table(kWorkFile)));
    EXPECT_FALSE(QFileInfo::exists(folder.file(kWorkFile)));
    const QByteArray header = testsupport::dbfHeader(exchangeFields(), 2, dbf::kLanguageByte1251);
    EXPECT_EQ(testsupport::undatedHeader(file), testsupport::undatedHeader(header));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(int(quint8(file[1])), today.year() - 1900);
    EXPECT_EQ(int(file[2]), today.month());
    EXPECT_EQ(int(file[3]), today.day());
    EXPECT_EQ(file.mid(header.size()),
              testsupport::dbfRecord(exchangeFields(), rows[0]) + testsupport::dbfRecord(exchangeFields(), rows[1])
                  + '\x1A');

    const testsupport::DbfRead read = testsupport::readDbf(target);
    EXPECT_EQ(read.encoding, u"cp1251"_qs);
    ASSERT_EQ(read.records.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        testsupport::expectRecord(read, i, exchangeFields(), rows[i]);
}
