// Every print form of the distributions, orders, estimates and plans with the
// largest amount each of its fields holds: no figure breaks over two lines,
// as the laid-out pages place it and as a PDF reader reads it back.

#include "support/poppler.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/texts.h"

#include "fixtures/demofolder.h"

#include "common/documents/officialforms.h"
#include "common/tdm.h"
#include "common/worksteps.h"
#include "distributions/orders/orderprint.h"
#include "distributions/prints/distributionprint.h"
#include "estimates/checks/checkprotocols.h"
#include "estimates/checks/checktables.h"
#include "estimates/forming/consolidatedestimate.h"
#include "estimates/forming/individualestimate.h"
#include "estimates/forming/individualplan.h"
#include "estimates/forming/planforming.h"
#include "estimates/prints/ikoshtprint.h"
#include "estimates/prints/ikoshtzsfprint.h"
#include "estimates/prints/iplanprint.h"
#include "estimates/prints/koshtprint.h"
#include "estimates/prints/koshtzsfprint.h"
#include "estimates/prints/planprint.h"
#include "estimates/refined/ikoshtuzprint.h"
#include "estimates/refined/iplanuzprint.h"
#include "estimates/refined/koshtuzprint.h"
#include "estimates/refined/planuzprint.h"
#include "estimates/refined/refinedzsfprint.h"
#include "platform/core/clock.h"
#include "platform/data/memtable.h"
#include "platform/data/money.h"
#include "platform/dbf/dbftable.h"
#include "platform/report/pages.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/sql/sqltext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using testsupport::u8;

// The unit and programme the individual forms are built for. The demo folder must hold data for
// this pair, or their work tables would have no rows to raise.
constexpr qint64 kDemoUnit = 350021;
constexpr qint64 kDemoProgramme = 3501010;

using Documents = std::vector<report::LaidOutDocument>;

// The largest amount a number field with decimals holds, as the forms read
// it: at most 13 whole places and 2 decimals, what a sum of Money keeps exact.
data::Money largestOf(const dbf::FieldDef &field)
{
    // The field's width includes the decimal point. Width 15 with 2 decimals leaves 15 - 2 - 1 =
    // 12 whole places, so 999999999999.99; width 20 with 4 decimals would leave 15, which is cut
    // to 13, and its decimals to 2.
    const int whole = std::min(field.width - field.decimals - 1, 13);
    const int decimals = std::min(field.decimals, 2);
    return data::Money::parse(QString(whole, u'9') + u'.' + QString(decimals, u'9'));
}

// Where the lines of one element meet inside a figure: the lines one
// element instance placed one after the other (its runs follow each other in
// the page), the first ending in a digit or a decimal point and the next
// starting with a digit.
QStringList figuresBroken(const report::LaidOutDocument &document)
{
    QStringList broken;
    for (const report::Page &page : document.pages) {
        // Written as i + 1 < size because size() is unsigned: on a page without texts, size() - 1
        // would wrap round to a huge number.
        for (size_t i = 0; i + 1 < page.texts.size(); ++i) {
            const report::TextRun &line = page.texts[i];
            const report::TextRun &next = page.texts[i + 1];
            // A change of band or element means the next run is no continuation of this one. Empty
            // runs are passed over because back() and front() need at least one character.
            if (line.band != next.band || line.element != next.element || line.text.isEmpty() || next.text.isEmpty())
                continue;
            const QChar last = line.text.back();
            // "99999999" followed by "999.99" is reported, and so is "999." followed by "99"; a
            // figure followed by a word is not.
            if ((last.isDigit() || last == u'.' || last == u',') && next.text.front().isDigit())
                broken << line.band + u'/' + line.element + u": "_s + line.text + u" | "_s + next.text;
        }
    }
    return broken;
}

// Whether a text shows a figure of eleven digits or more, the size that
// broke over two lines before.
bool holdsLargeFigure(const QString &text)
{
    static const QRegularExpression large(u"\\d{11,}"_s);
    // Spaces are taken out first because they group the digits: "999 999 999 999.99" becomes a run
    // of twelve digits and counts. The decimal point ends the run, so "9 999 999 999.99" has only
    // ten and does not.
    return QString(text).remove(u' ').contains(large);
}

class LargestAmounts : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder must be filled before Tdm is made over it and before its connection is
        // opened.
        fixtures::buildDemoFolder(folder.path());
        dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)});
        // One year serves both the settings and yearTable, so the forms and the raised file speak
        // of the same year.
        year = QString::number(qz::today().year());
        dm->settings.OnYear = year;
        dm->settings.BudgetKind = dm->settings.BudgetVidB = u8("ДБ");
        dm->settings.SumK = u8("коп.");
        dm->ADOConnection2.open();
    }

    // Every amount of the table at `path` (a work table of the job folder, or
    // a file of the program folder) but those of `kept` set to the largest
    // its field holds.
    void raise(const QString &path, const QStringList &kept = {})
    {
        // The forms name their tables in any letter case.
        const QFileInfo named(common::isJobFile(path) ? dm->workPath(path) : folder.file(path));
        // Name filters of QDir ignore case by default, so "ZdbmTmp.Dbf" also finds "zdbmtmp.dbf"
        // where the file system tells them apart. Exactly one match is required, as two would
        // leave it open which table the form reads.
        const QStringList found = named.dir().entryList({named.fileName()}, QDir::Files);
        // A failed ASSERT in here leaves raise alone, not the test: the caller goes on to lay out
        // its form, so further failures may follow from the first.
        ASSERT_EQ(found.size(), 1) << path.toStdString();
        const QFileInfo file(named.dir().filePath(found.front()));
        std::vector<dbf::FieldDef> amounts;
        const dbf::DbfTable table(file.filePath());
        for (const dbf::Field &field : table.header().fields) {
            // Numeric fields without decimals are left alone, so codes and numbers stored as
            // integers keep their values and rows can still be found by them.
            if (dbf::isNumericType(field.type) && field.decimals > 0 && !kept.contains(field.name, Qt::CaseInsensitive))
                amounts.push_back(field);
        }
        ASSERT_FALSE(amounts.empty()) << path.toStdString();
        // The connection is opened on the folder that holds the file, and the statement then names
        // the table by its file name as found on disk.
        sql::Connection connection(file.path());
        connection.open();
        QStringList sets;
        // Each field name doubles as its parameter name: SUM1 and SUM2 give "SUM1 = :SUM1, SUM2 =
        // :SUM2". There is no WHERE, so each row of the table is raised.
        for (const dbf::FieldDef &field : amounts)
            sets << u"%1 = :%1"_s.arg(field.name);
        sql::Query query(&connection);
        query.setSql(u"UPDATE "_s + sql::quoteTableName(file.fileName()) + u" SET "_s + sets.join(u", "_s));
        for (const dbf::FieldDef &field : amounts)
            query.setParameter(field.name, QVariant::fromValue(largestOf(field)));
        // With no row changed the form would print no large figure, so an empty table is reported
        // here, close to its cause.
        ASSERT_GT(query.execute(), 0) << path.toStdString();
    }

    // The prefix "UZvdb_" in the year 2024 gives "UZvdb_24.dbf".
    QString yearTable(const char *prefix) const { return QLatin1String(prefix) + year.right(2) + u".dbf"_s; }
    QString exchangeFile(const QString &pattern) const
    {
        const QStringList found = QDir(folder.file(u"Обмін"_s)).entryList({pattern}, QDir::Files);
        // If several files match, the first in the directory listing is used; with none, the empty
        // string is passed on and raise fails on it.
        return found.isEmpty() ? QString() : folder.file(u"Обмін/"_s + found.front());
    }

    // Declared before dm so that it is destroyed after it: the connections are gone before the
    // folder is.
    testsupport::TempFolder folder;
    std::unique_ptr<common::Tdm> dm;
    QString year;
    testsupport::RecordingGauge gauge;
    // Keeps what the forms would have told the user, so that a form giving no document can be
    // explained in the failure text.
    testsupport::RecordingMessages messages;
};

// A form that declines to print becomes an empty list, which the loop below reports as a failure
// instead of reading an empty optional.
Documents some(std::optional<report::LaidOutDocument> document)
{
    return document ? Documents{std::move(*document)} : Documents{};
}

TEST_F(LargestAmounts, NoFigureOfAnyFormBreaksOverTwoLines)
{
    using namespace estimates;
    // layOut is stored and called only in the loop, so each form fills and raises its tables just
    // before it is laid out.
    struct Form {
        const char *name;
        std::function<Documents()> layOut;
    };
    // The order matters here and in the lambdas like it: forming fills the work table, raise then
    // overwrites its amounts, and only after that may the form be laid out. Raising first would be
    // undone by the forming.
    const auto consolidated = [this] {
        EXPECT_TRUE(acFormKoshtV2(*dm, 1));
        raise(u"ZdbrTmp.dbf"_s);
    };
    const auto plan = [this](const QString &fund) {
        EXPECT_TRUE(acFormPlan(*dm, gauge, 1, fund));
        raise(u"ZdbmTmp.Dbf"_s);
        return Documents{layOutR_planPr(*dm)};
    };
    const auto individual = [this] {
        EXPECT_TRUE(acFormKoshtI2(*dm, gauge, kDemoProgramme, 0, kDemoUnit));
        raise(u"ZdbriTmp.dbf"_s);
    };
    const auto individualPlan = [this](int sk) {
        EXPECT_TRUE(acFormPlanI2(*dm, gauge, sk, kDemoProgramme, 0, kDemoUnit));
        raise(u"ZdbmiTmp.dbf"_s);
        return Documents{layOutR_iplanPr2(*dm)};
    };
    // The refined forms need no forming step and read the year's table as it is. It is raised
    // again for each of them, which only sets the same values once more.
    const auto refined = [this] { raise(yearTable("UZvdb_")); };
    const auto distribution = [this](distributions::DistributionForm form) {
        const QString file = exchangeFile(u"vdd_*.dbf"_s);
        // raise looks up program files relative to the folder, while exchangeFile returns a full
        // path, hence the conversion back.
        raise(QDir(folder.path()).relativeFilePath(file));
        return Documents{distributions::layOutDistributionFile(*dm, file, form)};
    };
    // The register of transfers: the distribution's rows with an income code.
    const auto transfers = [&] {
        const QString file = exchangeFile(u"vdd_*.dbf"_s);
        raise(QDir(folder.path()).relativeFilePath(file));
        data::MemTable read(u"read"_s);
        distributions::readDistributionFile(file, read);
        std::vector<data::MemField> fields;
        for (int f = 0; f < read.fieldCount(); ++f)
            fields.push_back(read.field(f));
        // The added column goes after those read from the file, so each row below must also append
        // its value last; values and fields are matched by position.
        fields.push_back({u"KKD"_s, data::MemFieldKind::Integer});
        std::vector<std::vector<QVariant>> rows;
        for (int r = 0; r < read.rowCount(); ++r) {
            std::vector<QVariant> &row = rows.emplace_back();
            for (int f = 0; f < read.fieldCount(); ++f)
                row.push_back(read.value(r, f));
            // The same code goes into every row, so that all the raised amounts belong to rows
            // with an income code.
            row.push_back(41020100);
        }
        data::MemTable withIncome(u"qrSelR_Vdd"_s);
        withIncome.replaceContent(std::move(fields), std::move(rows));
        return Documents{
            distributions::layOutDistribution(*dm, withIncome, distributions::DistributionForm::Transfers)};
    };
    // The comma operator runs the preparing lambda to its end before the form is laid out, and its
    // own result is dropped. The entries capture the lambdas above by reference, so they may be
    // called only within this test.
    const Form forms[] = {
        {"the consolidated estimate", [&] { return consolidated(), some(layOutR_koshtPr(*dm)); }},
        {"the consolidated special-fund summary", [&] { return consolidated(), some(layOutR_koshtzsfPr(*dm)); }},
        {"the plan of the general fund", [&] { return plan(u"ZF"_s); }},
        {"the plan of the special fund", [&] { return plan(u"SF"_s); }},
        {"the individual estimate", [&] { return individual(), some(layOutR_ikoshtPr2(*dm)); }},
        {"the individual special-fund summary", [&] { return individual(), some(layOutR_ikoshtzsfPr2(*dm)); }},
        {"the individual plan of the general fund", [&] { return individualPlan(11); }},
        {"the individual plan of the special fund", [&] { return individualPlan(12); }},
        {"the refined estimate", [&] { return refined(), some(layOutR_koshtUzPr(*dm, 1)); }},
        {"the refined special-fund summary", [&] { return refined(), some(layOutR_koshtzsfUzPr(*dm, 1)); }},
        {"the refined plan of the general fund", [&] { return refined(), Documents{layOutR_planUzPr(*dm, 1, 1)}; }},
        {"the refined plan of the special fund", [&] { return refined(), Documents{layOutR_planUzPr(*dm, 1, 2)}; }},
        {"the refined individual estimate", [&] { return refined(), some(layOutR_ikoshtUzPr(*dm, 1)); }},
        {"the refined individual special-fund summary", [&] { return refined(), some(layOutR_ikoshtzsfUzPr(*dm, 1)); }},
        {"the refined individual plan", [&] { return refined(), Documents{layOutR_iplanUzPr(*dm, 1, 1)}; }},
        {"the plan-check protocol",
         [&] {
             fillPlanCheck(*dm, 1, CheckFund::General);
             raise(u"ZZdbchTm.Dbf"_s, {u"SUTVRR"_s}); // the plan: a deviation prints
             return some(layOutKoshtZfCheckPr(*dm, CheckFund::General));
         }},
        {"the schedule-check protocol",
         [&] {
             fillScheduleCheck(*dm, 1);
             raise(u"ZdbATmp.Dbf"_s);
             return some(layOutRvdbCheckPr(*dm));
         }},
        {"the distribution of a local budget",
         [&] { return distribution(distributions::DistributionForm::LocalBudget); }},
        {"the distribution of open allocations",
         [&] { return distribution(distributions::DistributionForm::OpenAllocations); }},
        {"the register of transfers", transfers},
        {"the order",
         [&] {
             const QString file = exchangeFile(u"Fr*.dbf"_s);
             raise(QDir(folder.path()).relativeFilePath(file));
             return Documents{distributions::layOutOrderFile(*dm, file)};
         }},
    };
    // The forms share one folder and one Tdm, so amounts raised for one form stay raised for those
    // after it.
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        // The forms that name offices read a copy of NDI's office dictionary,
        // as their show procedures place it.
        const documents::OfficeDictionaryCopy offices(*dm, true);
        const Documents documents = form.layOut();
        // This ASSERT stands in the test body itself, so a form without a document ends the whole
        // test and the forms after it are not tried.
        ASSERT_FALSE(documents.empty()) << messages.shown.join(u'\n').toStdString();
        for (const report::LaidOutDocument &document : documents) {
            SCOPED_TRACE(document.title.toStdString());
            ASSERT_FALSE(document.pages.empty());
            const QStringList broken = figuresBroken(document);
            EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();

            const QString pdf = folder.file(u"form.pdf"_s);
            // This call comes first because it leaves the PDF at the path that pdfWords reads
            // next. The file name is the same for each document, so the PDF must be read before
            // the next one is laid out.
            const QStringList otherwise = testsupport::wordsReadOtherwise(document, pdf);
            EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'\n').toStdString();
            const std::vector<testsupport::PdfPage> pages = testsupport::pdfWords(pdf);
            // The loop below uses one index for both page lists, so they must be equally long.
            ASSERT_EQ(pages.size(), document.pages.size());
            int largest = 0;
            for (size_t p = 0; p < pages.size(); ++p) {
                // Joining with a line break keeps the lines apart: a figure split in the PDF reads
                // "999 999\n999.99" and no longer contains the text of its run.
                const QString lines = testsupport::pdfLines(pages[p]).join(u'\n');
                for (const report::TextRun &run : document.pages[p].texts) {
                    if (!holdsLargeFigure(run.text))
                        continue;
                    ++largest;
                    // simplified() trims the run and brings its spacing down to single spaces, the
                    // form in which it is looked for among the page's lines.
                    EXPECT_TRUE(lines.contains(run.text.simplified()))
                        << "page " << p + 1 << ": " << run.text.toStdString();
                }
            }
            // Without this, a form that printed none of its raised amounts would pass, since there
            // would be no large figure to look for.
            EXPECT_GT(largest, 0) << "no largest amount printed";
        }
    }
}

} // namespace
