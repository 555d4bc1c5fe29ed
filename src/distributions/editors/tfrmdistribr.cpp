/*
 * Adds a recipient from the regional office's network, and the source of financing, to the editor
 * shared through DistribTwin. The constructor places the shared and its own controls in one body,
 * hands it to assemble() and then sets its own checks. Control passes from the base's office
 * check, which loads the network, to networkUnitLeft(), which searches it and fills the recipient.
 * On saving, the base works with what fields() and variant() return here.
 */
#include "distributions/editors/tfrmdistribr.h"

#include "distributions/core/distributionregister.h"
#include "distributions/editors/distribrecipients.h"

#include "common/identifierchecks.h"
#include "common/tdm.h"
#include "common/textroutines.h"
#include "documentwindows/captiongrid.h"
#include "platform/ui/controls.h"
#include "platform/ui/ellipsisedit.h"
#include "platform/ui/formbehaviour.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <tuple>
#include <utility>

namespace distributions {

// The base is constructed first, so the shared controls, m_reg and m_picks are ready for use in
// this body. The variant's own controls start as children of the window and move into the group
// boxes when they are laid out.
TfrmDistribR::TfrmDistribR(DistributionRegister &reg, QWidget *parent, TwinPicks picks)
    : DistribTwin(reg, parent, std::move(picks), "frmDistribR", QStringLiteral("Введення розподілу")),
      source(std::make_unique<SourceOfFinancing>(this, reg.dm())),
      cxKpol(codeEdit(this, "cxKpol", 6)),
      cxCode(ui::lineEdit(this, "cxCode")),
      cxPolut(shownOnly(this, "cxPolut"))
{
    ui::takeOnly(cxCode, ui::digitsRule(10));
    auto *body = new QWidget(this);
    auto *codes = new QGroupBox(body);
    auto *codeGrid = new QGridLayout(codes);
    documentwindows::captionField(codeGrid, 0, 0, QStringLiteral("КПК"), cxKpk);
    documentwindows::captionField(codeGrid, 0, 2, QStringLiteral("Назва"), Panel3, 3);
    documentwindows::captionField(codeGrid, 1, 0, QStringLiteral("КЕКВ"), cxKekv);
    documentwindows::captionField(codeGrid, 1, 2, QStringLiteral("Назва"), Panel4, 3);
    codeGrid->addLayout(source->row, 2, 0, 1, 6);

    auto *recipient = new QGroupBox(body);
    auto *grid = new QGridLayout(recipient);
    documentwindows::captionField(grid, 0, 0, QStringLiteral("Код ГУ ТРВ"), cxUtrv);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("Назва ГУТРВ"), cxNob);
    documentwindows::captionField(grid, 1, 0, QStringLiteral("Код одерж. (КПОЛ)"), cxKpol);
    documentwindows::captionField(grid, 1, 2, QStringLiteral("Код за ЕДРПОУ"), cxCode);
    documentwindows::captionField(grid, 2, 0, QStringLiteral("Назва одержувача"), cxPolut, 3);
    documentwindows::captionField(grid, 3, 0, QStringLiteral("Сума"), cxS);
    documentwindows::captionField(grid, 4, 0, QStringLiteral("Примітка"), cxNaz, 3);

    auto *layout = new QVBoxLayout(body);
    // The body is a mere container, so it adds no margin around its two groups.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(codes);
    layout->addWidget(recipient);

    // Both groups must be complete by now, because the tab chain is taken from the layout.
    assemble(body);
    ui::keepEnter(source->cxKOD);

    // Goes through m_picks instead of calling the dictionary directly, so a pick given by the
    // caller takes effect.
    connect(cxKpol, &ui::EllipsisEdit::ellipsisClicked, this,
            [this] { cxKpol->setText(m_picks.fpo(dm(), pickText(cxKpol))); });
    ui::setLeaveCheck(cxKpol, [this] { return networkUnitLeft(); });
    // The pick has to open while the field holds a refused code, since it is a way to replace that
    // code.
    ui::exemptFromLeaveCheck(cxKpol, cxKpol->button());
    // The office decides which network the unit is sought in: a refused
    // unit lets the user go back and change the office first.
    ui::exemptFromLeaveCheck(cxKpol, cxUtrv);
    ui::setLeaveCheck(cxCode, [this] {
        trimField(cxCode);
        return common::CheckTaxId(cxCode->text()) ? QString()
                                                  : QStringLiteral("Помилка в ідентифікаційному коді одержувача");
    });
    ui::setLeaveCheck(source->cxKOD, [this] {
        // Trimming comes first, so a field with nothing but blanks counts as empty.
        trimField(source->cxKOD);
        return source->cxKOD->text().isEmpty() ? QStringLiteral("Відсутнє Джерело фінансування!") : QString();
    });
}

void TfrmDistribR::prepareOwn()
{
    // Here the budget setting and the register's fund decide together whether the source controls
    // are shown.
    source->setShown(takesSourceOfFinancing(dm().settings.BUDG, m_reg.fund));
}

// Tests the code, then the office, then the network, so each refusal names the first thing that is
// missing. The recipient's fields change only when all three pass.
QString TfrmDistribR::networkUnitLeft()
{
    cxKpol->setText(common::RemoveSpaces(cxKpol->text()));
    const QString code = cxKpol->text();
    if (code.isEmpty())
        return QStringLiteral("Відсутній код одержувача(КПОЛ)!");
    // The network searched must be the one of the office in the window, not
    // whatever was loaded last elsewhere.
    if (cxUtrv->text().trimmed().isEmpty() || networkOffice() != cxUtrv->text().trimmed()) {
        // If the network of office 5 is loaded and the window now shows 7, the unit is refused and
        // the focus sent to the office, whose accepted leaving loads the right network.
        ui::focusAfterRefusal(cxUtrv);
        return QStringLiteral("Відсутній код ГУТРВ");
    }
    const std::optional<NetworkRecipient> recipient = findNetworkRecipient(dm(), code);
    if (!recipient)
        return QStringLiteral("Код одержувача(КПОЛ) відсутній в довіднику мережі(FPO.dbf) !");
    cxCode->setText(recipient->code);
    cxPolut->setText(recipient->name);
    // Kept in members for fields(), as no control shows them.
    std::tie(Kobl, Kraj, Ksel) = std::tuple(recipient->kobl, recipient->kraj, recipient->ksel);
    return {};
}

// The base supplies the shared values; only the recipient, the source and the network codes are
// added here.
DistribFields TfrmDistribR::fields() const
{
    DistribFields f = twinFields();
    f.kpol = common::RemoveSpaces(cxKpol->text());
    f.code = cxCode->text().trimmed();
    f.polut = cxPolut->text().trimmed();
    f.kod = source->shownCode();
    f.kobl = Kobl;
    f.kraj = Kraj;
    f.ksel = Ksel;
    return f;
}

DistribVariant TfrmDistribR::variant() const
{
    return levelOneVariant();
}

// The regional office is cleared as well, while networkOffice() still names the last one. The test
// for an empty office in networkUnitLeft() therefore keeps a unit from being accepted until an
// office is given again.
void TfrmDistribR::acClearExecute()
{
    for (QLineEdit *edit : {static_cast<QLineEdit *>(cxUtrv), cxNob, static_cast<QLineEdit *>(cxKpol), cxCode, cxPolut})
        edit->clear();
    clearNoteAndAmount();
}

void ShowDistribR(DistributionRegister &reg, int mode, QWidget *parent)
{
    showRowEditor<TfrmDistribR>(reg, mode, parent);
}

} // namespace distributions
