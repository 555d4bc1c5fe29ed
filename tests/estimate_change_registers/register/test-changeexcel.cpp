#include "estimate_change_registers/changefixture.h"

#include "excel_reports/workbookreaders.h"
#include "support/recordingmessages.h"
#include "support/recordingopener.h"
#include "templates/reporttemplates.h"

#include "common/tdm.h"
#include "estimate_change_registers/core/changeloads.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/register/changeexcel.h"
#include "excel_reports/routines.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"

#include <QDate>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

// A ministry register with a live row and a removed one (KVK 0) loaded, the
// template "Zmin.xltx" written from its description.
class ChangeExcel : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.addChanges(u"Zminv_26.dbf"_qs,
                          {changeRow({{u"NOM"_qs, u"Д-1"_qs},
                                      {u"KVK"_qs, u"350"_qs},
                                      {u"KPOL"_qs, u"350021"_qs},
                                      {u"SK"_qs, u"10"_qs},
                                      {u"SUTVG"_qs, u"1234.50"_qs}}),
                           changeRow({{u"NOM"_qs, u"Д-2"_qs},
                                      {u"KVK"_qs, u"0"_qs},
                                      {u"KPOL"_qs, u"350022"_qs},
                                      {u"SK"_qs, u"10"_qs},
                                      {u"S204"_qs, u"7.25"_qs}})});
        reg.setKind(1);
        loadChanges(reg, kAllCertificates);
    }

    // The workbook handed to the user: its one sheet's cells, as openpyxl
    // reads them ("A5": "s:Д-1").
    QJsonObject export1()
    {
        Excel_Export_1(folder.dm(), nullptr);
        if (opener.asked.empty())
            return {};
        const QString path = opener.asked.back().toLocalFile();
        const QJsonObject sheets = testsupport::readWithOpenpyxl({path})[path].toObject()[u"sheets"_qs].toObject();
        return sheets[description.sheets[0].name].toObject()[u"cells"_qs].toObject();
    }

    // The band's column of a field, as letters ("A" ... "Z", "AA" ...).
    QString columnOf(const char *field) const
    {
        const std::vector<fixtures::TemplateColumn> &columns = description.sheets[0].columns;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].field != QLatin1String(field))
                continue;
            const QString last(QChar(u'A' + int(i % 26)));
            return i < 26 ? last : QString(QChar(u'A' + int(i / 26) - 1)) + last;
        }
        ADD_FAILURE() << field;
        return {};
    }

    static QString cell(const QJsonObject &cells, const QString &ref)
    {
        const QJsonArray entry = cells[ref].toArray();
        return entry.isEmpty() ? QString() : entry[0].toString() + u':' + entry[1].toString();
    }

    ChangeFolder folder;
    ChangeRegister reg{folder.dm(), folder.gauge, ministryProfile()};
    fixtures::TemplateDescription description = fixtures::zminTemplate();
    testsupport::RecordingMessages messages;
    testsupport::RecordingOpener opener;
};

TEST_F(ChangeExcel, TheSheetHoldsTheLoadedRowsInGridOrderAndTheDate)
{
    fixtures::writeTemplate(description, folder.file(u"Zmin.xltx"_qs));
    folder.dm().dxMemZminv_gg.setCurrentRow(1);
    const QJsonObject cells = export1();
    EXPECT_EQ(messages.shown, QStringList());
    EXPECT_EQ(folder.dm().dxMemZminv_gg.currentRow(), 1) << "the grid's current row stays";
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_TRUE(cell(cells, u"A2"_qs).endsWith(excel_reports::DateInWords(qz::today())))
        << cell(cells, u"A2"_qs).toStdString();
    const struct {
        const char *field;
        const char *first;
        const char *second; // the removed row
    } columns[] = {
        {"NOM", "s:Д-1", "s:Д-2"},    {"KVK", "n:350", "n:0"},   {"KPOL", "n:350021", "n:350022"},
        {"SUTVG", "n:1234.5", "n:0"}, {"S204", "n:0", "n:7.25"},
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(cell(cells, columnOf(c.field) + u'5'), QString::fromUtf8(c.first));
        EXPECT_EQ(cell(cells, columnOf(c.field) + u'6'), QString::fromUtf8(c.second));
    }
}

TEST_F(ChangeExcel, NothingLoadedGivesTheTemplateAndTheDate)
{
    fixtures::writeTemplate(description, folder.file(u"Zmin.xltx"_qs));
    folder.dm().dxMemZminv_gg.close();
    const QJsonObject cells = export1();
    EXPECT_EQ(messages.shown, QStringList());
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_TRUE(cell(cells, u"A2"_qs).endsWith(excel_reports::DateInWords(qz::today())));
    EXPECT_EQ(cell(cells, columnOf("NOM") + u'5'), QString());
}

TEST_F(ChangeExcel, WhatGoesWrongIsShown)
{
    const struct {
        const char *name;
        bool writeTemplate;
        const char *columnList; // the template's "NN"; empty: its columns
        const char *shown;
    } cases[] = {
        {"no template", false, "", "Файл шаблону не знайдено"},
        {"a field the rows lack", true, "RecId/NOSUCH", "NOSUCH"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        description.sheets[0].columnList = QString::fromLatin1(c.columnList);
        if (c.writeTemplate)
            fixtures::writeTemplate(description, folder.file(u"Zmin.xltx"_qs));
        export1();
        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(u'\n').toStdString();
        // The engine's log, which asks what to do with the workbook.
        EXPECT_TRUE(messages.shown[0].startsWith(u"choose: "_qs)) << messages.shown[0].toStdString();
        EXPECT_TRUE(messages.shown[0].contains(QString::fromUtf8(c.shown))) << messages.shown[0].toStdString();
    }
}

} // namespace
