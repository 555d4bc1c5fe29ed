/*
 * Extends the year-table row editor with the KEKVB line, the panels' names, a yearly amounts box
 * and the plan save. A derived editor builds its code grid and amounts, closes the layout with
 * finishPlanLayout and fills the codes for its mode. savePlanRow then takes the shown input and
 * gives saveThrough a check and a filler for the working row. The register is held by reference
 * and must outlive the editor.
 */
#include "period_plans/editors/planeditor.h"

#include "period_plans/core/planloads.h"
#include "period_plans/core/planregister.h"

#include "common/documents/printtexts.h"
#include "common/planrows.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "documentwindows/captiongrid.h"
#include "documentwindows/shownfields.h"
#include "platform/data/memtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include <utility>

namespace period_plans {

PlanEditor::PlanEditor(PlanRegister &reg, int mode, QWidget *parent)
    : documentwindows::YearRowEditor(reg, mode, parent),
      m_register(reg)
{
    cxKekvb = documentwindows::shownOnly(this, "cxKekvb", Qt::AlignRight | Qt::AlignVCenter);
    laKekvbName = documentwindows::namePanel(this, "laKekvbName");
    // The names the plan windows know their panels by.
    laBudgetName->setObjectName(QStringLiteral("Panel2"));
    laKpkName->setObjectName(QStringLiteral("Panel3"));
    laKekvName->setObjectName(QStringLiteral("Panel4"));
    laKvkName->setObjectName(QStringLiteral("Panel8"));
}

PlanEditor::~PlanEditor() = default;

void PlanEditor::finishPlanLayout(QVBoxLayout *layout, QWidget *amounts)
{
    layout->addWidget(amounts);
    layout->addLayout(buttonRow());
    // StatusBar1 is null until here, so code that runs while the editor is being built must not
    // use it. finishBuilding comes last, once every widget is in the layout.
    StatusBar1 = hintBar();
    layout->addWidget(StatusBar1);
    finishBuilding();
}

void PlanEditor::hideRowCode()
{
    cxSk->hide();
    // The caption is found by its object name and used at once, so a label named laSk must already
    // be a child of the editor when this is called.
    findChild<QLabel *>(QStringLiteral("laSk"))->hide();
}

QGridLayout *PlanEditor::planCodeGrid()
{
    QGridLayout *grid = codeGrid();
    // Taken before anything is added, rowCount is the first free line, and both the box and its
    // name use it.
    const int line = grid->rowCount();
    documentwindows::captionField(grid, line, 0, QStringLiteral("Код економ. класиф. видатків"), cxKekvb)
        ->setObjectName(QStringLiteral("laKekvb"));
    ui::showDigitsWhole(cxKekvb, 4);
    grid->addWidget(laKekvbName, line, 2);
    return grid;
}

void PlanEditor::fillPlanCodesForEditing()
{
    fillCodesForEditing();
    const data::MemTable &row = m_register.workingTable();
    // savePlanRow reads the KEKVB back from this box, so the text set here decides what is checked
    // and stored.
    cxKekvb->setText(documents::numberText(row.fieldValue(u"KEKVB")));
    laKekvbName->setText(kekvbName(dm(), cxKekvb->text()));
}

void PlanEditor::fillPlanCodesForAdding(int sk)
{
    fillCodesForAdding(sk);
    // A new row has no KEKVB of its own yet; the register's box is read once, now, and a later
    // change there does not reach this editor.
    cxKekvb->setText(m_register.kekvb());
    laKekvbName->setText(kekvbName(dm(), cxKekvb->text()));
}

QVariant PlanEditor::storedVtrv(const QString &kpol, const QVariant &own) const
{
    const common::Tdm &dm = this->dm();
    // At any other level 0 is stored, whatever the row held before.
    if (dm.settings.cxRiv != u"2" && dm.settings.cxRiv != u"3")
        return qint64(0);
    const std::optional<qint64> code = common::typedCode(kpol);
    // The order matters: `code` must hold a value before it is dereferenced, and the table must be
    // active before it is searched. find gives a negative row when there is no match.
    const bool inNetwork =
        code && dm.dxMemR_FPO.isActive() && dm.dxMemR_FPO.find({QStringLiteral("Kpol")}, {*code}) >= 0;
    // A changed row whose recipient is not found keeps `own`, so correcting its amounts does not
    // wipe its VTRV. A new row has nothing to keep and takes NetworkVtrv even then.
    return inNetwork || adding() ? QVariant(common::NetworkVtrv(dm, kpol)) : own;
}

QWidget *PlanEditor::yearlyAmountsBox(QLineEdit *&general, QLineEdit *&special,
                                      const std::function<QGroupBox *(QWidget *box)> &totals,
                                      std::span<QLabel *> values, std::function<void(bool general)> fundChanged)
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    // Both boxes are assigned to the caller's pointers before `totals` runs, so that callback can
    // already use them.
    general = amountBox("cxSUTVG", 12, AmountEntry::Typed);
    general->setStatusTip(QStringLiteral("Сума плану використання по загальному фонду"));
    special = amountBox("cxSUTVSG", 12, AmountEntry::Typed);
    special->setStatusTip(QStringLiteral("Сума плану використання по спеціальному фонду"));
    grid->addWidget(new QLabel(QStringLiteral("(Загальний фонд) ЗФ"), box), 0, 0);
    grid->addWidget(general, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("(Спеціальний фонд) СФ"), box), 0, 2);
    grid->addWidget(special, 0, 3);
    grid->addWidget(totals(box), 1, 0, 1, 4);
    // The span views the caller's pointers, so it is read only after `totals` has had the chance
    // to create the labels: values[0] becomes cxCurrencyEdit10, values[2] cxCurrencyEdit12.
    for (int i = 0; i < int(values.size()); ++i)
        values[std::size_t(i)]->setObjectName(QStringLiteral("cxCurrencyEdit%1").arg(10 + i));
    // textChanged also fires when code sets the text, so filling or clearing a box runs
    // `fundChanged` just as typing does.
    connect(general, &QLineEdit::textChanged, this, [fundChanged] { fundChanged(true); });
    connect(special, &QLineEdit::textChanged, this, [fundChanged] { fundChanged(false); });
    return box;
}

std::vector<std::pair<QString, data::Money>> PlanEditor::yearlyAmounts(const QLineEdit *general,
                                                                       const QLineEdit *special)
{
    std::vector<std::pair<QString, data::Money>> result = {{QStringLiteral("SUTVG"), amountOf(general)},
                                                           {QStringLiteral("SUTVSG"), amountOf(special)},
                                                           {QStringLiteral("SUTVR"), data::Money()}};
    // The months are listed with explicit zeros after the three year sums, fifteen entries in all,
    // SUTV1 to SUTV12 being the last twelve.
    for (int month = 1; month <= 12; ++month)
        result.emplace_back(QStringLiteral("SUTV%1").arg(month), data::Money());
    return result;
}

void PlanEditor::showStoredFunds(QLineEdit *general, QLineEdit *special, std::optional<data::Money> &storedG,
                                 std::optional<data::Money> &storedSG)
{
    const data::MemTable &table = m_register.workingTable();
    // Both stored sums are set before either box is shown, because showing an amount can run
    // `fundChanged`, which may need them.
    storedG = documents::moneyOf(table.fieldValue(u"SUTVG"));
    storedSG = documents::moneyOf(table.fieldValue(u"SUTVSG"));
    showAmount(general, *storedG);
    showAmount(special, *storedSG);
}

void PlanEditor::clearFunds(QLineEdit *general, QLineEdit *special)
{
    // Only the KEKV is emptied; the other codes stay for the next row.
    cxKekv->clear();
    showAmount(general, data::Money());
    showAmount(special, data::Money());
}

void PlanEditor::savePlanRow(qint64 sk, const std::optional<ShownCertificate> &certificate)
{
    documentwindows::YearRowInput input = shownInput();
    // Trimmed once here, so the NOM field and the typed text listed below hold the same value.
    const std::optional<QString> number =
        certificate ? std::optional(certificate->certificate.NOM.trimmed()) : std::nullopt;
    const qint64 kekvb = common::typedCode(cxKekvb->text()).value_or(0);
    // Both lambdas capture locals by reference, so they are valid only while this function runs.
    // The check may tidy the codes in `input`, and saveThrough is given that same object.
    OwnSave own{
        .check =
            [&] {
                return CheckPlanRow(dm(), m_register.yearTableName(), input, kekvb, sk, m_edited, duplicateWording(),
                                    certificate);
            },
        .fill =
            [&](data::MemTable &table) {
                // The certificate fields are set for a change row only; SK and KEKVB are set for
                // both kinds, as the key needs them.
                if (certificate) {
                    table.setFieldValue(u"NOM", *number);
                    table.setFieldValue(u"DAT", certificate->certificate.DAT);
                }
                table.setFieldValue(u"SK", sk);
                table.setFieldValue(u"KEKVB", kekvb);
            },
    };
    if (number)
        own.texts.push_back({QStringLiteral("№ довідки"), QStringLiteral("NOM"), *number});
    saveThrough(input, own);
}

} // namespace period_plans
