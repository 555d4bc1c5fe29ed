/*
 * Supplies tables and sample rows for register reports grouped by unit, office and region, and
 * helpers that check the laid-out result. RegisterFolder sets up the recipients and offices when
 * constructed; a test then adds a register, for which registerRows() gives a ready set. Rows are
 * written as maps from field name to text and brought into the layout's order on the way to the
 * file. bandSequence() and checkFootersAddUp() work on the finished pages, so they see the printed
 * texts and not the source amounts.
 */
#include "estimate_change_editors/registerprints/consolidatedfolder.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/languagebyte.h"
#include "support/texts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace consolidatedtests {

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;

// A field missing from the map is written as an empty text, and a name the layout does not have is
// ignored, so a misspelt field shows up as an empty one.
std::vector<fixtures::Row> rowsOf(const dbf::FieldList &layout, const std::vector<Fields> &rows)
{
    std::vector<fixtures::Row> result;
    for (const Fields &values : rows) {
        fixtures::Row row;
        for (const dbf::FieldDef &field : layout.fields) {
            const auto found = values.find(field.name);
            row.push_back(found == values.end() ? QString() : found->second);
        }
        result.push_back(row);
    }
    return result;
}

// Printed amounts carry spaces between thousands: "1 234.50" is read as 1234.50. An empty cell
// counts as zero, which allows reports that leave zeros blank.
data::Money amountOf(const QString &text)
{
    QString digits = text;
    digits.remove(u' ');
    return digits.isEmpty() ? data::Money() : data::Money::parse(digits);
}

} // namespace

RegisterFolder::RegisterFolder()
{
    const dbf::FieldList network = common::FpoFieldList();
    // Clears any table of this name already in the folder, so that the recipients below are the
    // ones read.
    QFile::remove(file(u"fpo.dbf"_s));
    builder().addTable(u"fpo.dbf"_s, network,
                       rowsOf(network,
                              {{{"KPOL", "350021"}, {"UTRV", "26"}, {"NPOP", u8("Школа № 1")}},
                               {{"KPOL", "350022"}, {"UTRV", "26"}, {"NPOP", u8("Школа № 2")}},
                               {{"KPOL", "350031"}, {"UTRV", "27"}, {"NPOP", u8("Школа № 3")}}}),
                       dbf::kLanguageByte1251);
    const dbf::FieldList offices = fixtures::UtrvFieldList();
    builder().addTable(u"NDI/Utrv.Dbf"_s, offices,
                       rowsOf(offices,
                              {{{"UTRV", "26"}, {"VTRV", "1"}, {"NAMEK", u8("Районне 1")}},
                               {{"UTRV", "27"}, {"VTRV", "2"}, {"NAMEK", u8("Районне 2")}}}),
                       dbf::kLanguageByte866);
    // The table in memory knows just office 26, with another name and VTRV than the file has:
    // "Обласне 26" and 0 against "Районне 1" and 1. A printed name thus reveals which of the two
    // it was taken from.
    dm().dxMemR_Utrv.replaceContent({{"UTRV", data::MemFieldKind::Integer},
                                     {"VTRV", data::MemFieldKind::Integer},
                                     {"NAMEK", data::MemFieldKind::Text}},
                                    {{26, 0, u8("Обласне 26")}});
    dm().settings.OnYear = u"2025"_s;
    dm().settings.cxRiv = u"1"_s;
}

void RegisterFolder::addRegister(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::ChangeRegisterFieldList();
    // The records keep the order of `rows`, so the caller is responsible for putting the groups
    // together.
    builder().addTable(workTable(u"ZminrTmp.dbf"_s), layout, rowsOf(layout, rows), dbf::kLanguageByte866);
}

void RegisterFolder::addPlanRegister(const std::vector<Fields> &rows)
{
    const dbf::FieldList layout = fixtures::ChangePlanRegisterFieldList();
    builder().addTable(workTable(u"ZminmTmp.dbf"_s), layout, rowsOf(layout, rows), dbf::kLanguageByte866);
}

Fields registerRow(const QString &vidB, int utrv, int vtrv, int kpol, int kekv, const char *general,
                   const char *special, int kvk, int code)
{
    // Decides which classification is filled. For "ТКВМБ" KPKR is 0 and KFKR is 150 * code;
    // otherwise KFKR is 0 and KPKR is the programme times `code`, so "ДБ" with code 1 gives
    // 3501010. Code 0 leaves both at 0.
    const bool functional = vidB == u"ТКВМБ";
    const qint64 programme = vidB == u"ДБ" ? 3501010 : 200160;
    // A row without a recipient (kpol 0) gets SRKR 1, the others 3. `special` goes into SUTVSGR,
    // SUTVSR and S101R alike, so these three columns must show the same figures.
    Fields row = {{"BUDGETR", "2650000000"},
                  {"SRKR", kpol == 0 ? "1" : "3"},
                  {"NR", "4"},
                  {"NOM", "12/3"},
                  {"DAT", "20250305"},
                  {"KVKR", QString::number(kvk)},
                  {"KPOLR", QString::number(kpol)},
                  {"UTRVR", QString::number(utrv)},
                  {"VTRVR", QString::number(vtrv)},
                  {"KPKR", QString::number(functional ? 0 : programme * code)},
                  {"KFKR", QString::number(functional ? 150 * code : 0)},
                  {"KEKVR", QString::number(kekv)},
                  {"SKR", "10"},
                  {"SUTVGR", QLatin1String(general)},
                  {"SUTVSGR", QLatin1String(special)},
                  {"SUTVSR", QLatin1String(special)},
                  {"S101R", QLatin1String(special)}};
    return row;
}

std::vector<Fields> registerRows(const QString &vidB)
{
    std::vector<Fields> rows;
    // "ТКВМБ" gets one more summary row in front, with KVKR 350 and code 0, so the rows of this
    // kind are shifted by one against the others.
    if (vidB == u"ТКВМБ")
        rows.push_back(registerRow(vidB, -2, 0, 0, 0, "307", "30", 350, 0));
    rows.push_back(registerRow(vidB, -2, 0, 0, 0, "307", "30"));
    rows.push_back(registerRow(vidB, -2, 0, 0, 2210, "200", "30"));
    // From here on come the recipients, sorted by office and then by unit so that each group is
    // contiguous. Their general amounts 100, 50, 7, 100 and 50 make up the 307 of the summary row.
    rows.push_back(registerRow(vidB, 26, 1, 350021, 2210, "100", "10"));
    rows.push_back(registerRow(vidB, 26, 1, 350021, 2240, "50", "0"));
    rows.push_back(registerRow(vidB, 26, 1, 350021, 2282, "7", "5", 0));
    rows.push_back(registerRow(vidB, 26, 1, 350022, 2210, "100", "20"));
    // A small negative amount, which disappears when rounded to whole units.
    rows.push_back(registerRow(vidB, 27, 2, 350031, 2210, "50", "-0.4"));
    return rows;
}

QStringList bandSequence(const report::LaidOutDocument &document)
{
    const QStringList pageBands = {u"columnHeader"_s, u"columnNumbers"_s, u"pageFooter"_s};
    QStringList bands;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            // Adjacent texts of one band count once, also across pages, because `bands` outlives
            // the page. Leaving out the page bands keeps a page break from splitting a group:
            // detail, pageFooter, columnHeader, detail gives a single "detail".
            if (!pageBands.contains(run.band) && (bands.isEmpty() || bands.back() != run.band))
                bands << run.band;
        }
    }
    return bands;
}

int checkFootersAddUp(const report::LaidOutDocument &document)
{
    const std::map<QString, QString> levels = {{u"unit"_s, u"unitHeader"_s},
                                               {u"office"_s, u"officeHeader"_s},
                                               {u"region"_s, u"regionHeader"_s}};
    std::map<QString, std::map<QString, data::Money>> totals; // level → cell → sum
    int checked = 0;
    QString lastBand;
    for (const report::Page &page : document.pages) {
        for (const report::TextRun &run : page.texts) {
            for (const auto &[level, header] : levels) {
                // Restarts the level's sums at the first text of its header; further texts of the
                // same header change nothing. This is also where a level first enters `totals`, so
                // details printed before its header are not counted for it.
                if (run.band == header && lastBand != header)
                    totals[level].clear();
            }
            lastBand = run.band;
            // The rest of the element's name links a detail cell to its footer cell: what "dX"
            // prints is added under "X" and later compared with "sX". Every level opened so far
            // receives the amount.
            if (run.band == u"detail" && run.element.startsWith(u'd')) {
                for (auto &[level, cells] : totals)
                    cells[run.element.mid(1)] += amountOf(run.text);
            }
            for (const auto &[level, header] : levels) {
                if (run.band == level + u"Footer"_s && run.element.startsWith(u's')) {
                    // Compares printed figures with printed figures, so a footer rounded from the
                    // exact sum fails if it differs from the sum of the rounded details.
                    EXPECT_EQ(amountOf(run.text), totals[level][run.element.mid(1)])
                        << level.toStdString() << ' ' << run.element.toStdString();
                    ++checked;
                }
            }
        }
    }
    // Lets the caller make sure something was compared: a document without footers yields 0 and no
    // failure.
    return checked;
}

} // namespace consolidatedtests
