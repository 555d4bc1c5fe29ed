/*
 * Runs the part that distribution row editors have in common: the registration data, the
 * programme, economic and office codes, the amount, the note and the buttons. The constructor only
 * creates the controls; assemble places them around the editor's own body and connects picks and
 * leave checks, and prepare fills them before the window is shown. A pick only sets a code, while
 * the leave check verifies it and shows its name. Saving gathers the fields, passes them with the
 * editor's variant to SaveDistrib and clears the form on success.
 */
#include "distributions/editors/distribtwin.h"

#include "distributions/core/distributionregister.h"
#include "distributions/editors/distribrecipients.h"

#include "common/letterforms.h"
#include "common/tdm.h"
#include "dictionaries/dictionaries.h"
#include "documentwindows/captiongrid.h"
#include "platform/core/clock.h"
#include "platform/data/cachemoves.h"
#include "platform/data/dates.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace distributions {

namespace {

// officeLeft shows this when the caches of an accepted office cannot be read.
const QString kTwinOfficeNotLoaded = QStringLiteral("Неможливо загрузити файл \rпомилкова структура");

} // namespace

// The constructor takes the picks as a value, so an editor can be given a different set without a
// change to connectPicks.
TwinPicks dictionaryTwinPicks()
{
    return {.utrv = dictionaries::PickUtrv,
            .kpk = dictionaries::PickKpk,
            .kpkMb = dictionaries::PickKpkMb,
            .kekv = dictionaries::PickKekv,
            .fpo = dictionaries::PickFpo,
            .kkd = dictionaries::PickKkd,
            .budMf = dictionaries::PickBudMf};
}

DistribTwin::DistribTwin(DistributionRegister &reg, QWidget *parent, TwinPicks picks, const char *name,
                         const QString &title)
    : QDialog(parent),
      cxNrgl(shownOnly(this, "cxNrgl")),
      cxDagl(shownOnly(this, "cxDagl")),
      OperDate(shownOnly(this, "OperDate")),
      cxKpk(codeEdit(this, "cxKpk", 7)),
      cxKekv(codeEdit(this, "cxKekv", 4)),
      cxUtrv(codeEdit(this, "cxUtrv", 2)),
      Panel3(namePanel(this, "Panel3")),
      Panel4(namePanel(this, "Panel4")),
      cxNob(shownOnly(this, "cxNob")),
      cxS(ui::moneyEdit(this, "cxS", {13, 2, true})),
      cxNaz(ui::lineEdit(this, "cxNaz", 200)),
      m_reg(reg),
      m_picks(std::move(picks))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    // The same starting amount that clearNoteAndAmount puts back.
    cxS->setText(QStringLiteral("0.00"));
    cxNaz->setToolTip(QStringLiteral("Примітка: інші суттєві умови"));
    cxNaz->setStatusTip(cxNaz->toolTip());
}

// Fills only what the shared controls hold; the other members keep their defaults for the editor
// to set. The office name is taken untrimmed, as the user cannot type in that field.
DistribFields DistribTwin::twinFields() const
{
    DistribFields f;
    f.kpk = cxKpk->text().trimmed();
    f.kekv = cxKekv->text().trimmed();
    f.utrv = cxUtrv->text().trimmed();
    f.nob = cxNob->text();
    f.amount = ui::moneyOfText(cxS->text());
    f.naz = cxNaz->text().trimmed();
    return f;
}

// The codes stay as entered, so a further row for the same programme and office needs only what
// differs, starting at the economic code.
void DistribTwin::clearNoteAndAmount()
{
    cxNaz->clear();
    cxS->setText(QStringLiteral("0.00"));
    cxKekv->setFocus();
}

common::Tdm &DistribTwin::dm() const
{
    return m_reg.dm();
}

// Call it once, with the body's controls already in place: the tab order follows the finished
// layout, so it is set after the body has been added.
void DistribTwin::assemble(QWidget *body)
{
    auto *registration = new QGroupBox(QStringLiteral("Реєстраційні дані"), this);
    auto *grid = new QGridLayout(registration);
    documentwindows::captionField(grid, 0, 0, QStringLiteral("Номер розподілу"), cxNrgl);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("від"), cxDagl);
    documentwindows::captionField(grid, 0, 4, QStringLiteral("Дата"), OperDate);

    const EditorButtons buttons = buildEditorButtons(
        this, [this] { acSaveExecute(); }, [this] { acClearExecute(); });
    bSave = buttons.bSave;
    bClear = buttons.bClear;
    bClose = buttons.bClose;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(registration);
    layout->addWidget(body);
    layout->addLayout(buttons.row);

    ui::orderTabsByLayout(this);
    connectPicks();
    ui::installEnterAsTab(this);
    ui::installFocusColour(this);
    ui::setLeaveCheck(cxKpk, [this] { return programmeLeft(); });
    ui::setLeaveCheck(cxKekv, [this] { return kekvLeft(); });
    ui::setLeaveCheck(cxUtrv, [this] { return officeLeft(); });
    // Going from a field to its own "…" button must not run the check. Otherwise an empty cxKpk,
    // which programmeLeft refuses, would keep the user from reaching the pick that fills it.
    for (ui::EllipsisEdit *edit : {cxKpk, cxKekv, cxUtrv})
        ui::exemptFromLeaveCheck(edit, edit->button());
}

void DistribTwin::connectPicks()
{
    connect(cxUtrv, &ui::EllipsisEdit::ellipsisClicked, this,
            [this] { cxUtrv->setText(m_picks.utrv(dm(), pickText(cxUtrv))); });
    connect(cxKekv, &ui::EllipsisEdit::ellipsisClicked, this,
            [this] { cxKekv->setText(m_picks.kekv(dm(), pickText(cxKekv))); });
    connect(cxKpk, &ui::EllipsisEdit::ellipsisClicked, this, [this] {
        // The classifier is read at each click. Under one other than these two the button does
        // nothing, and programmeLeft likewise accepts the code without a look-up.
        const QString &classifier = dm().settings.BudgetVidB;
        if (classifier == u"ДБ")
            cxKpk->setText(m_picks.kpk(dm(), pickText(cxKpk)));
        else if (classifier == u"ПКВМБ")
            cxKpk->setText(m_picks.kpkMb(dm(), pickText(cxKpk)));
    });
}

// A returned text is the refusal; an empty one lets the user leave the field. The empty code is
// refused under every classifier, but only "ДБ" and "ПКВМБ" have the code looked up and its name
// shown in Panel3.
QString DistribTwin::programmeLeft()
{
    trimField(cxKpk);
    const QString code = cxKpk->text();
    if (code.isEmpty())
        return QStringLiteral("Відсутній КПК!");
    const QString &classifier = dm().settings.BudgetVidB;
    if (classifier != u"ДБ" && classifier != u"ПКВМБ")
        return {};
    const data::MemTable &codes = programmeCodes(dm());
    if (!codes.isActive() || codes.find({QStringLiteral("KPK")}, {code}) < 0)
        return QStringLiteral("Введений КПК відсутній в довіднику!");
    Panel3->setText(nameIn(codes, QStringLiteral("KPK"), code, u"Namek"));
    return {};
}

// Unlike the programme code, an empty economic code may be left, and then the name panel is
// emptied too. An inactive cache refuses any code that is entered.
QString DistribTwin::kekvLeft()
{
    trimField(cxKekv);
    const QString code = cxKekv->text();
    if (code.isEmpty()) {
        Panel4->clear();
        return {};
    }
    const data::MemTable &kekv = dm().dxMemR_ZPK;
    if (!kekv.isActive() || kekv.find({QStringLiteral("KEKV")}, {code}) < 0)
        return QStringLiteral("Введений КЕКВ відсутній в довіднику!");
    Panel4->setText(nameIn(kekv, QStringLiteral("KEKV"), code, u"Namek"));
    return {};
}

// The code is checked first, which also fills cxNob, and only an accepted one reloads the caches.
// m_networkOffice changes only after a successful load, so it names the last office whose load
// succeeded. A failed load shows an error but does not hold the user in the field.
QString DistribTwin::officeLeft()
{
    const QString refusal = regionalOfficeRefusal(dm(), cxUtrv, cxNob);
    if (!refusal.isEmpty())
        return refusal;
    const qint64 office = cxUtrv->text().toLongLong();
    if (loadsDistrictOffices() ? loadRegionalOffice(dm(), office) : loadOfficeNetwork(dm(), office))
        m_networkOffice = cxUtrv->text();
    else
        ui::messages().error(kTwinOfficeNotLoaded);
    return {};
}

// EditMode is set for every mode, but the form is filled only for mode 1.
void DistribTwin::prepare(int mode)
{
    common::Tdm &d = dm();
    d.EditMode = mode;
    if (mode != 1)
        return;
    for (data::MemTable *cache : {&d.dxMemR_ZPK, &programmeCodes(d), &d.dxMemAccD})
        data::moveFirst(*cache);
    cxNrgl->setText(QString::number(m_reg.number));
    cxDagl->setText(data::dottedDate(m_reg.date));
    OperDate->setText(data::dottedDate(qz::today()));

    const data::MemTable &payers = d.dxMemAccD;
    // The programme code is proposed from the register's own account; if the account is not found,
    // the field is left as it was.
    const int payer = payers.isActive() ? payers.find({QStringLiteral("Account")}, {m_reg.account}) : -1;
    if (payer >= 0) {
        const qint64 kpk = payers.value(payer, u"Kpk").toLongLong();
        cxKpk->setText(QString::number(kpk));
        // Setting the text from code does not pass through programmeLeft, so the name is shown
        // here.
        Panel3->setText(nameIn(programmeCodes(d), QStringLiteral("KPK"), kpk, u"Namek"));
    }
    // Runs last, so the editor's own preparation can rely on the shared fields or replace them.
    prepareOwn();
}

void DistribTwin::acSaveExecute()
{
    // Trimming comes before fields() is read and reaches the body's line edits too, since they are
    // descendants of the window. Read-only ones are skipped because the window fills them itself.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (!edit->isReadOnly())
            trimField(edit);
    }
    // The form is cleared only once the row is stored; after a refusal or failed store the entries
    // remain for correction.
    if (SaveDistrib(m_reg, fields(), variant()))
        acClearExecute();
}

} // namespace distributions
