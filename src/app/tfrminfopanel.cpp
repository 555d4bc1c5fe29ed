#include "app/tfrminfopanel.h"

#include "platform/ui/screenfit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {

// The forms whose recipient code "BCODE" has the rules below; a form name
// counts when it occurs in this text (ignoring case).
constexpr QStringView kRecipientCodeForms = u"FRMPAYORDER, FRMCOMMITFIN";
constexpr QStringView kRecipientCodeControl = u"BCODE";

// The first letter of "cерія" is a Latin c, as in the program's own text.
constexpr QStringView kRecipientCodeRules = u"Код отримувача (код ЄДРПОУ кредитора)\r\n"
                                            u"може приймати наступні значення:\r\n"
                                            u"\r\n"
                                            u"- 8 цифр коду коду ЄДРПОУ - для юридичної особи;\r\n"
                                            u"- 000000000 (дев'ять нулів) - для юридичної особи, якій не\r\n"
                                            u"  присвоєно код ЄДРПОУ;\r\n"
                                            u"- 10 цифр реєстраційного (облікового) номера платника\r\n"
                                            u"  податків - для фізичної особи;\r\n"
                                            u"- cерія та номер паспорта (ССНННННН) - для фізичної особи,\r\n"
                                            u"  яка відмовилася від реєстраційного (облікового) номера\r\n"
                                            u"  платника податків;\r\n"
                                            u"- 9 цифр номеру ID-картки - для фізичної особи,\r\n"
                                            u"  яка відмовилася від реєстраційного (облікового) номера\r\n"
                                            u"  платника податків;\r\n"
                                            u"- 99999 (п'ять дев'яток) - якщо платник не знає ні\r\n"
                                            u"  коду ЄДРПОУ, ні реєстраційного (облікового) номера\r\n"
                                            u"  платника податків, ні серії й номера паспорта";

// The rules text for the control of the form, empty when there are none.
QString rulesFor(const QString &formName, const QString &controlName)
{
    const QString form = formName.toUpper();
    if (!form.isEmpty() && kRecipientCodeForms.contains(form) && controlName.toUpper() == kRecipientCodeControl)
        return kRecipientCodeRules.toString();
    return QString();
}

} // namespace

TfrmInfoPanel::TfrmInfoPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmInfoPanel"));
    setWindowTitle(QStringLiteral("Інформація"));
    resize(418, 305);
    // The editor beside which the panel shows keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);

    lInformation = new QLabel(this);
    lInformation->setObjectName(QStringLiteral("lInformation"));
    lInformation->setTextFormat(Qt::PlainText);
    lInformation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lInformation);
}

void TfrmInfoPanel::ShowInfo(QWidget *form, const QString &controlName)
{
    m_form = form;
    m_formName = form ? form->objectName() : QString();

    const QString rules = rulesFor(m_formName, controlName);
    if (!rules.isEmpty())
        lInformation->setText(rules);

    if (form) {
        const QRect frame = form->frameGeometry();
        ui::moveWithinScreen(*this, QPoint(frame.x() + frame.width() + 15, frame.y()));
    }
    show();
}

void TfrmInfoPanel::HideInfo()
{
    close();
}

} // namespace app
