/*
 * Adds a certificate's number and date and the recipient's name to the plan editor, for derived
 * change editors to lay out, fill and save. fillCertificate puts a certificate into the boxes of
 * m_certificate, and saveChangeRow reads it back from them and passes it with the check texts to
 * savePlanRow.
 */
#include "period_plans/editors/planchangeeditor.h"

#include "period_plans/core/planregister.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "documentwindows/captiongrid.h"
#include "documentwindows/shownfields.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace period_plans {

PlanChangeRowEditor::PlanChangeRowEditor(PlanRegister &reg, int mode, const documentwindows::CertificateTexts &texts,
                                         const char *recipientPanel, std::function<void()> numberLeft, QWidget *parent)
    : PlanEditor(reg, mode, parent),
      m_texts(texts),
      m_certificate(this, std::move(numberLeft),
                    {.texts = texts,
                     .totalFailure = documentwindows::TotalFailure::OwnText,
                     .registerNumber = documentwindows::RegisterNumber::None})
{
    // These point at the boxes m_certificate made, so a change through either is seen by both.
    cxNdov = m_certificate.cxNdov;
    Dat = m_certificate.Dat;
    recipientName = documentwindows::namePanel(this, recipientPanel);
    documentwindows::clearNameWithCode(cxKpol, recipientName);
}

PlanChangeRowEditor::~PlanChangeRowEditor() = default;

QGridLayout *PlanChangeRowEditor::certificateGrid()
{
    auto *grid = new QGridLayout;
    documentwindows::captionField(grid, 0, 0, QStringLiteral("№ довідки"), cxNdov);
    documentwindows::captionField(grid, 0, 2, QStringLiteral("від"), Dat);
    grid->setColumnStretch(4, 1);
    return grid;
}

QGridLayout *PlanChangeRowEditor::changeCodeGrid()
{
    QGridLayout *grid = planCodeGrid();
    // The grid is asked where cxKpol stands, so the name follows the box if the code grid is
    // rearranged: with the box in column 1, the name goes into column 2.
    int line = 0, column = 0, lines = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(cxKpol), &line, &column, &lines, &columns);
    grid->addWidget(recipientName, line, column + 1);
    return grid;
}

void PlanChangeRowEditor::fillCertificate()
{
    if (adding()) {
        // With no last certificate to take over, a default one is shown.
        const auto last = documentwindows::lastCertificate(dm(), planRegister().yearTableName(),
                                                           documentwindows::RegisterNumber::None);
        m_certificate.show(last.value_or(documentwindows::Certificate{}));
        return;
    }
    const data::MemTable &row = planRegister().workingTable();
    m_certificate.show(
        {.NOM = documents::textOf(row.fieldValue(u"NOM")).trimmed(), .DAT = row.fieldValue(u"DAT").toDate()});
}

QString PlanChangeRowEditor::shownNumber() const
{
    return cxNdov->text().trimmed();
}

void PlanChangeRowEditor::recipientLeft()
{
    // Npop is read from the current row of dxMemR_FPO, so that row must already be the recipient's
    // when this runs.
    recipientName->setText(common::FixUkrLetters(documents::textOf(dm().dxMemR_FPO.fieldValue(u"Npop")).trimmed()));
}

void PlanChangeRowEditor::saveChangeRow(qint64 sk)
{
    // The trimmed number goes into the box before m_certificate.shown() reads it, so the box, the
    // check and the saved row agree: " 12 " is shown and saved as "12".
    cxNdov->setText(shownNumber());
    savePlanRow(sk, ShownCertificate{m_certificate.shown(), m_texts});
}

} // namespace period_plans
