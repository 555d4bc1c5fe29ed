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
    saveThrough(input.codes,
                {
                    .check =
                        [&] {
                            const QString refusal = check(dm(), m_register.changeTable(), input, m_edited);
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
