#include "estimate_change_editors/editors/changelineeditor.h"

#include "estimate_change_registers/core/changeregister.h"

#include "platform/data/memtable.h"

#include <QLineEdit>

#include <utility>

namespace estimate_change_editors {

ChangeLineEditor::ChangeLineEditor(estimate_change_registers::ChangeRegister &reg, int mode,
                                   std::function<void()> numberLeft, QWidget *parent)
    : documentwindows::YearRowEditor(reg, mode, parent),
      m_register(reg),
      m_certificate(this, std::move(numberLeft))
{
}

void ChangeLineEditor::showEvent(QShowEvent *event)
{
    documentwindows::YearRowEditor::showEvent(event);
    showClassifierFields();
}

bool ChangeLineEditor::addingLine() const
{
    return mode() == 1 || mode() == 11;
}

void ChangeLineEditor::saveChangeLine(ChangeLineInput &input, ChangeLineCheck check)
{
    setResult(QDialog::Rejected);
    data::MemTable &table = m_register.workingTable();
    // The register saves by the mode this editor was opened with, whatever
    // a dictionary dialog left in dm.EditMode since.
    m_register.editMode = mode();
    const bool written = m_register.saveChange(
        {
            .table = table,
            .check =
                [&] {
                    const QString refusal =
                        check(dm(), m_register.changeTable(), input, addingLine() ? std::nullopt : m_oldKey);
                    showCheckedCodes(input.codes);
                    m_certificate.cxNdov->setText(input.certificate.NOM);
                    return refusal;
                },
            .fill =
                [&] {
                    table.setFieldValue(u"NR", input.certificate.NR);
                    table.setFieldValue(u"NOM", input.certificate.NOM);
                    table.setFieldValue(u"DAT", input.certificate.DAT);
                    fillRow(table, input.codes);
                },
            .texts = {{QStringLiteral("Код бюджету"), QStringLiteral("BUDGET"), input.codes.BUDGET},
                      {QStringLiteral("№ довідки"), QStringLiteral("NOM"), input.certificate.NOM}},
        },
        m_oldKey.value_or(estimate_change_registers::ChangeKey{}));
    if (!written)
        return;
    if (addingLine())
        acClearExecute();
    else
        accept();
}

} // namespace estimate_change_editors
