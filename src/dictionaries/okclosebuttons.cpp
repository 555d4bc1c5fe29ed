/*
 * Builds the row of OK and close buttons for dictionary dialogs and wires both to the dialog.
 */
#include "dictionaries/okclosebuttons_p.h"

#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace dictionaries {

QHBoxLayout *okCloseButtons(QDialog *dialog, const std::function<void()> &ok)
{
    QPushButton *okButton = ui::pushButton(dialog, "bOK", QStringLiteral("OK"));
    QPushButton *close = ui::pushButton(dialog, "bCancel", QStringLiteral("Закрити"));
    // QDialog lets Enter press an auto-default button; with this off, Enter in a field neither
    // stores nor closes.
    okButton->setAutoDefault(false);
    close->setAutoDefault(false);
    ui::exemptFromLeaveChecks(close);
    QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(close);
    // The layout has no parent yet: the caller must add it to the dialog's own layout.
    return buttons;
}

} // namespace dictionaries
