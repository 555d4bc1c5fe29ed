#include "estimates/prints/zsffixture.h"

#include "estimates/prints/iplanprint.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"
#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Qt::StringLiterals;
using data::MemFieldKind;
using testsupport::RecordingGauge;
using testsupport::u8;
using zsftests::Fields;
using zsftests::SummaryFolder;

// A row of "ZdbmiTmp.dbf" of the unit 350021 of office 26 and programme
// 3501010 of the state budget: the code, the year and the months from
// January; `changes` replace or add fields.
Fields workRow(const QString &kekv, const QString &year, const QStringList &months, const Fields &changes = {})
{
    Fields row = {{"BUDGETR", "9900000000"}, {"SRKR", "2"},  {"KVKR", "350"},     {"KPOLR", "350021"},
                  {"UTRVR", "26"},           {"VTRVR", "1"}, {"KPKR", "3501010"}, {"KFKR", "0"},
                  {"KEKVR", kekv},           {"SKR", "11"},  {"SUTVRR", year}};
    for (int month = 0; month < months.size(); ++month)
        row[u"SUTV%1R"_s.arg(month + 1)] = months[month];
    for (const auto &[field, value] : changes)
        row[field] = value;
    return row;
}

std::vector<Fields> withChanges(std::vector<Fields> rows, const Fields &changes)
{
    for (Fields &row : rows) {
        for (const auto &[field, value] : changes)
            row[field] = value;
    }
    return rows;
}

// A name of `length` characters in words.
QString nameOf(int length)
{
    QString name = u8("Управління освіти і науки ").repeated(length / 10 + 1).left(length);
    if (name.endsWith(u' '))
        name[length - 1] = u'а';
    return name;
}

// The first line an element of the title printed.
const report::TextRun *titleRun(const report::LaidOutDocument &document, const QString &element)
{
    for (const report::TextRun &run : document.pages.front().texts) {
        if (run.band == u"title" && run.element == element)
            return &run;
    }
    return nullptr;
}

// The lines of a name box of the title: from the top of the name to the
// caption under its rule, in lines of the name's font.
int boxLines(const report::LaidOutDocument &document, const QString &name)
{
    const report::TextRun *text = titleRun(document, name);
    const report::TextRun *caption = titleRun(document, name + u"Caption"_s);
    if (text == nullptr || caption == nullptr)
        return 0;
    return int(std::lround((caption->box.top() - text->box.top()) / text->box.height()));
}

// A folder of the state budget with the unit 350021 in the network of two
// offices, the economic codes in NDI and a stale copy of them in the folder,
// the signers and the names of the codes.
class IndividualPlanFolder : public SummaryFolder {
public:
    IndividualPlanFolder()
    {
        common::Tdm &dm = this->dm();
        dm.settings.BudgetVidB = u8("ДБ");
        dm.settings.NReg = u8(" Волинська область ");
        dm.settings.PKer = u8("Начальник управління");
        dm.settings.Ker = u8("О. Петренко");
        dm.settings.PKeru = u8("Директор");
        dm.settings.Keru = u8("І. Коваль");
        dm.settings.PBuh = u8("Головний бухгалтер");
        dm.settings.Buh = u8("Н. Шевчук");
        addNetwork({
            {{"KPOL", "350021"}, {"UTRV", "2"}, {"NPOP", u8("Чужа установа")}, {"KOKPO", "99999999"}},
            {{"KPOL", "350021"}, {"UTRV", "26"}, {"NPOP", u8("Центр обліку")}, {"KOKPO", "02125000"}},
        });
        const auto code = [](const char *kekv, const char *name) {
            return fixtures::Row{QString::fromLatin1(kekv), {}, u8(name), {}};
        };
        builder().addTable(u"NDI/KLstt.dbf"_s, fixtures::KlsttFieldList(),
                           {code("2110", "Оплата праці"), code("2120", "Нарахування на оплату праці"),
                            code("5000", "Інші видатки")},
                           dbf::kLanguageByte866);
        // A stale copy of another spelling, which the print refreshes.
        builder().addTable(u"KLSTT.DBF"_s, fixtures::KlsttFieldList(), {code("2110", "Стара назва")},
                           dbf::kLanguageByte866);
        setStateNames(u8("Міністерство фінансів"), u8("Керівництво у сфері фінансів"));
    }

    // The names of the main spending unit 350 and the programme 3501010 in
    // the caches the form and its box sizes read.
    void setStateNames(const QString &unit, const QString &programme)
    {
        common::Tdm &dm = this->dm();
        const std::vector<data::MemField> fields = {{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}};
        dm.tbKpkAll.replaceContent(fields, {{3500000, unit}, {3501010, programme}});
        dm.dxMemR_ZPP.replaceContent(fields, {{3500000, unit}, {3501010, programme}});
    }

    // A local budget 0310000000 of classifier `classifier` whose main
    // spending unit 35 has its own name, with the programme 0100150 and the
    // functional code 010116.
    void setLocalNames(const char *classifier, const QString &unit, const QString &programme)
    {
        common::Tdm &dm = this->dm();
        dm.settings.BudgetVidB = u8(classifier);
        const std::vector<data::MemField> budget = {{"Code", MemFieldKind::Text},
                                                    {"Kvk", MemFieldKind::Integer},
                                                    {"Name", MemFieldKind::Text},
                                                    {"NaVk", MemFieldKind::Text}};
        dm.tbBudgets.replaceContent(budget, {{u"0310000000"_s, 35, u8("Обласний бюджет"), unit}});
        dm.dxMemR_ZPBudg.replaceContent(budget, {{u"0310000000"_s, 35, u8("Обласний бюджет"), unit}});
        const std::vector<data::MemField> programmes = {{"Kpk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}};
        dm.tbKpkMb.replaceContent(programmes, {{100150, programme}});
        const std::vector<data::MemField> functions = {{"Kfk", MemFieldKind::Integer}, {"Namep", MemFieldKind::Text}};
        dm.tbKFK.replaceContent(functions, {{10116, programme}});
        dm.dxMemR_ZPF.replaceContent(functions, {{10116, programme}});
    }

    // "ZdbmiTmp.dbf" of the rows.
    void addPlan(const std::vector<Fields> &rows)
    {
        const dbf::FieldList layout = fixtures::PlanPrintFieldList();
        std::vector<fixtures::Row> records;
        for (const Fields &values : rows) {
            fixtures::Row record;
            for (const dbf::FieldDef &field : layout.fields) {
                const auto found = values.find(field.name);
                record.push_back(found == values.end() ? QString() : found->second);
            }
            records.push_back(record);
        }
        addWorkTable(u"ZdbmiTmp.dbf"_s, layout, records);
    }
};

// Three plan codes of the general fund and a row of no departmental code.
std::vector<Fields> generalPlan()
{
    return {workRow(u"2110"_s, u"1200.00"_s, {u"100.00"_s}), workRow(u"2120"_s, u"264.00"_s, {u"22.00"_s}),
            workRow(u"2220"_s, u"1000.00"_s, {u"1000.00"_s}, {{"KVKR", "0"}}),
            workRow(u"5000"_s, u"10.00"_s, {u"10.00"_s})};
}

// The plan codes print in table order with the names of the refreshed
// dictionary, a month without plan as "0"; the unit's totals and the
// approved sum, which counts the row of no departmental code the body
// leaves out.
TEST(IndividualPlan, PrintsThePlanCodesTheTotalsAndTheApprovedSum)
{
    IndividualPlanFolder folder;
    folder.addPlan(generalPlan());
    RecordingGauge gauge;

    estimates::ShowR_iplanPr2(folder.dm(), gauge, 3501010, 0, {});

    ASSERT_EQ(folder.previews.size(), 1u) << folder.messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(gauge.calls,
              QStringList({u8("AddGaugeLine: Формування даних для індивідуального плану асигнувань загального фонду "
                              "..."),
                           u"HideGauge"_s}));
    const report::LaidOutDocument &document = folder.previews.front();
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"name"_s),
              QStringList({u8("Оплата праці"), u8("Нарахування на оплату праці"), u8("Інші видатки")}));
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"kekv"_s), QStringList({u"2110"_s, u"2120"_s, u" 5000*"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"amount_SUTV1R"_s), QStringList({u"100"_s, u"22"_s, u"10"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"amount_SUTV2R"_s), QStringList({u"0"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"amount_SUTVRR"_s),
              QStringList({u"1 200"_s, u"264"_s, u"10"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"unitFooter"_s, u"caption"_s), QStringList{u8("УСЬОГО")});
    EXPECT_EQ(zsftests::textsOf(document, u"unitFooter"_s, u"total_SUTVRR"_s), QStringList{u"1 474"_s});
    EXPECT_EQ(zsftests::textsOf(document, u"unitFooter"_s, u"total_SUTV12R"_s), QStringList{u"0"_s});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"approvedSum"_s).join(u' '),
              u8("Дві тисячі чотириста сімдесят чотири грн. 00 коп.  2 474 грн."));

    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"kokpo"_s), QStringList{u"02125000"_s});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"kpolName"_s), QStringList{u8("Центр обліку")});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"nReg"_s), QStringList{u8("Волинська область")});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"kind"_s), QStringList{u8("державний бюджет")});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"kvk"_s), QStringList{u"350"_s});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"mainUnitName"_s), QStringList{u8("Міністерство фінансів")});
    EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"approver"_s), QStringList{u8("О. Петренко")});
    EXPECT_EQ(zsftests::textsOf(document, u"summary"_s, u"head"_s), QStringList{u8("І. Коваль")});
    EXPECT_EQ(zsftests::textsOf(document, u"accountant"_s, u"accountant"_s), QStringList{u8("Н. Шевчук")});
}

// The row code of the first row chooses the title and its size, the code
// column's caption and the footnotes.
TEST(IndividualPlan, TheFundChoosesTitleCodeCaptionAndFootnotes)
{
    struct Case {
        const char *skr;
        const char *heading;
        double points;
        const char *codeCaption;
        bool footnotes;
    };
    const Case cases[] = {
        {"11", "ПЛАН асигнувань (за винятком надання кредитів з бюджету) загального фонду бюджету на 2026 рік", 11,
         "КЕКВ", true},
        {"12",
         "ПЛАН спеціального фонду бюджету (за винятком власних надходжень бюджетних установ та відповідних видатків) "
         "на 2026 рік",
         10, "код", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.skr);
        IndividualPlanFolder folder;
        folder.addPlan(withChanges(generalPlan(), {{"SKR", QString::fromLatin1(c.skr)}}));
        const report::LaidOutDocument document = estimates::layOutR_iplanPr2(folder.dm());
        ASSERT_FALSE(document.pages.empty());
        EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"heading"_s).join(u' '), u8(c.heading));
        EXPECT_EQ(titleRun(document, u"heading"_s)->font.pointSize, c.points);
        EXPECT_EQ(zsftests::textsOf(document, u"columnHeader"_s, u"kekvCaption"_s), QStringList{u8(c.codeCaption)});
        EXPECT_EQ(zsftests::textsOf(document, u"footnotes"_s, u"technicalCode"_s).isEmpty(), !c.footnotes);
        EXPECT_EQ(zsftests::textsOf(document, u"stamp"_s, u"seal"_s), QStringList{u8("М.П.**")});
    }
}

// The name boxes take one line, or two past their threshold, a local
// programme three past the second one; each sits on its rule with its code.
TEST(IndividualPlan, NameBoxesGrowByTheLengthOfTheName)
{
    struct Case {
        const char *classifier; // "ДБ" or a local one
        const char *box;        // the name element
        int length;
        int lines;
    };
    const Case cases[] = {
        {"ДБ", "mainUnitName", 95, 1},           {"ДБ", "mainUnitName", 96, 2},
        {"ДБ", "stateProgrammeName", 75, 1},     {"ДБ", "stateProgrammeName", 76, 2},
        {"ДБ", "stateProgrammeName", 151, 2},    {"ТКВМБ", "mainUnitName", 95, 1},
        {"ТКВМБ", "mainUnitName", 96, 2},        {"ТКВМБ", "localProgrammeName", 75, 1},
        {"ТКВМБ", "localProgrammeName", 76, 2},  {"ТКВМБ", "localProgrammeName", 150, 2},
        {"ТКВМБ", "localProgrammeName", 151, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.length) + " " + c.classifier);
        const bool state = u8(c.classifier) == u8("ДБ");
        IndividualPlanFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        const bool unitBox = QLatin1String(c.box) == u"mainUnitName";
        const QString unit = unitBox ? nameOf(c.length) : u8("Управління");
        const QString programme = unitBox ? u8("Освіта") : nameOf(c.length);
        if (state) {
            folder.setStateNames(unit, programme);
            folder.addPlan(generalPlan());
        } else {
            folder.setLocalNames(c.classifier, unit, programme);
            folder.addPlan(withChanges(generalPlan(),
                                       {{"BUDGETR", "0310000000"}, {"KVKR", "35"}, {"KPKR", "0"}, {"KFKR", "10116"}}));
        }
        const report::LaidOutDocument document = estimates::layOutR_iplanPr2(folder.dm());
        ASSERT_FALSE(document.pages.empty());
        const QString box = QLatin1String(c.box);
        EXPECT_EQ(zsftests::textsOf(document, u"title"_s, box).join(QString()).size(), c.length);
        EXPECT_EQ(boxLines(document, box), c.lines);
        const QString code = unitBox ? u"kvk"_s : box.chopped(4);
        ASSERT_TRUE(titleRun(document, code));
        EXPECT_DOUBLE_EQ(titleRun(document, code)->box.top(), titleRun(document, box)->box.top());
    }
}

// The programme line of the classifier: the state code and name for "ДБ";
// the functional code and name for "ТКВМБ"; "ПКВМБ" the programme's, its
// last four digits when the third is 0.
TEST(IndividualPlan, ProgrammeLineFollowsTheClassifier)
{
    struct Case {
        const char *classifier;
        QStringList state; // code and name
        QStringList local;
    };
    const Case cases[] = {
        {"ДБ", {u"3501010"_s, u8("Керівництво у сфері фінансів")}, {}},
        {"ТКВМБ", {}, {u"010116"_s, u8("Освіта")}},
        {"ПКВМБ", {}, {u"0150"_s, u8("Освіта")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classifier);
        IndividualPlanFolder folder;
        folder.dm().settings.BudgetVidB = u8(c.classifier);
        if (u8(c.classifier) == u8("ДБ")) {
            folder.addPlan(generalPlan());
        } else {
            folder.setLocalNames(c.classifier, u8("Управління"), u8("Освіта"));
            folder.addPlan(
                withChanges(generalPlan(),
                            {{"BUDGETR", "0310000000"}, {"KVKR", "35"}, {"KPKR", "100150"}, {"KFKR", "10116"}}));
        }
        const report::LaidOutDocument document = estimates::layOutR_iplanPr2(folder.dm());
        ASSERT_FALSE(document.pages.empty());
        EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"stateProgramme"_s)
                      + zsftests::textsOf(document, u"title"_s, u"stateProgrammeName"_s),
                  c.state);
        EXPECT_EQ(zsftests::textsOf(document, u"title"_s, u"localProgramme"_s)
                      + zsftests::textsOf(document, u"title"_s, u"localProgrammeName"_s),
                  c.local);
    }
}

// Amounts follow SumK, zeros included.
TEST(IndividualPlan, KopecksShowWithTheSetting)
{
    IndividualPlanFolder folder;
    folder.dm().settings.SumK = u8("коп.");
    folder.addPlan(generalPlan());
    const report::LaidOutDocument document = estimates::layOutR_iplanPr2(folder.dm());
    EXPECT_EQ(zsftests::textsOf(document, u"detail"_s, u"amount_SUTV2R"_s),
              QStringList({u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    EXPECT_EQ(zsftests::textsOf(document, u"unitFooter"_s, u"total_SUTVRR"_s), QStringList{u"1 474.00"_s});
}

// No row of a departmental code names the programme; a missing work table
// gives the form's failure; the progress window is hidden either way.
TEST(IndividualPlan, NoRowsOrNoTableShowTheirMessage)
{
    struct Case {
        bool table;
        QString message;
    };
    const Case cases[] = {
        {true, u8("message: По КПК: 3501010; КФК: 0 інформація відсутня !")},
        {false, u8("message: Неможливо загрузити файл\r помилкова структура або невірні дані!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        IndividualPlanFolder empty;
        if (c.table)
            empty.addPlan({workRow(u"2110"_s, u"100.00"_s, {}, {{"KVKR", "0"}})});
        RecordingGauge gauge;
        estimates::ShowR_iplanPr2(empty.dm(), gauge, 3501010, 0, {});
        EXPECT_TRUE(empty.previews.empty());
        EXPECT_EQ(empty.messages.shown, QStringList{c.message});
        EXPECT_EQ(gauge.calls.last(), u"HideGauge"_s);
    }
}

// The PDF of the form reads back word for word, Cyrillic included.
TEST(IndividualPlan, PdfReadsAsPrinted)
{
    IndividualPlanFolder folder;
    folder.addPlan(generalPlan());
    const report::LaidOutDocument document = estimates::layOutR_iplanPr2(folder.dm());
    EXPECT_EQ(testsupport::wordsReadOtherwise(document, folder.file(u"plan.pdf"_s)), QStringList());
}

} // namespace
