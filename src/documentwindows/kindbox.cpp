/*
 * Lays out the kind box between its two labels and hands each actual selection to a guarded
 * callback.
 */
#include "documentwindows/kindbox.h"

#include "common/schedulekinds.h"
#include "platform/ui/controls.h"
#include "platform/ui/errorhandler.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace documentwindows {

QComboBox *addKindBox(QWidget *window, QBoxLayout *layout, const QString &prompt, std::function<void()> chosen)
{
    auto *row = new QHBoxLayout;
    auto *box = ui::named(new QComboBox(window), "cxNrgl");
    // Filled before the connect: adding items to an empty combo box makes the first one current,
    // and that change would otherwise run chosen while the window is still being built.
    box->addItems(common::kindItems());
    row->addWidget(ui::named(new QLabel(QStringLiteral("Вид розпису"), window), "Label1"));
    row->addWidget(box);
    row->addWidget(ui::named(new QLabel(prompt, window), "Label2"));
    row->addStretch(1);
    layout->addLayout(row);
    QObject::connect(box, &QComboBox::currentIndexChanged, window, [chosen = std::move(chosen)](int index) {
        if (index >= 0)
            ui::runGuarded(chosen);
    });
    return box;
}

} // namespace documentwindows
