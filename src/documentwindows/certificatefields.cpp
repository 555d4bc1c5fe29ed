#include "documentwindows/certificatefields.h"

#include "common/documents/printtexts.h"
#include "common/letterforms.h"
#include "common/tdm.h"
#include "common/yeartables.h"
#include "platform/sql/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/formbehaviour.h"
#include "platform/ui/optionaldate.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

#include <exception>
#include <utility>

namespace documentwindows {

namespace {

const QString kChangeTableLine = QStringLiteral("Zminv_gg.dbf");
constexpr int kNumberLength = 15;

} // namespace

namespace {

// The number, the date and, when `registerNumber` names its field, the
// register number of the last live record of `table` in file order.
std::optional<Certificate> lastRecord(common::Tdm &dm, const QString &table, const char *number, const char *date,
                                      const char *registerNumber)
{
    QStringList fields = {QLatin1String(number), QLatin1String(date)};
    if (registerNumber)
        fields << QLatin1String(registerNumber);
    sql::Query qrSelNr(&dm.ADOConnection2, QStringLiteral("qrSelNr"));
    // The table name has a line of its own because setYearTableLine looks for that whole line.
    // Descending rowid picks the record added last, which need not have the highest number or the
    // latest date.
    qrSelNr.setSql(
        QStringLiteral("SELECT %1 from\n%2\nORDER BY rowid DESC LIMIT 1").arg(fields.join(u", "), kChangeTableLine));
    common::setYearTableLine(qrSelNr, kChangeTableLine, table);
    qrSelNr.open();
    if (qrSelNr.isEmpty())
        return std::nullopt;
    Certificate last{.NOM = documents::textOf(qrSelNr.value(0)).trimmed(), .DAT = qrSelNr.value(1).toDate()};
    // The third column exists only when a register number was asked for; otherwise NR keeps its
    // default.
    if (registerNumber)
        last.NR = qrSelNr.value(2).toLongLong();
    return last;
}

} // namespace

std::optional<Certificate> lastCertificate(common::Tdm &dm, const QString &yearTable, RegisterNumber registerNumber)
{
    return lastRecord(dm, yearTable, "NOM", "DAT", registerNumber == RegisterNumber::Held ? "NR" : nullptr);
}

std::optional<Certificate> lastNotice(common::Tdm &dm, const QString &noticeTable)
{
    return lastRecord(dm, noticeTable, "NMIN", "DTSP", nullptr);
}

QStringList certificateRefusals(const Certificate &certificate, const CertificateTexts &texts)
{
    // The number gives at most one text and the date another, so a blank number without a date
    // returns two. A number of exactly longestNumber characters passes.
    QStringList failures;
    const QString number = certificate.NOM.trimmed();
    if (number.isEmpty())
        failures << QString::fromUtf16(texts.noNumber);
    else if (number.size() > texts.longestNumber)
        failures << QString::fromUtf16(texts.numberTooLong);
    if (certificate.DAT.isNull())
        failures << QString::fromUtf16(texts.noDate);
    return failures;
}

bool certificateRowHeld(common::Tdm &dm, const QString &yearTable, const CertificateRowKey &key)
{
    sql::Query qrSelExc(&dm.ADOConnection2, QStringLiteral("qrSelExc"));
    qrSelExc.setSql(QStringLiteral("SELECT Nom, Kpol, Kpk, Kfk, Kekv, Sk from\n%1\n"
                                   "where Nom =:paNom and Kpol =:paKpol and Kpk =:paKpk and\n"
                                   "Kfk =:paKfk and Kekv =:paKekv and Sk =:paSk")
                        .arg(kChangeTableLine));
    common::setYearTableLine(qrSelExc, kChangeTableLine, yearTable);
    // Only the number is trimmed and converted by ToOemLetters; the codes are compared as given,
    // and all six fields must match for a row to count.
    qrSelExc.setParameter(u"paNom", common::ToOemLetters(key.NOM.trimmed()), sql::Query::ParameterType::Text);
    qrSelExc.setParameter(u"paKpol", key.KPOL);
    qrSelExc.setParameter(u"paKpk", key.KPK);
    qrSelExc.setParameter(u"paKfk", key.KFK);
    qrSelExc.setParameter(u"paKekv", key.KEKV);
    qrSelExc.setParameter(u"paSk", key.SK);
    qrSelExc.open();
    const bool held = !qrSelExc.isEmpty();
    qrSelExc.close();
    return held;
}

namespace {

QLineEdit *numberBox(QWidget *editor, std::function<void()> numberLeft, const CertificateForm &form)
{
    QLineEdit *box = ui::lineEdit(editor, form.numberName, kNumberLength);
    // The check returns the refusal text, empty when the box may be left. The form is captured by
    // value because the check outlives the constructor's argument.
    ui::setLeaveCheck(box, [box, numberLeft = std::move(numberLeft), form] {
        const QString noNumber = QString::fromUtf16(form.texts.noNumber);
        box->setText(box->text().trimmed());
        if (box->text().isEmpty())
            return noNumber;
        QString refusal;
        if (box->text().size() > form.texts.longestNumber)
            refusal = QString::fromUtf16(form.texts.numberTooLong);
        // numberLeft runs even for a number that is too long: with a limit of 10, a number of 12
        // characters still triggers it and is then refused. If numberLeft throws, that text
        // replaces the length refusal.
        try {
            numberLeft();
        } catch (const std::exception &e) {
            return form.totalFailure == TotalFailure::OwnText ? QString::fromUtf8(e.what()) : noNumber;
        }
        return refusal;
    });
    return box;
}

} // namespace

CertificateBoxes::CertificateBoxes(QWidget *editor, std::function<void()> numberLeft, const CertificateForm &form)
    : BaseNum(form.registerNumber == RegisterNumber::Held ? ui::named(new QSpinBox(editor), "BaseNum") : nullptr),
      cxNdov(numberBox(editor, numberLeft, form)),
      Dat(ui::optionalDateEdit(editor, form.dateName)),
      m_texts(form.texts),
      m_numberLeft(std::move(numberLeft))
{
    if (BaseNum)
        BaseNum->setRange(1, 999);
    // The check holds this, so the object must stay at the same address for as long as the date
    // box can be left.
    ui::setLeaveCheck(Dat, [this] {
        return ui::optionalDate(Dat).isNull() ? QString::fromUtf16(m_texts.noDate) : QString();
    });
}

Certificate CertificateBoxes::shown() const
{
    // Without a register number box NR is 1. The number is returned as typed; certificateRefusals
    // trims its own copy.
    return {.NR = BaseNum ? BaseNum->value() : 1, .NOM = cxNdov->text(), .DAT = ui::optionalDate(Dat)};
}

void CertificateBoxes::show(const Certificate &certificate)
{
    // The spin box keeps the value within 1 to 999, so 0 is shown as 1.
    if (BaseNum)
        BaseNum->setValue(int(certificate.NR));
    cxNdov->setText(certificate.NOM);
    ui::setOptionalDate(Dat, certificate.DAT);
}

void CertificateBoxes::showLast(const std::optional<Certificate> &last)
{
    if (!last)
        return;
    show(*last);
    // Setting the text from code does not count as leaving the box, so the callback is called
    // directly, and only for a number that is not blank. Its exceptions reach the caller here.
    if (!last->NOM.trimmed().isEmpty())
        m_numberLeft();
}

} // namespace documentwindows
