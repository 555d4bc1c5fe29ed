/*
 * Gives the change-line editors their shared handling of the certificate: its three boxes, the
 * start values of a new line and the save. A derived editor lays its own fields below the
 * certificate's, fills them, and passes its line and the fitting check to the save. The save runs
 * through the base window, which gets the check and the filling of the certificate's fields as
 * callbacks. Reads of the last certificate and the duplicate check both go to the register's
 * change table.
 */
#include "estimate_change_editors/editors/changelineeditor.h"

#include "estimate_change_registers/core/changeregister.h"

#include "documentwindows/captiongrid.h"
#include "platform/data/memtable.h"
#include "platform/ui/ellipsisedit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <initializer_list>
#include <utility>

namespace estimate_change_editors {

ChangeLineEditor::ChangeLineEditor(estimate_change_registers::ChangeRegister &reg, int mode,
                                   std::function<void()> numberLeft, QWidget *parent)
    : documentwindows::YearRowEditor(reg, mode, parent),
      m_register(reg),
      m_certificate(this, std::move(numberLeft))
{
}

QGridLayout *ChangeLineEditor::certificateLines()
{
    auto *grid = new QGridLayout;
    documentwindows::captionField(grid, 0, 0, QStringLiteral("№ реєстру змін"), m_certificate.BaseNum)
        ->setObjectName(QStringLiteral("laBaseNum"));
    documentwindows::captionField(grid, 1, 0, QStringLiteral("№ довідки"), m_certificate.cxNdov)
        ->setObjectName(QStringLiteral("laNdov"));
    documentwindows::captionField(grid, 2, 0, QStringLiteral("від"), m_certificate.Dat)
        ->setObjectName(QStringLiteral("laDat"));
    return grid;
}

void ChangeLineEditor::tipCodesAndButtons()
{
    // The tooltips are copied as they are now, so this must run after they are set; a later change
    // of a tooltip does not reach the status tip.
    for (QWidget *hinted : std::initializer_list<QWidget *>{cxKpk, cxKfk, cxKekv, cxNob, cxSrk})
        hinted->setStatusTip(hinted->toolTip());
    bSave->setStatusTip(QStringLiteral("Записати дані в базу змін кошторисів"));
    bClear->setStatusTip(QStringLiteral("Очистити дані на формі"));
    bCancel->setStatusTip(QStringLiteral("Залишити форму"));
}

bool ChangeLineEditor::addingLine() const
{
    return mode() == 1 || mode() == 11;
}

void ChangeLineEditor::showLastCertificate()
{
    m_certificate.showLast(documentwindows::lastCertificate(dm(), m_register.changeTable()));
}

// Both callbacks hold `input` by reference, so a number trimmed by the check is the one the fill
// writes after it.
void ChangeLineEditor::saveChangeLine(ChangeLineInput &input, ChangeLineCheck check)
{
    saveThrough(input.codes,
                {
                    .check =
                        [&] {
                            // m_edited is empty for a new line, which makes the check query for a
                            // duplicate; for an edited line it carries the key as loaded.
                            const QString refusal = check(dm(), m_register.changeTable(), input, m_edited);
                            // The tidied number goes back into its box before the refusal is
                            // returned, so the user sees it even when the line is refused.
                            m_certificate.cxNdov->setText(input.certificate.NOM);
                            return refusal;
                        },
                    .fill =
                        [&](data::MemTable &table) {
                            table.setFieldValue(u"NR", input.certificate.NR);
                            table.setFieldValue(u"NOM", input.certificate.NOM);
                            table.setFieldValue(u"DAT", input.certificate.DAT);
                        },
                    .texts = {{QStringLiteral("№ довідки"), QStringLiteral("NOM"), input.certificate.NOM}},
                });
}

} // namespace estimate_change_editors
