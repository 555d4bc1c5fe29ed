/*
 * Makes and checks the texts of a payment purpose without keeping state: values come in, a string
 * goes out, and an empty string from a check means there is nothing to refuse. BuildPurpose puts
 * the code from PurposeKpkCode, the economic code and, for one builder, the amount from VatPart in
 * front of the present text, then cuts the whole with LimitPurpose. An overflow therefore costs
 * the end of the text that was there before. The control tables are static, so the spans over them
 * stay valid for the whole run.
 */
#include "payment_documents/purposes/purposetexts.h"

#include "common/identifierchecks.h"

#include <algorithm>

namespace payment_documents {

namespace {

const PurposeControl kToolButtons[] = {
    {"sbAdd", "Повтор попереднього призначення платежу", 0, nullptr},
    {"sbCreate1", "Зформувати призначення платежу ( з ПДВ )", 0, nullptr},
    {"sbCreate2", "Зформувати призначення платежу ( без ПДВ )", 0, nullptr},
    {"sbCreate3", "Зформувати призначення платежу для сплати платежів до бюджету", 0, nullptr},
    {"sbOpen", "Вибрати з довідника", 0, nullptr},
    {"sbSave", "Записати в довідник призначень платежу", 0, nullptr},
};

const PurposeControl kStructuredFields[] = {
    {"aCERTID", "Код виду сплати", 35, "CERTID"},
    {"aCTGYDTLS", "Номер рахунку", 29, "CTGYDTLS"},
    {"cTAXAMT", "Сума податку", 0, "TAXAMT"},
    {"aCTGY", "Інформація про податкове повідомлення (рішення)", 140, "CTGY"},
    {"aTP", "Тип", 35, "TP"},
    {"aREFNB", "Податкова додаткова інформація", 140, "REFNB"},
    {"aADMZNE", "Адміністративно-територіальна зона", 35, "ADMZNE"},
    {"aADDTLINF", "Додаткова інформація запису", 140, "ADDTLINF"},
};

} // namespace

std::span<const PurposeControl> PurposeToolButtons()
{
    return kToolButtons;
}

std::span<const PurposeControl> StructuredPurposeFields()
{
    return kStructuredFields;
}

QString StructuredPurposeWarning()
{
    return QStringLiteral("Увага!!! Існуюча структура транспортного файла НЕ дозволяє реалізувати сплату однією сумою "
                          "за декількома напрямами сплати");
}

QString LimitPurpose(const QString &text)
{
    return text.left(kPurposeLength);
}

QString PurposeCounter(const QString &text)
{
    // The limit is written out here and in PurposeLengthError, so a new kPurposeLength needs both
    // texts changed too.
    return QString::number(text.size()) + QStringLiteral(" / 420");
}

QString TidyPurpose(const QString &text)
{
    // A line break inside the text goes without a space in its place: "a\r\nb" becomes "ab".
    QString tidy = text.trimmed();
    tidy.remove(u'\r');
    tidy.remove(u'\n');
    return tidy;
}

QString PurposeLengthError(const QString &text)
{
    if (text.size() <= kPurposeLength)
        return QString();
    return QStringLiteral("Ви ввели призначення платежу довжиною ") + QString::number(text.size())
        + QStringLiteral(" символів!\r Допустима довжина - 420 символів.");
}

QString PurposeKpkCode(const QString &kpk, const QString &budgetVidB)
{
    // The padding guarantees a third character for at(2). For a local budget "123" becomes
    // "0000123", whose third character is "0", so "0123" is returned.
    const QString code = kpk.rightJustified(7, u'0');
    if (budgetVidB != QStringLiteral("ДБ") && code.at(2) == u'0')
        return code.mid(3, 4);
    return code;
}

QString VatPart(data::Money sum)
{
    // A sum that includes 20% VAT holds 20/120 of itself as VAT, which is a sixth: 120.00 gives
    // "20,00".
    return sum.divided(6, 2).toString(2).replace(u'.', u',');
}

QString BuildPurpose(PurposeBuilder builder, const PurposeSource &source)
{
    const QString code = PurposeKpkCode(source.kpk, source.budgetVidB);
    const QString kekv = source.kekv.trimmed();
    switch (builder) {
    case PurposeBuilder::WithVat:
        return LimitPurpose(code + u';' + kekv + u';' + QStringLiteral("в т.ч.ПДВ-") + VatPart(source.sum)
                            + source.text);
    case PurposeBuilder::WithoutVat:
        return LimitPurpose(code + u';' + kekv + QStringLiteral(";без ПДВ") + source.text);
    case PurposeBuilder::BudgetPayment:
        break;
    }
    return LimitPurpose(QStringLiteral("*;101; ;КПКВК ") + code + QStringLiteral(" КЕКВ ") + kekv);
}

QString StructuredAccountError(const QString &account)
{
    const QString text = account.trimmed();
    if (text.isEmpty())
        return QString();
    if (text.size() != 29)
        return QStringLiteral("Довжина рахунка отримувача має бути 29 символів: два символа UA та 27 цифр !");
    if (common::IbanCheckDigits(text) != text.mid(2, 2))
        return QStringLiteral("Помилка в значенні рахунка в форматі IBAN !!!");
    return QString();
}

QString TaxAmountError(data::Money tax, data::Money sum)
{
    if (tax.isNegative())
        return QStringLiteral("Виправте суму !!!");
    const data::Money zero;
    // Only two positive, different amounts are refused here: a tax of 50.00 passes against a sum
    // of 0.00 but not against 60.00.
    if (tax > zero && sum > zero && tax != sum)
        return QStringLiteral("Сума податку має бути рівною сумі документа !!!");
    return QString();
}

QString FilterIbanTyping(const QString &text)
{
    QString current = text;
    // One pass may not be enough, so the filter runs until a pass changes nothing: "ua12x4" goes
    // to "UA12X", then to "UA12", which stays. Taking the smaller of 2 and the size keeps the
    // digit test inside a shorter text.
    for (;;) {
        QString next = current.trimmed().toUpper();
        if (!next.isEmpty() && next.at(0) != u'U')
            next.clear();
        else if (next.size() >= 2 && next.at(1) != u'A')
            next = QStringLiteral("U");
        else if (std::any_of(next.cbegin() + std::min<qsizetype>(2, next.size()), next.cend(),
                             [](QChar c) { return c < u'0' || c > u'9'; }))
            next.chop(1);
        if (next == current)
            return current;
        current = next;
    }
}

} // namespace payment_documents
