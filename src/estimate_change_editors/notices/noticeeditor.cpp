/*
 * Carries the common part of the notice entry windows: heading and code boxes, totals of the
 * notice, saving and clearing. A derived editor builds its layout from headerGrid() and
 * codeGrid(), adds its amounts, and ends with finishNoticeForm(). fillNew() then prepares the
 * first line, and saveNotice() turns the boxes into a NoticeInput, has it checked and written, and
 * clears the window for the next line. Totals take two steps: runTotals() fetches the sums into
 * m_totals, and the derived showStoredTotals() puts them on view, so the first must come before
 * the second.
 */
#include "estimate_change_editors/notices/noticeeditor.h"

#include "estimate_change_registers/core/changeregister.h"

#include "documentwindows/captiongrid.h"
#include "documentwindows/certificatefields.h"
#include "documentwindows/shownfields.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "dictionaries/dictionaries.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/data/memtable.h"
#include "platform/data/numberformat.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/optionaldate.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace estimate_change_editors {

namespace {

// A box that is empty or holds no readable code gives 0, so callers cannot tell that from a typed
// 0.
qint64 codeOf(const QLineEdit *box)
{
    return common::typedCode(box->text()).value_or(0);
}

} // namespace

// Mode 1 is fixed, as these windows only add lines. The data module is reached through `reg` and
// kept by reference in the callbacks below, so the register must outlive the window.
NoticeEditor::NoticeEditor(estimate_change_registers::ChangeRegister &reg, const QString &noticeTable,
                           std::vector<documentwindows::EditorTotals::Spec> totals, QWidget *parent)
    : documentwindows::PlanRowEditor(reg.dm(), 1, parent),
      m_register(reg),
      m_table(noticeTable),
      m_totals(reg.dm(), noticeTable, std::move(totals)),
      m_notice(this,
               [this] {
                   // The second call is pure virtual here, so this callback may run only once the
                   // derived editor is fully constructed, not during this constructor.
                   runTotals();
                   showStoredTotals();
               },
               {.registerNumber = documentwindows::RegisterNumber::None, .numberName = "cxNmin", .dateName = "cxDtsp"})
{
    common::Tdm &dm = reg.dm();
    cxkvk = documentwindows::shownOnly(this, "cxkvk");
    Panel8 = documentwindows::namePanel(this, "Panel8");
    cxSk = documentwindows::shownOnly(this, "cxSk");
    cxBudget = documentwindows::shownOnly(this, "cxBudget");
    Panel2 = documentwindows::namePanel(this, "Panel2");
    // The number and date boxes belong to m_notice, which gave them their object names; these
    // members only point to them.
    cxNmin = m_notice.cxNdov;
    cxDtsp = m_notice.Dat;
    cxDatvv = ui::optionalDateEdit(this, "cxDatvv");
    // A returned text is the refusal and an empty one lets the user leave. CheckNotice() tests the
    // same date again at the save, for the case that this box was never entered.
    ui::setLeaveCheck(cxDatvv, [this] {
        return ui::optionalDate(cxDatvv).isNull() ? QString::fromUtf16(kNoEntryDate) : QString();
    });
    Panel3 = documentwindows::namePanel(this, "Panel3");
    Panel4 = documentwindows::namePanel(this, "Panel4");
    // Each code box takes two callbacks: the first offers the dictionary, starting from the
    // trimmed text, and the second judges the code and shows its name.
    cxKpk = codeBox(
        "cxKpk", [&dm](const QString &typed) { return dictionaries::PickKpk(dm, typed.trimmed()); },
        [this, &dm] {
            return codeRefusal(cxKpk, dm.dxMemR_ZPP, "Kpk", QStringLiteral("Відсутній КПК!"),
                               QStringLiteral("Введений КПК відсутній в довіднику!"), Panel3);
        });
    cxKpk->setToolTip(QStringLiteral("Код програмної класифікації видатків"));
    cxKfk = codeBox(
        "cxKfk", [&dm](const QString &typed) { return dictionaries::PickKfk(dm, typed.trimmed()); },
        [this, &dm] {
            return codeRefusal(cxKfk, dm.dxMemR_ZPF, "Kfk", QStringLiteral("Відсутній КФК!"),
                               QStringLiteral("Введений КФК відсутній в довіднику!"), Panel3);
        });
    cxKfk->setToolTip(QStringLiteral("Код функціональної класифікації видатків"));
    cxKekv = codeBox(
        "cxKekv", [&dm](const QString &typed) { return dictionaries::PickKekv(dm, typed.trimmed()); },
        [this, &dm] {
            return codeRefusal(cxKekv, dm.dxMemR_ZPK, "Kekv", QStringLiteral("Відсутній КЕКВ!"),
                               QStringLiteral("Введений КЕКВ відсутній в довіднику!"), Panel4);
        });
    cxKekv->setToolTip(QStringLiteral("Код економічної класифікації видатків"));
    // Both programme boxes share Panel3, because only one of them is visible. Each is tied to it
    // so that a name does not outlive the code it belonged to.
    for (QLineEdit *programme : {cxKpk, cxKfk})
        documentwindows::clearNameWithCode(programme, Panel3);
    documentwindows::clearNameWithCode(cxKekv, Panel4);
    bClear->setObjectName(QStringLiteral("bCut"));
}

NoticeEditor::~NoticeEditor() = default;

// Returns the refusal, or an empty text after writing the name found into `name`. A refused code
// leaves `name` untouched by this method.
QString NoticeEditor::codeRefusal(ui::EllipsisEdit *box, const data::MemTable &table, const char *field,
                                  const QString &empty, const QString &unknown, QLabel *name)
{
    // The trim comes first, since a box of blanks must count as empty and a changed text may clear
    // the name that is written at the end.
    box->setText(box->text().trimmed());
    if (box->text().isEmpty())
        return empty;
    // A dictionary that is not open counts as one without the code, so the code is refused as
    // unknown instead of being accepted unchecked.
    const int row = table.isActive() ? table.find({QString::fromLatin1(field)}, {codeOf(box)}) : -1;
    if (row < 0)
        return unknown;
    name->setText(common::FixUkrLetters(documents::textOf(table.value(row, u"Namek")).trimmed()));
    return QString();
}

QGridLayout *NoticeEditor::headerGrid()
{
    auto *grid = new QGridLayout;
    grid->addWidget(documentwindows::kvkStrip(this, cxkvk, Panel8), 0, 0, 1, 3);
    documentwindows::captionField(grid, 1, 0, QStringLiteral("Код виду розпису"), cxSk)
        ->setObjectName(QStringLiteral("laSk"));
    documentwindows::captionField(grid, 2, 0, QStringLiteral("Код бюджету"), cxBudget)
        ->setObjectName(QStringLiteral("laBudget"));
    grid->addWidget(Panel2, 2, 2);
    documentwindows::captionField(grid, 3, 0, QStringLiteral("№ довідки"), cxNmin)
        ->setObjectName(QStringLiteral("laNmin"));
    documentwindows::captionField(grid, 4, 0, QStringLiteral("від"), cxDtsp)->setObjectName(QStringLiteral("laDtsp"));
    documentwindows::captionField(grid, 5, 0, QStringLiteral("Дата вводу"), cxDatvv)
        ->setObjectName(QStringLiteral("laDatvv"));
    grid->setColumnStretch(2, 1);
    return grid;
}

QGridLayout *NoticeEditor::codeGrid()
{
    auto *grid = new QGridLayout;
    // One of the programme and functional code is shown, in the same place.
    documentwindows::captionField(grid, 0, 0, QStringLiteral("КПК"), cxKpk)->setObjectName(QStringLiteral("laKpk"));
    // showEvent() looks the two captions up by the names laKpk and laKfk. With another name, the
    // caption of the hidden box would stay visible over the other one.
    documentwindows::captionField(grid, 0, 0, QStringLiteral("КФК"), cxKfk)->setObjectName(QStringLiteral("laKfk"));
    grid->addWidget(new QLabel(QStringLiteral("Назва"), this), 0, 2);
    grid->addWidget(Panel3, 0, 3);
    documentwindows::captionField(grid, 1, 0, QStringLiteral("КЕКВ"), cxKekv)->setObjectName(QStringLiteral("laKekv"));
    grid->addWidget(Panel4, 1, 3);
    grid->setColumnStretch(3, 1);
    return grid;
}

void NoticeEditor::finishNoticeForm()
{
    StatusBar1 = hintBar();
    // Needs the window's layout, so the derived editor must have installed one before it calls
    // this method.
    layout()->addWidget(StatusBar1);
    for (QWidget *hinted : std::initializer_list<QWidget *>{cxKpk, cxKfk, cxKekv})
        hinted->setStatusTip(hinted->toolTip());
    bSave->setStatusTip(QStringLiteral("Записати дані в базу довідок"));
    bClear->setStatusTip(QStringLiteral("Очистити дані на формі"));
    bCancel->setStatusTip(QStringLiteral("Залишити форму"));
    finishBuilding();
}

ui::EllipsisEdit *NoticeEditor::programmeField() const
{
    return noticeByFunction(dm()) ? cxKfk : cxKpk;
}

QLineEdit *NoticeEditor::thousandsBox(const char *name, int wholeDigits)
{
    // The box is given its zero straight away, so that it reads 0.000 and not blank before the
    // first line is typed.
    QLineEdit *box = ui::moneyEdit(this, name, {.wholeDigits = wholeDigits, .decimals = 3});
    showThousands(box, data::Money());
    return box;
}

QLineEdit *NoticeEditor::totalBox(const char *name)
{
    QLineEdit *box = documentwindows::shownOnly(this, name, Qt::AlignRight | Qt::AlignVCenter);
    showThousands(box, data::Money());
    return box;
}

// Chooses the form by the box: a read-only one gets grouped thousands, a typed one plain digits
// that can be edited. 1234.5 goes into a typed box as 1234.500. The read-only state must therefore
// be set before the first call, as totalBox() does.
void NoticeEditor::showThousands(QLineEdit *box, const data::Money &amount)
{
    static const data::NumberFormat shown = data::NumberFormat::parse(u",0.000;-,0.000");
    box->setText(box->isReadOnly() ? shown.apply(amount) : amount.toString(3));
}

void NoticeEditor::runTotals()
{
    const data::MemTable &budget = dm().dxMemR_ZPBudg;
    // Without a current budget row the totals are run for KVK 0. The value comes from the budget
    // table and not from cxkvk, so fillNew() may fill that box later.
    const qint64 kvk = budget.isActive() && budget.currentRow() >= 0 ? budget.fieldValue(u"KVK").toLongLong() : 0;
    for (int index = 0; index < m_totals.count(); ++index)
        m_totals.run(index, {.KVK = kvk, .SK = codeOf(cxSk), .NOM = cxNmin->text().trimmed()});
}

// No old amount is passed, because a notice line is only ever added here and the stored sum cannot
// yet contain it.
data::Money NoticeEditor::totalWith(int index, const data::Money &amount) const
{
    return m_totals.shown(index, amount, std::nullopt);
}

void NoticeEditor::fillNew(int sk, const QString &caption)
{
    common::Tdm &dm = this->dm();
    const bool byFunction = noticeByFunction(dm);
    // The dictionaries start from their first row; of the programme and functional ones, only the
    // one in use is moved.
    data::moveFirst(dm.dxMemR_ZPK);
    data::moveFirst(byFunction ? dm.dxMemR_ZPF : dm.dxMemR_ZPP);
    // Goes in before the notice number, because totals run for that number read the SK from this
    // box.
    cxSk->setText(QString::number(sk));
    setWindowTitle(caption);
    m_notice.showLast(documentwindows::lastNotice(dm, m_table));
    ui::setOptionalDate(cxDatvv, qz::today());
    const data::MemTable &budget = dm.dxMemR_ZPBudg;
    // An open table may still have no current row. The budget boxes then stay blank, and the line
    // would carry KVK 0.
    const bool current = budget.isActive() && budget.currentRow() >= 0;
    cxkvk->setText(current ? documents::numberText(budget.fieldValue(u"KVK")) : QString());
    cxBudget->setText(current ? documents::textOf(budget.fieldValue(u"Code")).trimmed() : QString());
    Panel2->setText(current ? documents::textOf(budget.fieldValue(u"Name")).trimmed() : QString());
    // Must follow the filling of cxkvk, whose text supplies the department's code.
    Panel8->setText(common::DictionaryDepartmentName(dm, codeOf(cxkvk), !byFunction));
}

void NoticeEditor::showEvent(QShowEvent *event)
{
    // The base goes first, so that the choice made below between the two code boxes is the one
    // that stands.
    documentwindows::PlanRowEditor::showEvent(event);
    const bool byFunction = noticeByFunction(dm());
    for (ui::EllipsisEdit *field : {cxKpk, cxKfk}) {
        // True for the box that matches the budget: with byFunction set, cxKfk gives true == true
        // and is shown, while cxKpk gives false == true and is hidden. The hidden box is disabled
        // as well.
        const bool shown = (field == cxKfk) == byFunction;
        field->setVisible(shown);
        field->setEnabled(shown);
        if (auto *caption = findChild<QLabel *>(field == cxKfk ? QStringLiteral("laKfk") : QStringLiteral("laKpk")))
            caption->setVisible(shown);
    }
}

// Takes the texts as they stand, untrimmed, and leaves the amounts empty for saveNotice() to
// supply.
NoticeInput NoticeEditor::shownInput() const
{
    return {.BUDGET = cxBudget->text(),
            .KVK = cxkvk->text(),
            .SK = cxSk->text(),
            .NMIN = cxNmin->text(),
            .DTSP = ui::optionalDate(cxDtsp),
            .DATVV = ui::optionalDate(cxDatvv),
            .KPK = cxKpk->text(),
            .KFK = cxKfk->text(),
            .KEKV = cxKekv->text(),
            .amounts = {}};
}

void NoticeEditor::saveNotice(data::MemTable &rows, std::vector<std::pair<QString, data::Money>> amounts,
                              const std::function<bool(documents::WorkingRowSave)> &save)
{
    NoticeInput input = shownInput();
    input.amounts = std::move(amounts);
    if (!rows.isActive())
        rows.open();
    // The callbacks refer to `input` and `rows` in this call, so `save` must use them before it
    // returns. The check has to run before the fill, since it tidies the texts that the fill then
    // stores.
    const bool written = save({
        .table = rows,
        .check =
            [&] {
                const QString refusal = CheckNotice(dm(), input);
                // The tidied texts go back into the boxes even when the line is refused, so the
                // user corrects what was actually checked.
                cxNmin->setText(input.NMIN);
                cxKpk->setText(input.KPK);
                cxKfk->setText(input.KFK);
                cxKekv->setText(input.KEKV);
                return refusal;
            },
        .fill = [&] { fillNoticeRow(dm(), rows, input); },
        .texts = {{QStringLiteral("Код бюджету"), QStringLiteral("BUDGET"), input.BUDGET},
                  {QStringLiteral("№ довідки"), QStringLiteral("NMIN"), input.NMIN}},
    });
    // Only a written line clears the window. Clearing also runs the totals again, which brings the
    // new line into them.
    if (written)
        acClearExecute();
}

// The notice's number, its dates and the programme code with its name are kept, so that the next
// line of the same notice needs only a KEKV and amounts.
void NoticeEditor::acClearExecute()
{
    cxKekv->clear();
    Panel4->clear();
    clearAmounts();
    // With no number there is no notice to sum, so the sums already held stay and are shown again
    // below.
    if (!cxNmin->text().trimmed().isEmpty())
        runTotals();
    // Comes after the amounts are emptied, so the totals on view are the stored sums without the
    // cleared line.
    showStoredTotals();
    programmeField()->setFocus();
}

} // namespace estimate_change_editors
