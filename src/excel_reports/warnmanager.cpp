/*
 * Records the messages of a long operation in a table and, by the current mode, either asks the
 * user about each at once or leaves them for a list at the end. Add stores the row first and then
 * looks at the mode; a refusal leaves it as a SilentAbort, which the code running the operation
 * has to catch. The answer that asks for silence changes the current mode only, until
 * ShowFinalList puts the initial one back.
 */
#include "excel_reports/warnmanager.h"

#include "excel_reports/routines.h"
#include "excel_reports/tfrmmeslog.h"
#include "excel_reports/tlogmem.h"
#include "platform/core/clock.h"
#include "platform/ui/messageservice.h"

#include <QDateTime>
#include <QScopeGuard>

namespace excel_reports {

namespace {

constexpr int askMode = 1;
constexpr int quietMode = 3;

// The values are the positions of the buttons in answerButtons(), so the two have to change
// together.
enum Answer { answerContinue = 0, answerRefuse = 1, answerQuiet = 2 };

const std::array<ui::ChoiceButton, 3> &answerButtons()
{
    static const std::array<ui::ChoiceButton, 3> buttons = {{
        {QStringLiteral("Продовжити"),
         QStringLiteral("Продовжити виконання, незважаючи на несправність та її наслідки"),
         ui::MessageIcon::Information},
        {QStringLiteral("Відмовитись"), QStringLiteral("Відмовитись від виконання операції"), ui::MessageIcon::Error},
        {QStringLiteral("Не турбувати"),
         QStringLiteral("Не показувати одиничних повідомлень.\r\nВивести тільки заключний список несправностей"),
         ui::MessageIcon::Warning},
    }};
    return buttons;
}

} // namespace

const char *SilentAbort::what() const noexcept
{
    return "the operation was stopped";
}

TWarnManagerNotif::TWarnManagerNotif(QWidget *ownerForm)
    : m_ownerForm(ownerForm)
{
}

TWarnManagerNotif::~TWarnManagerNotif() = default;

bool TWarnManagerNotif::Add(int kind, WarnMgrNtf_Rez_E flags, const QString &context, const QString &text, int)
{
    if (!m_table)
        m_table = std::make_unique<TLogMem>();
    // Stored before the mode is checked, so a message that stops the operation is in the table
    // too.
    m_table->addMessage(kind, qz::now(), context, LineBreaksToSpaces(text));
    if (m_mode != askMode)
        return false;

    const QString fullText = context.isEmpty() ? text : context + QStringLiteral("\r\n") + text;
    // With wmnrAbortExit neither throw below is reached: a refusal then ends in the same false as
    // consent.
    const bool mayStop = !flags.testFlag(wmnrAbortExit);
    // There is nothing to choose after such a message, so it gets a plain error box instead of the
    // three buttons.
    if (flags.testFlag(wmnrContinueAbort)) {
        ui::messages().error(fullText, QStringLiteral("Помилка!"));
        if (mayStop)
            throw SilentAbort();
        return false;
    }
    QString caption = QStringLiteral("Помилка");
    ui::MessageIcon icon = ui::MessageIcon::Error;
    if (kind == wkWarning) {
        caption = QStringLiteral("Зауваження");
        icon = ui::MessageIcon::Warning;
    } else if (kind == wkInformation) {
        caption = QStringLiteral("Інформація");
        icon = ui::MessageIcon::Information;
    }
    switch (ui::messages().choose(fullText, caption, icon, answerButtons())) {
    case answerRefuse:
        if (mayStop)
            throw SilentAbort();
        break;
    case answerQuiet:
        // m_initialMode keeps its value, which is what ShowFinalList returns to.
        m_mode = quietMode;
        break;
    default:
        break;
    }
    return false;
}

bool TWarnManagerNotif::IsEmpty() const
{
    return !m_table || m_table->rowCount() == 0;
}

void TWarnManagerNotif::ShowFinalList()
{
    // Declared before the early return, so the mode is restored even when no list is shown.
    const auto backToInitialMode = qScopeGuard([this] { m_mode = m_initialMode; });
    if (!m_table || m_mode != quietMode)
        return;
    // Declared before the window, so it runs after the window is destroyed: the rows stay in place
    // as long as the window uses them.
    const auto clearTable = qScopeGuard([this] { m_table->Clear(); });
    TFrmMesLog window(m_ownerForm, m_table.get(), m_caption);
    if (!m_caption.isEmpty())
        window.setWindowTitle(m_caption);
    window.ShowList();
}

TWarnManagerNotif &TWarnManagerNotif::Notifier()
{
    return *this;
}

void TWarnManagerNotif::SetMode(int mode)
{
    m_mode = mode;
    m_initialMode = mode;
}

int TWarnManagerNotif::mode() const
{
    return m_mode;
}

void TWarnManagerNotif::setCaption(const QString &caption)
{
    m_caption = caption;
}

QString TWarnManagerNotif::caption() const
{
    return m_caption;
}

TLogMem *TWarnManagerNotif::table() const
{
    return m_table.get();
}

} // namespace excel_reports
