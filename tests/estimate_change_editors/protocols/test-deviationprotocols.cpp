#include "protocolfolder.h"

#include "estimate_change_editors/protocols/deviationprotocols.h"
#include "estimate_change_editors/protocols/deviationrules.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tdm.h"
#include "platform/core/error.h"
#include "platform/dbf/languagebyte.h"
#include "platform/report/report.h"
#include "platform/sql/query.h"
#include "platform/sql/rowsource.h"
#include "platform/ui/reportpreview.h"
#include "support/laidouttexts.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace estimate_change_editors;
using namespace protocoltests;
using testsupport::linesOf;

namespace {

// A notice and its changes under each way a deviation arises, in file order:
//   2210: the notice of 100 000 and 500 of the special fund, changes of
//         60 000 with 500 and of 40 000 with no special fund (deviation 0);
//   2240: a change of 1 234.56 only (its minus);
//   2250: the notice only, typed as 1.5 thousand (its amount);
//   2800: a change row with KPOL 0 (labelled and counted as the notice).
std::vector<Fields> annualCases()
{
    const auto unit = [](const char *kpol, const char *vtrv) {
        return Fields{{u"KPOL"_qs, QLatin1String(kpol)}, {u"UTRV"_qs, u"26"_qs}, {u"VTRV"_qs, QLatin1String(vtrv)}};
    };
    const auto with = [](Fields fields, const Fields &more) {
        fields.insert(more.begin(), more.end());
        return protocolRow(fields);
    };
    return {
        with(unit("350022", "3"), {{u"KEKV"_qs, u"2210"_qs}, {u"SUTVGR"_qs, u"40000.00"_qs}}),
        with(unit("350021", "1"), {{u"KEKV"_qs, u"2240"_qs}, {u"SUTVGR"_qs, u"1234.56"_qs}}),
        protocolRow({{u"KEKV"_qs, u"2210"_qs}, {u"SUTVGR"_qs, u"100000.00"_qs}, {u"SUTVSGR"_qs, u"500.00"_qs}}),
        protocolRow({{u"KEKV"_qs, u"2250"_qs}, {u"SUTVGR"_qs, u"1500.00"_qs}}),
        with(unit("350021", "1"),
             {{u"KEKV"_qs, u"2210"_qs}, {u"SUTVGR"_qs, u"60000.00"_qs}, {u"SUTVSGR"_qs, u"500.00"_qs}}),
        protocolRow({{u"KEKV"_qs, u"2800"_qs}, {u"UTRV"_qs, u"26"_qs}, {u"SUTVGR"_qs, u"300.00"_qs}}),
    };
}

TEST(AnnualDeviationProtocol, DeviationsOfEachCodeAndTheTotalInTheBudgetsFormat)
{
    struct Amounts {
        QStringList general, special, groups, specialGroups, totals;
    };
    const Amounts state{{u"100 000"_qs, u"60 000"_qs, u"40 000"_qs, u"1 235"_qs, u"1 500"_qs, u"300"_qs},
                        {u"500"_qs, u"500"_qs},
                        {u"0"_qs, u"-1 235"_qs, u"1 500"_qs, u"300"_qs},
                        {u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs},
                        {u"565"_qs, u"0"_qs}};
    const Amounts local{{u"100000.00"_qs, u"60000.00"_qs, u"40000.00"_qs, u"1234.56"_qs, u"1500.00"_qs, u"300.00"_qs},
                        {u"500.00"_qs, u"500.00"_qs},
                        {u"0.00"_qs, u"-1234.56"_qs, u"1500.00"_qs, u"300.00"_qs},
                        {u"0.00"_qs, u"0.00"_qs, u"0.00"_qs, u"0.00"_qs},
                        {u"565.44"_qs, u"0.00"_qs}};
    // The programme column is KFK under "ТКВМБ", otherwise KPK, its leading
    // zeros kept and under "ПКВМБ" as the certificates print it.
    const struct {
        const char *kind;
        const char *classifier;
        const char *caption;
        const char *programme;
        const Amounts &amounts;
    } cases[] = {
        {"ДБ", "ДБ", "КПК", "3501010", state},
        {"МБ", "ТКВМБ", "КФК", "000010", local},
        {"МБ", "ПКВМБ", "КПК", "1010", local},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.classifier);
        ProtocolFolder folder(QString::fromUtf8(c.kind));
        folder.dm().settings.BudgetVidB = QString::fromUtf8(c.classifier);
        folder.addAnnualRows(annualCases());
        const auto document = layOutChZmDovRPr(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(document->pages.size(), 1u);
        EXPECT_EQ(document->initialZoom, 80);
        EXPECT_EQ(linesOf(*document, u"title"_qs, u"line1"_qs), QStringList{u"довідка № 12 від 05 березня 2025р."_qs});
        EXPECT_EQ(linesOf(*document, u"title"_qs, u"kvk"_qs), QStringList{u"350"_qs});
        EXPECT_EQ(linesOf(*document, u"title"_qs, u"caption4"_qs), QStringList{QString::fromUtf8(c.caption)});
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"kind"_qs),
                  (QStringList{u"Довідка Мінфіну"_qs, u"Зміни згідно довідки"_qs, u"Зміни згідно довідки"_qs,
                               u"Зміни згідно довідки"_qs, u"Довідка Мінфіну"_qs, u"Довідка Мінфіну"_qs}));
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"kpol"_qs),
                  (QStringList{u"350021"_qs, u"350022"_qs, u"350021"_qs}));
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"utrv"_qs).size(), 4);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"programme"_qs), QStringList(6, QString::fromLatin1(c.programme)));
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutvgr"_qs), c.amounts.general);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutvsgr"_qs), c.amounts.special);
        EXPECT_EQ(linesOf(*document, u"groupFooter"_qs, u"kekv"_qs),
                  (QStringList{u"2210"_qs, u"2240"_qs, u"2250"_qs, u"2800"_qs}));
        EXPECT_EQ(linesOf(*document, u"groupFooter"_qs, u"Nrvg"_qs), c.amounts.groups);
        EXPECT_EQ(linesOf(*document, u"groupFooter"_qs, u"Nrvsg"_qs), c.amounts.specialGroups);
        EXPECT_EQ(linesOf(*document, u"summary"_qs, u"Nuvg"_qs) + linesOf(*document, u"summary"_qs, u"Nuvsg"_qs),
                  c.amounts.totals);
        EXPECT_EQ(linesOf(*document, u"pageFooter"_qs, u"page"_qs), QStringList{u"Стор. 1"_qs});
    }
}

// The state budget's amounts keep every group of three digits apart however
// many there are: in the rows, in each code's deviation and in the total.
TEST(AnnualDeviationProtocol, AmountsOfAnyLengthSeparateEveryGroupOfThree)
{
    const struct {
        const char *kekv;
        const char *kpol; // "0" the notice's row, deviating by its amount; a unit's by its minus
        const char *amount;
        QString row;
        QString deviation;
    } cases[] = {
        {"2210", "0", "999999999999.00", u"999 999 999 999"_qs, u"999 999 999 999"_qs},
        {"2240", "0", "2521200003300.00", u"2 521 200 003 300"_qs, u"2 521 200 003 300"_qs},
        {"2250", "350021", "1297297297297.00", u"1 297 297 297 297"_qs, u"-1 297 297 297 297"_qs},
        {"2800", "0", "14632121711897.12", u"14 632 121 711 897"_qs, u"14 632 121 711 897"_qs},
    };
    std::vector<Fields> rows;
    QStringList printed;
    QStringList deviations;
    for (const auto &c : cases) {
        rows.push_back(protocolRow({{u"KEKV"_qs, QLatin1String(c.kekv)},
                                    {u"KPOL"_qs, QLatin1String(c.kpol)},
                                    {u"SUTVGR"_qs, QLatin1String(c.amount)}}));
        printed << c.row;
        deviations << c.deviation;
    }
    ProtocolFolder folder;
    folder.addAnnualRows(rows);

    const auto document = layOutChZmDovRPr(folder.dm());

    ASSERT_TRUE(document);
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutvgr"_qs), printed);
    EXPECT_EQ(linesOf(*document, u"groupFooter"_qs, u"Nrvg"_qs), deviations);
    EXPECT_EQ(linesOf(*document, u"summary"_qs, u"Nuvg"_qs), QStringList{u"16 856 024 417 899"_qs});
}

// A local budget under "ПКВМБ": the notice keyed by its functional code
// alone, its changes by their programme code alone. Each change meets its
// notice in the group of its economic code, in the annual protocol and in
// the monthly one, and the programme column prints what each row carries,
// the programme code with its leading zero.
TEST(DeviationProtocols, UnderProgrammeClassifiersANoticeMeetsItsChangesByTheEconomicCode)
{
    const auto row = [](const char *kpol, const char *kpk, const char *kfk, const char *kekv, const char *amount) {
        return protocolRow({{u"KPOL"_qs, QLatin1String(kpol)},
                            {u"KPK"_qs, QLatin1String(kpk)},
                            {u"KFK"_qs, QLatin1String(kfk)},
                            {u"KEKV"_qs, QLatin1String(kekv)},
                            {u"SK"_qs, u"11"_qs},
                            {u"SUTVGR"_qs, QLatin1String(amount)},
                            {u"SUTVRR"_qs, QLatin1String(amount)}});
    };
    const std::vector<Fields> rows = {
        row("350021", "610160", "0", "2210", "600.00"), row("0", "0", "10", "2240", "1500.00"),
        row("0", "0", "10", "2210", "1000.00"),         row("350021", "610160", "0", "2240", "1500.00"),
        row("350022", "610170", "0", "2210", "100.00"),
    };
    struct Protocol {
        const char *name;
        std::optional<report::LaidOutDocument> (*layOut)(common::Tdm &);
        void (ProtocolFolder::*add)(const std::vector<Fields> &);
        const char *groupSum;
        const char *totalSum;
    };
    const Protocol protocols[] = {{"annual", layOutChZmDovRPr, &ProtocolFolder::addAnnualRows, "Nrvg", "Nuvg"},
                                  {"monthly", layOutChZmDovMPr, &ProtocolFolder::addMonthlyRows, "Nrvr", "Nuvr"}};
    for (const Protocol &protocol : protocols) {
        SCOPED_TRACE(protocol.name);
        ProtocolFolder folder(u"МБ"_qs);
        folder.dm().settings.BudgetVidB = u"ПКВМБ"_qs;
        (folder.*protocol.add)(rows);
        const auto document = protocol.layOut(folder.dm());
        ASSERT_TRUE(document);
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"kind"_qs),
                  (QStringList{u"Довідка Мінфіну"_qs, u"Зміни згідно довідки"_qs, u"Зміни згідно довідки"_qs,
                               u"Довідка Мінфіну"_qs, u"Зміни згідно довідки"_qs}));
        EXPECT_EQ(linesOf(*document, u"detail"_qs, u"programme"_qs),
                  (QStringList{u"0"_qs, u"0610160"_qs, u"0610170"_qs, u"0"_qs, u"0610160"_qs}));
        EXPECT_EQ(linesOf(*document, u"groupFooter"_qs, u"kekv"_qs), (QStringList{u"2210"_qs, u"2240"_qs}));
        EXPECT_EQ(linesOf(*document, u"groupFooter"_qs, QLatin1String(protocol.groupSum)),
                  (QStringList{u"300.00"_qs, u"0.00"_qs}));
        EXPECT_EQ(linesOf(*document, u"summary"_qs, QLatin1String(protocol.totalSum)), QStringList{u"300.00"_qs});
    }
}

TEST(DeviationRules, TheNoticeLineAndTheFundLine)
{
    EXPECT_EQ(noticeLine(u"12"_qs, QDate(2025, 3, 5)), u"довідка № 12 від 05 березня 2025р."_qs);
    EXPECT_EQ(noticeLine(u"Д-1"_qs, QDate(2026, 12, 31)), u"довідка № Д-1 від 31 грудня 2026р."_qs);
    for (const qint64 sk : {11, 22, 24})
        EXPECT_EQ(fundLine(sk), u"загального фонду державного бюджету"_qs) << sk;
    for (const qint64 sk : {12, 23, 25})
        EXPECT_EQ(fundLine(sk), u"спеціального фонду державного бюджету"_qs) << sk;
}

// Rows read through another source, failing from the record `readable` on.
class FailingRows : public sql::RowSource {
public:
    FailingRows(std::shared_ptr<sql::RowSource> rows, int readable)
        : m_rows(std::move(rows)),
          m_readable(readable)
    {
    }

    bool openIfClosed() override { return m_rows->openIfClosed(); }
    int fieldCount() const override { return m_rows->fieldCount(); }
    QString fieldName(int field) const override { return m_rows->fieldName(field); }
    int recordCount() const override { return m_rows->recordCount(); }
    QVariant value(int record, int field) const override
    {
        if (record >= m_readable)
            throw qz::Error(u"injected"_qs);
        return m_rows->value(record, field);
    }
    void rewind() override { m_rows->rewind(); }

private:
    std::shared_ptr<sql::RowSource> m_rows;
    int m_readable;
};

QStringList allTexts(const report::LaidOutDocument &document)
{
    QStringList texts;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts)
            texts << run.band + u'/' + run.element + u'=' + run.text;
    }
    return texts;
}

// A run that failed after two detail rows leaves no total behind: the next
// run of the same protocol prints what a fresh one prints.
TEST(AnnualDeviationProtocol, ARunAbortedAfterTwoRowsCarriesNothingIntoTheNext)
{
    ProtocolFolder folder;
    folder.addAnnualRows(annualCases());
    sql::Query query(&folder.dm().ADOConnection2, u"rows"_qs);
    query.setSql(u"SELECT * from \"ZmChRTmp.dbf\" order by kpk, kfk, Kekv, Utrv, kpol"_qs);
    query.open();
    const std::shared_ptr<sql::RowSource> rows(sql::rowSourceOf(query));

    report::Report protocol = annualDeviationProtocol(folder.dm().settings);
    protocol.setRows(std::make_shared<FailingRows>(rows, 2));
    EXPECT_THROW(report::layOut(protocol), qz::Error);
    protocol.setRows(rows);
    const QStringList again = allTexts(report::layOut(protocol));
    query.close();

    const auto fresh = layOutChZmDovRPr(folder.dm());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(again, allTexts(*fresh));
    EXPECT_TRUE(again.contains(u"summary/Nuvg=565"_qs)) << again.join(u'\n').toStdString();
}

// A monthly row of the notice (or of a unit, `kpol`) with its year and the
// months named.
Fields monthlyRow(const char *sk, const char *kpol, const char *year, const std::map<int, const char *> &months)
{
    Fields fields = {{u"SK"_qs, QLatin1String(sk)},
                     {u"KPOL"_qs, QLatin1String(kpol)},
                     {u"KEKV"_qs, u"2210"_qs},
                     {u"SUTVRR"_qs, QLatin1String(year)}};
    for (const auto &[month, amount] : months)
        fields[QStringLiteral("SUTV%1R").arg(month)] = QLatin1String(amount);
    return protocolRow(fields);
}

std::map<int, const char *> everyMonth(const char *amount)
{
    std::map<int, const char *> months;
    for (int month = 1; month <= 12; ++month)
        months[month] = amount;
    return months;
}

QStringList deviations(const report::LaidOutDocument &document, const QString &band, const QString &prefix)
{
    QStringList texts = linesOf(document, band, prefix + u'r');
    for (int month = 1; month <= 12; ++month)
        texts << linesOf(document, band, prefix + QString::number(month));
    return texts;
}

TEST(MonthlyDeviationProtocol, EqualMonthsDeviateByZeroInTheStateBudgetsMasks)
{
    ProtocolFolder folder;
    folder.addMonthlyRows({monthlyRow("11", "0", "1200.00", everyMonth("100.00")),
                           monthlyRow("11", "350021", "1200.00", everyMonth("100.00"))});
    const auto document = layOutChZmDovMPr(folder.dm());
    ASSERT_TRUE(document);
    EXPECT_EQ(linesOf(*document, u"title"_qs, u"line1"_qs), QStringList{u"загального фонду державного бюджету"_qs});
    EXPECT_EQ(linesOf(*document, u"title"_qs, u"line2"_qs), QStringList{u"довідка № 12 від 05 березня 2025р."_qs});
    EXPECT_EQ(linesOf(*document, u"title"_qs, u"sk"_qs), QStringList{u"11"_qs});
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutvrr"_qs), (QStringList{u"1 200"_qs, u"1 200"_qs}));
    EXPECT_EQ(deviations(*document, u"groupFooter"_qs, u"Nrv"_qs), QStringList(13, u"0"_qs));
    EXPECT_EQ(deviations(*document, u"summary"_qs, u"Nuv"_qs), QStringList(13, u"0"_qs));
}

// The group footer of a local budget shows the kopecks of every column as
// its summary does; the year prints though 0, the months not.
TEST(MonthlyDeviationProtocol, ALocalBudgetsKopeckDeviationsShowInTheFooterAsInTheSummary)
{
    ProtocolFolder folder(u"МБ"_qs);
    folder.addMonthlyRows({monthlyRow("12", "0", "110.40", {{1, "100.00"}, {3, "10.40"}}),
                           monthlyRow("12", "350021", "100.00", {{1, "100.00"}}), monthlyRow("12", "350022", "0", {})});
    const auto document = layOutChZmDovMPr(folder.dm());
    ASSERT_TRUE(document);
    // The fund line of a special-fund notice names the state budget for a local one too.
    EXPECT_EQ(linesOf(*document, u"title"_qs, u"line1"_qs), QStringList{u"спеціального фонду державного бюджету"_qs});
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutvrr"_qs), (QStringList{u"110.40"_qs, u"100.00"_qs, u"0.00"_qs}));
    EXPECT_EQ(linesOf(*document, u"detail"_qs, u"sutv3r"_qs), QStringList{u"10.40"_qs});
    EXPECT_TRUE(linesOf(*document, u"detail"_qs, u"sutv2r"_qs).isEmpty());
    QStringList expected(13, u"0.00"_qs);
    expected[0] = u"10.40"_qs;
    expected[3] = u"10.40"_qs;
    EXPECT_EQ(deviations(*document, u"groupFooter"_qs, u"Nrv"_qs), expected);
    EXPECT_EQ(deviations(*document, u"summary"_qs, u"Nuv"_qs), expected);
}

// Month 1, 3, … 11 on the upper line of their columns, 2, 4, … 12 under them.
TEST(MonthlyDeviationProtocol, OddMonthsStandAboveEvenOnes)
{
    ProtocolFolder folder;
    folder.addMonthlyRows({monthlyRow("11", "0", "7800.00", everyMonth("650.00"))});
    const auto document = layOutChZmDovMPr(folder.dm());
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pages.size(), 1u);
    std::map<QString, QRectF> boxes;
    for (const report::TextRun &run : document->pages[0].texts) {
        if (run.band == u"detail")
            boxes[run.element] = run.box;
    }
    for (int month = 1; month <= 12; month += 2) {
        SCOPED_TRACE(month);
        const QRectF odd = boxes.at(QStringLiteral("sutv%1r").arg(month));
        const QRectF even = boxes.at(QStringLiteral("sutv%1r").arg(month + 1));
        EXPECT_LT(odd.bottom(), even.top() + 0.01);
        EXPECT_DOUBLE_EQ(odd.left(), even.left());
        EXPECT_GT(odd.left(), boxes.at(u"sutvrr"_qs).right());
        if (month > 1)
            EXPECT_GT(odd.left(), boxes.at(QStringLiteral("sutv%1r").arg(month - 2)).right());
    }
    EXPECT_EQ(linesOf(*document, u"title"_qs, u"caption8"_qs), QStringList{u"січень"_qs});
    EXPECT_EQ(linesOf(*document, u"title"_qs, u"caption19"_qs), QStringList{u"грудень"_qs});
}

// What the register's check ends in, offscreen: the message and no preview
// for an empty work table, the failure for a missing or malformed one.
TEST(DeviationProtocolPreview, NoRowsOrABadTableShowTheirMessageAndNoPreview)
{
    int previews = 0;
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &) { ++previews; });
    const QString failure = u"message: Неможливо загрузити файл\r помилкова структура або невірні дані!"_qs;
    {
        ProtocolFolder folder;
        folder.addAnnualRows({});
        folder.addMonthlyRows({});
        ShowChZmDovRPr(folder.dm());
        ShowChZmDovMPr(folder.dm());
        EXPECT_EQ(folder.messages.shown,
                  (QStringList{u"message: Інформація відсутня !"_qs, u"message: Інформація відсутня !"_qs}));
    }
    {
        ProtocolFolder folder;
        ShowChZmDovRPr(folder.dm());
        // A monthly table without its months.
        folder.folder.builder().addTable(folder.folder.workTable(kMonthlyTable), fixtures::AnnualNoticeCheckFieldList(),
                                         {{u"9900000000"_qs}}, dbf::kLanguageByte866);
        ShowChZmDovMPr(folder.dm());
        EXPECT_EQ(folder.messages.shown, (QStringList{failure, failure}));
    }
    EXPECT_EQ(previews, 0);
    {
        ProtocolFolder folder;
        folder.addAnnualRows(annualCases());
        ShowChZmDovRPr(folder.dm());
        EXPECT_TRUE(folder.messages.shown.isEmpty());
    }
    EXPECT_EQ(previews, 1);
    ui::setReportPreviewShower({});
}

} // namespace
