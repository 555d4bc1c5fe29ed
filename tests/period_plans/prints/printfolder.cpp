/*
 * Prepares a plan folder for the print tests, with report templates, units, offices and a state
 * budget, and catches the previews the prints would show. The catching works through one
 * program-wide callback, which is set when the recorder is built and cleared when it goes.
 */
#include "period_plans/prints/printfolder.h"

#include "period_plans/forming/yearlyrows.h"

#include "fixtures/dictionarylayouts.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"
#include "platform/ui/reportpreview.h"

#include <QDir>

namespace plantests {

RecordedPreviews::RecordedPreviews()
{
    // The callback keeps a pointer to this object, so the object must stay where it is, and a
    // second recorder would take the previews over.
    ui::setReportPreviewShower([this](const report::LaidOutDocument &document) { documents.push_back(document); });
}

RecordedPreviews::~RecordedPreviews()
{
    // Without this the callback would point at a destroyed recorder.
    ui::setReportPreviewShower({});
}

PlanPrintTest::PlanPrintTest()
{
    addYearlyTemplates(folder);
    fixtures::FolderBuilder builder(folder.path());
    builder.addTable(u"Zzpvdbm.Dbf"_qs, fixtures::PlanOfUseMonthlyReportFieldList(), {}, dbf::kLanguageByte866);
    // Cells are set by position, so 5, 6 and 12 must follow any change of the layout of "fpo.dbf";
    // the others stay blank.
    const auto unit = [](const char *kpol, const char *utrv, const char *name) {
        fixtures::Row row(common::FpoFieldList().fields.size());
        row[5] = QString::fromLatin1(kpol);
        row[6] = QString::fromLatin1(utrv);
        row[12] = QString::fromUtf8(name);
        return row;
    };
    builder.addTable(u"fpo.dbf"_qs, common::FpoFieldList(),
                     {unit("230021", "26", "Перша установа"), unit("230022", "27", "Друга установа"),
                      unit("610021", "26", "Міська лікарня"), unit("610022", "27", "Міська школа")},
                     dbf::kLanguageByte1251);
    const auto office = [](const char *utrv, const char *vtrv, const char *name) {
        return fixtures::Row{QString::fromLatin1(utrv), QString::fromLatin1(vtrv), {}, {}, {}, {},
                             QString::fromUtf8(name)};
    };
    builder.addTable(u"NDI/Utrv.Dbf"_qs, fixtures::UtrvFieldList(),
                     {office("26", "1", "Перше управління"), office("26", "2", "Друге відділення"),
                      office("27", "1", "Друге управління")},
                     dbf::kLanguageByte866);
    setBudget(folder.dm(), "ДБ", "ДБ");
    folder.dm().settings.NameR = u"Міністерство випробувань"_qs;
}

QStringList PlanPrintTest::dictionaryCopies() const
{
    // Name filters ignore case by default, and the NDI subfolder with the originals is not
    // searched.
    return QDir(folder.path()).entryList({u"utrv.dbf"_qs, u"klstt.dbf"_qs}, QDir::Files);
}

fixtures::Row inDistrict(fixtures::Row row, int vtrv)
{
    // Position 5 is right for a plan-of-use row only; in a change row two more cells come before
    // it.
    row[5] = QString::number(vtrv); // VTRV
    return row;
}

} // namespace plantests
