// The demo folder as the program's own editors meet it: every live row of
// its registers opens in the editor its register opens for it and saves as
// shown, refused nowhere and changed nowhere; and every individual form of
// the demo unit prints a total.

#include "fixtures/demofolder.h"

#include "support/dbfreadback.h"
#include "support/laidouttexts.h"
#include "support/recordinggauge.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include "app/startup.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "estimate_change_editors/changeeditorwindows.h"
#include "estimate_change_editors/editors/tfrmkoshtzmf.h"
#include "estimate_change_editors/editors/tfrmplanzmf.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"
#include "estimate_change_registers/forming/generalfundcertificate.h"
#include "estimate_change_registers/register/tfrmr_koshtzm.h"
#include "estimates/editors/tfrmkosht.h"
#include "estimates/editors/tfrmplan.h"
#include "estimates/forming/individualplan.h"
#include "estimates/register/tfrmr_kosht.h"
#include "period_plans/editors/tfrmvplanm.h"
#include "period_plans/editors/tfrmvplanmzm.h"
#include "period_plans/editors/tfrmvplanr.h"
#include "period_plans/editors/tfrmvplanrzm.h"
#include "period_plans/forming/changelines.h"
#include "period_plans/forming/fixedlines.h"
#include "period_plans/register/tfrmr_planv.h"
#include "period_plans/register/tfrmr_planvzm.h"
#include "platform/data/memtable.h"
#include "platform/report/pages.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/reportpreview.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// An editor of the current row, filled as its register opens it and saved
// at once, never shown.
constexpr qint64 kDemoDepartment = 350;

// Stands in for the window a register would open: the editor is made for the register's current
// row, filled and saved without being shown. The counter tells only that the save was called and
// returned; a refusal has to be seen in the recorded messages, which is why the test checks both.
template <class Editor, class Register>
void saveAsShown(Register &reg, int mode, int &saved)
{
    Editor editor(reg, mode);
    editor.fill();
    editor.acSaveExecute();
    ++saved;
}

// One case of the row test: how to make the window, what to choose in it before loading, which
// file must stay as it was, and where the loaded rows end up.
struct Register {
    const char *name;
    // The register window with its row editors saving as shown.
    std::function<std::unique_ptr<QDialog>(common::Tdm &, common::GaugeService &, int &saved)> open;
    // Chooses what the load takes: a kind or a code of the window's box.
    std::function<void(QDialog &)> choose;
    const char *yearTablePrefix;
    // A pointer to member, since the cases name a table of the data module without an object; the
    // test joins it to its own module with dm.*r.rows.
    data::MemTable common::Tdm::*rows;
};

// The callbacks keep a reference to the caller's counter, so the counter must outlive the window
// returned. The test declares it first, and it is therefore destroyed last.
std::unique_ptr<QDialog> estimateRegister(common::Tdm &dm, common::GaugeService &gauge, int &saved)
{
    estimates::EstimateRegisterWindows windows;
    windows.ShowKosht = [&saved](estimates::EstimateRegister &reg, int mode) {
        saveAsShown<estimates::TfrmKosht>(reg, mode, saved);
    };
    windows.ShowPlan = [&saved](estimates::EstimateRegister &reg, int mode) {
        saveAsShown<estimates::TfrmPlan>(reg, mode, saved);
    };
    return std::make_unique<estimates::TfrmR_Kosht>(dm, gauge, std::move(windows));
}

// Both callbacks drop the parent widget they are given, as the editors are never shown. The
// counter is held by reference, as in estimateRegister.
estimate_change_registers::ChangeRegisterWindows changeEditors(int &saved)
{
    estimate_change_registers::ChangeRegisterWindows windows;
    windows.ShowKoshtZmf = [&saved](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *) {
        saveAsShown<estimate_change_editors::TfrmKoshtZmf>(reg, mode, saved);
    };
    windows.ShowPlanZmf = [&saved](estimate_change_registers::ChangeRegister &reg, int mode, QWidget *) {
        saveAsShown<estimate_change_editors::TfrmPlanZmf>(reg, mode, saved);
    };
    return windows;
}

template <class Window>
std::unique_ptr<QDialog> changeRegister(common::Tdm &dm, common::GaugeService &gauge, int &saved)
{
    return std::make_unique<Window>(dm, gauge, changeEditors(saved));
}

// Yearly and Monthly are the editors for the two kinds of row the register tells apart; both add
// to one counter, so the test need not know which of them a row opened.
template <class Window, class Yearly, class Monthly>
std::unique_ptr<QDialog> planRegister(common::Tdm &dm, common::GaugeService &gauge, int &saved)
{
    period_plans::PlanRegisterWindows windows;
    windows.ShowVPlanR = [&saved](period_plans::PlanRegister &reg, int mode) { saveAsShown<Yearly>(reg, mode, saved); };
    windows.ShowVPlanm = [&saved](period_plans::PlanRegister &reg, int mode) {
        saveAsShown<Monthly>(reg, mode, saved);
    };
    return std::make_unique<Window>(dm, gauge, std::move(windows));
}

// The index is the position in the window's kind box. The cases pair it with the prefix at the
// same index, so kind(1) goes with kEstimatePrefixes[1]; a mismatch would compare the bytes of a
// table the window never loaded.
std::function<void(QDialog &)> kind(int index)
{
    return [index](QDialog &window) {
        window.findChild<QComboBox *>(u"cxNrgl"_s)->setCurrentIndex(index);
        // Rows are edited on the last sheet: the estimate's, the changes'.
        if (auto *sheets = window.findChild<QTabWidget *>())
            sheets->setCurrentIndex(sheets->count() - 1);
    };
}

// Only the pointer to the code is kept, so it must be given a string that lives on, such as the
// literals in the cases.
std::function<void(QDialog &)> kekvb(const char *code)
{
    return
        [code](QDialog &window) { window.findChild<ui::EllipsisEdit *>(u"cxKekvb"_s)->setText(QLatin1String(code)); };
}

// Goes through the window's own action instead of calling its handler, so an action the window has
// disabled does nothing here, just as for a user. In the row test this shows as fewer saves than
// edited rows.
void trigger(QDialog &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

class DemoEditors : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to be filled before startup runs, since startup takes the settings and
        // dictionaries from it. The data module was already constructed over the still empty
        // folder.
        fixtures::buildDemoFolder(folder.path());
        // The settings and dictionaries of the demo as the program starts on them.
        app::RunStartup(dm, {});
    }

    // Declared before the data module, whose initialiser asks for its path; members are destroyed
    // in reverse order, so the module is gone before the folder is.
    testsupport::TempFolder folder;
    common::Tdm dm{common::ProgramFolders{folder.path(), folder.file(u"NDI"_s)}};
    testsupport::RecordingGauge gauge;
    testsupport::RecordingMessages messages;
};

TEST_F(DemoEditors, EveryRowSavesUnchangedInItsEditor)
{
    using namespace period_plans;
    const Register registers[] = {
        {"estimate of assignments", estimateRegister, kind(0), common::kEstimatePrefixes[0],
         &common::Tdm::dxMemZvdb_gg},
        {"estimate of credits", estimateRegister, kind(1), common::kEstimatePrefixes[1], &common::Tdm::dxMemZvdb_gg},
        {"estimate of repayment", estimateRegister, kind(2), common::kEstimatePrefixes[2], &common::Tdm::dxMemZvdb_gg},
        {"ministry's changes of assignments", changeRegister<estimate_change_registers::TfrmR_KoshtZm>, kind(0),
         common::kChangePrefixes[0], &common::Tdm::dxMemZminv_gg},
        {"ministry's changes of credits", changeRegister<estimate_change_registers::TfrmR_KoshtZm>, kind(1),
         common::kChangePrefixes[1], &common::Tdm::dxMemZminv_gg},
        {"ministry's changes of repayment", changeRegister<estimate_change_registers::TfrmR_KoshtZm>, kind(2),
         common::kChangePrefixes[2], &common::Tdm::dxMemZminv_gg},
        {"main unit's changes of assignments", changeRegister<estimate_change_registers::TfrmR_KoshtZmGl>, kind(0),
         common::kChangeTotalPrefixes[0], &common::Tdm::dxMemZminv_gg},
        {"plan of use under 2281", planRegister<TfrmR_PlanV, TfrmVPlanR, TfrmVPlanm>, kekvb("2281"), "Pvdb_",
         &common::Tdm::dxMemPvdb_gg},
        {"plan of use under 2282", planRegister<TfrmR_PlanV, TfrmVPlanR, TfrmVPlanm>, kekvb("2282"), "Pvdb_",
         &common::Tdm::dxMemPvdb_gg},
        {"changes of the plan of use under 2281", planRegister<TfrmR_PlanvZm, TfrmVplanRzm, TfrmVplanMzm>,
         kekvb("2281"), "Zmpv_", &common::Tdm::dxMemZmPv_gg},
        {"changes of the plan of use under 2282", planRegister<TfrmR_PlanvZm, TfrmVplanRzm, TfrmVplanMzm>,
         kekvb("2282"), "Zmpv_", &common::Tdm::dxMemZmPv_gg},
    };
    for (const Register &r : registers) {
        SCOPED_TRACE(r.name);
        // The recorder belongs to the fixture and lives through all the registers; emptied here,
        // it holds only the messages of the one named in the trace.
        messages.shown.clear();
        const QString yearTable =
            folder.file(common::YearTableName(QLatin1String(r.yearTablePrefix), dm.settings.OnYear));
        // Taken before the window is made, so a write caused by opening or loading is noticed as
        // well as one caused by saving.
        const QByteArray before = testsupport::readFile(yearTable);
        int saved = 0;
        const std::unique_ptr<QDialog> window = r.open(dm, gauge, saved);
        // The order matters: the kind or code must be chosen before acExec, because the load takes
        // what the window's box holds at that moment.
        window->show();
        r.choose(*window);
        trigger(*window, "acExec");

        data::MemTable &rows = dm.*r.rows;
        int edited = 0;
        // The row count is asked again on each pass, as the editors save through the same module
        // that holds these rows.
        for (int row = 0; row < rows.rowCount(); ++row) {
            // A removed row (KVK 0) is told so, not edited. A row of another
            // department or of no office comes from an exchange file: no
            // editor offers its programme or office.
            if (rows.value(row, u"KVK"_s).toLongLong() != kDemoDepartment
                || rows.value(row, u"UTRV"_s).toLongLong() == 0)
                continue;
            ++edited;
            // The update action works on the table's current row, so the row has to be made
            // current first; otherwise the same row would be edited over and over.
            rows.setCurrentRow(row);
            trigger(*window, "acUpdateItem");
        }

        // Keeps the case from passing on an empty load, where 0 saves would equal 0 edits and the
        // file would of course be unchanged.
        EXPECT_GT(edited, 0);
        // Fewer saves than edits mean that the register opened no editor for some row.
        EXPECT_EQ(saved, edited);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        // Compared as a plain truth value, so a failure prints the short message and not the bytes
        // of two whole tables.
        EXPECT_TRUE(testsupport::readFile(yearTable) == before) << "the year table changed";
        window->close();
    }
}

// The unit and the programme both begin with the digits of kDemoDepartment, 350.
constexpr qint64 kDemoUnit = 350021;
constexpr qint64 kDemoProgramme = 3501010;

// An amount as a form prints it, its thousands apart.
double printedAmount(const QString &text)
{
    // "1 234,50" becomes "1234.50" and then 1234.5. Text that is no number gives 0, so a missing
    // total fails the test for a total other than 0.
    return QString(text).remove(u' ').replace(u',', u'.').toDouble();
}

// The lines of a form's work table and the sum of their years (SUTVRR).
struct FormLines {
    int count = 0;
    double year = 0;
};

// Reads the table back from disk instead of asking the forming code, and counts live records only,
// so lines marked deleted add neither to the count nor to the sum. A blank amount adds 0.
FormLines formLines(common::Tdm &dm, const QString &table)
{
    FormLines lines;
    for (const testsupport::RawRecord &record : testsupport::readBack(dm.workPath(table)).live) {
        ++lines.count;
        lines.year += QString::fromLatin1(record.at(u"SUTVRR"_s)).trimmed().toDouble();
    }
    return lines;
}

// Picks the certificate `number` of a pick list.
QString pick(common::Tdm &dm, data::MemTable &list, const QString &number)
{
    // A successful locate also leaves the list on the certificate found. If the number is not
    // there, the empty string goes back and PickConfirmed is left as it was.
    if (!list.locate({u"NOM"_s}, {number}))
        return QString();
    dm.PickConfirmed = 1;
    return number;
}

// The individual forms of the demo unit, each formed into its work table:
// one line for each code of the form's list, summing to a year not 0.
TEST_F(DemoEditors, EveryIndividualFormPrintsATotal)
{
    dm.settings.Vrosp = u"інд."_s;
    // Each case fills its work table and is read back before the next one runs; this is needed
    // because the two individual plans write to the same ZdbmiTmp.Dbf.
    const struct {
        const char *name;
        std::function<void()> form;
        QString table;
        int lines;
    } forms[] = {
        {"individual plan of the general fund",
         [this] { ASSERT_TRUE(estimates::acFormPlanI2(dm, gauge, 11, kDemoProgramme, 0, kDemoUnit)); },
         u"ZdbmiTmp.Dbf"_s, 9},
        {"individual plan of the special fund",
         [this] { ASSERT_TRUE(estimates::acFormPlanI2(dm, gauge, 12, kDemoProgramme, 0, kDemoUnit)); },
         u"ZdbmiTmp.Dbf"_s, 9},
        {"individual monthly plan of use",
         [this] {
             period_plans::formMonthlyPlanLines(dm, 11, {2281, kDemoProgramme, 0});
         },
         u"ZpvmiTmp.Dbf"_s, 9},
        {"certificate of changes to the monthly plan of use",
         [this] {
             const QString table = common::YearTableName(u"Zmpv_"_s, dm.settings.OnYear);
             const auto certificate =
                 period_plans::pickPlanChangeCertificate(dm, table, 11, 11,
                                                         [](common::Tdm &module, data::MemTable &list) {
                                                             // The certificate must exist among the demo's plan
                                                             // changes; were it renamed there, the pick would
                                                             // come back empty.
                                                             return pick(module, list, u"Д-2"_s);
                                                         });
             // An ASSERT inside a lambda leaves only the lambda. It keeps the empty certificate
             // from being dereferenced below, but the test goes on to read the work table, so one
             // cause may be reported more than once.
             ASSERT_TRUE(certificate);
             period_plans::formMonthlyChangeLines(dm, table, *certificate, {2282, kDemoProgramme, 0},
                                                  period_plans::fixedLineCodes(dm.qrSelKekvShPv));
         },
         u"ZmvmiTmp.Dbf"_s, 7},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.name);
        f.form();
        const FormLines lines = formLines(dm, f.table);
        // The count and the sum are checked apart: a form may have its full list of lines with
        // nothing in them, or a total over too few lines.
        EXPECT_EQ(lines.count, f.lines);
        EXPECT_NE(lines.year, 0);
    }
    // Looked at once, after the last form, so a message listed here may come from any of the four.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

// The general-fund plan certificate prints its nine lines, 5000 the last,
// and a total, for each programme of the certificate "Д-9".
TEST_F(DemoEditors, TheGeneralFundPlanCertificatePrintsNineLinesAndATotal)
{
    dm.settings.Vrosp = u"інд."_s;
    dm.BasisText = u"Згідно довідки Мінфіну"_s;
    std::vector<report::LaidOutDocument> previews;
    // The shower writes to a local vector, so it must be taken down before this function returns.
    ui::setReportPreviewShower([&previews](const report::LaidOutDocument &document) { previews.push_back(document); });
    estimate_change_registers::ChangeRegister reg(dm, gauge, estimate_change_registers::ministryProfile());
    estimate_change_registers::ChangeRegisterWindows windows = estimate_change_editors::changeRegisterWindows();
    windows.ShowR_iPlanPidstava = {};

    const bool printed = estimate_change_registers::acFormPlanZmZFI2(reg, windows, nullptr,
                                                                     [](common::Tdm &module, data::MemTable &list) {
                                                                         return pick(module, list, u"Д-9"_s);
                                                                     });
    // Done before the first ASSERT, which could otherwise return early and leave a shower pointing
    // at a destroyed vector.
    ui::setReportPreviewShower({});

    EXPECT_TRUE(printed) << messages.shown.join(u'\n').toStdString();
    ASSERT_EQ(previews.size(), 2u);
    for (const report::LaidOutDocument &certificate : previews) {
        const QStringList codes = testsupport::linesOf(certificate, u"detail"_s, u"dKEKVR"_s);
        EXPECT_EQ(codes.size(), 9);
        // Index 8 is the ninth line. value() gives an empty string when there are fewer, so a
        // short certificate fails here without reading past the end. The leading space and the
        // asterisk belong to the printed text.
        EXPECT_EQ(codes.value(8), u" 5000*"_s);
        EXPECT_NE(printedAmount(testsupport::textOf(certificate, u"total"_s, u"tSUTVRR"_s)), 0);
    }
}

} // namespace
