// The row editors of the period plans on the small screens accountants work
// on: once every name beside a code has filled, each code still shows whole
// and the names give way.

#include "period_plans/editors/yearlyfixture.h"

#include "period_plans/core/changeloads.h"
#include "period_plans/core/planregister.h"
#include "period_plans/editors/tfrmvplanm.h"
#include "period_plans/editors/tfrmvplanmzm.h"
#include "period_plans/editors/tfrmvplanr.h"
#include "period_plans/editors/tfrmvplanrzm.h"

#include "common/dataaccess.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/ui/elidedlabel.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/optionaldate.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace period_plans;
using namespace plantests;

namespace {

const QString kLongName = QStringLiteral("Департамент фінансового забезпечення та бухгалтерського обліку "
                                         "центрального апарату міністерства з питань довгої назви");

// Every name of the caches the editors name their codes from made long.
void lengthenNames(common::Tdm &dm)
{
    const std::pair<data::MemTable *, const char16_t *> caches[] = {{&dm.dxMemR_ZPP, u"Namek"},
                                                                    {&dm.dxMemR_Utrv, u"Namek"},
                                                                    {&dm.dxMemR_ZPK, u"Namek"},
                                                                    {&dm.dxMemR_ZPBudg, u"Name"}};
    for (const auto &[cache, field] : caches) {
        for (int row = 0; row < cache->rowCount(); ++row) {
            cache->setCurrentRow(row);
            cache->edit();
            cache->setFieldValue(field, kLongName);
            cache->post();
        }
        cache->first();
    }
}

// The room a line edit has for its text, as it lays the text out: its
// contents less the frame, its text margins and the margin either side.
int textRoom(const QLineEdit &field)
{
    QStyleOptionFrame frame;
    frame.initFrom(&field);
    frame.rect = field.contentsRect();
    frame.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &field) : 0;
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &field);
    return contents.marginsRemoved(field.textMargins()).width() - 2 * 2;
}

// The editors, each adding a row of the longest codes: budget 9900000000,
// KPK 3501020, office 26, recipient 350022, KEKV 2240, KVK 350, KEKVB 2281.
struct Editors {
    YearlyFolder plans{false};
    PlanRegister changes{plans.dm(), PlanTable::Change, [] { return u"2281"_qs; }};

    Editors()
    {
        plans.folder.addChangeTable(kChangeTable, {});
        EXPECT_TRUE(loadChangeRows(plans.dm(), u"2281"_qs, kAllCertificates, plans.gauge));
        // The yearly codes, as the registers leave them before an editor.
        common::ReloadCodeList(plans.dm().qrSelKekvAPv, plans.dm().dxMemR_ZPK);
        lengthenNames(plans.dm());
    }
};

TEST(PlanEditorsOnScreen, EveryCodeShowsWholeOnceTheNamesFill)
{
    const struct {
        const char *name;
        std::function<std::unique_ptr<documentwindows::YearRowEditor>(Editors &)> open;
    } editors[] = {
        {"the monthly plan", [](Editors &e) { return std::make_unique<TfrmVPlanm>(e.plans.reg, 1); }},
        {"the yearly plan", [](Editors &e) { return std::make_unique<TfrmVPlanR>(e.plans.reg, 1); }},
        {"a yearly change", [](Editors &e) { return std::make_unique<TfrmVplanRzm>(e.changes, 1); }},
        {"a monthly change", [](Editors &e) { return std::make_unique<TfrmVplanMzm>(e.changes, 1); }},
    };
    const char *const codes[] = {"cxSk",   "cxBudget", "cxKpk",  "cxKfk", "cxUtrv",
                                 "cxKpol", "cxSrk",    "cxKekv", "cxkvk", "cxKekvb"};
    for (const auto &editor : editors) {
        SCOPED_TRACE(editor.name);
        Editors folder;
        const auto window = editor.open(folder);
        window->fill();
        window->show();
        QApplication::setActiveWindow(window.get());
        if (auto *change = dynamic_cast<PlanChangeRowEditor *>(window.get())) {
            ui::setOptionalDate(change->Dat, QDate(2026, 3, 10));
            enter(change->cxNdov, u"12"_qs);
        }
        enter(window->cxKpk, u"3501020"_qs);
        enter(window->cxKpol, u"350022"_qs);
        enter(window->cxKekv, u"2240"_qs);
        QApplication::processEvents();

        EXPECT_LE(window->frameGeometry().width(), window->screen()->availableGeometry().width());
        int elided = 0;
        for (const auto *name : window->findChildren<ui::ElidedLabel *>())
            elided += name->isVisible() && name->shownText() != name->text();
        EXPECT_GT(elided, 0) << "the names have had to give way";
        int shownCodes = 0;
        for (const char *code : codes) {
            const auto *field = window->findChild<QLineEdit *>(QLatin1String(code));
            ASSERT_NE(field, nullptr) << code;
            if (!field->isVisible())
                continue;
            ++shownCodes;
            EXPECT_FALSE(field->text().trimmed().isEmpty()) << code;
            EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(field->text()), textRoom(*field))
                << code << " \"" << field->text().toStdString() << "\" in " << field->width() << " pixels";
        }
        EXPECT_GE(shownCodes, 8);
        EXPECT_EQ(folder.plans.messages.shown, QStringList()) << folder.plans.messages.shown.join(u'\n').toStdString();
        window->close();
    }
}

} // namespace
