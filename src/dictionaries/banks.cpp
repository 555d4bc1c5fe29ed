// The banks (BNK.dbf): rows added in the dialog, cells of every row changed
// in the grid. A bank's code is six digits, in the dialog and in the grid.

#include "common/tdm.h"
#include "dictionaries/descriptions.h"
#include "dictionaries/dictionaries.h"
#include "dictionaries/dictionarywindow.h"
#include "dictionaries/itemchecks.h"

#include <QRegularExpression>

namespace dictionaries {

namespace {

const QString kNoMfo = QStringLiteral("Не вказано МФО !");
const QString kMfoDigits = QStringLiteral("МФО має складатися з шести цифр !");

// A bank's code is six digits; any other would reach the documents and the
// exchange files as a bank that does not exist.
QString checkMfoDigits(const QVariant &value)
{
    static const QRegularExpression six(QStringLiteral("^[0-9]{6}$"));
    return six.match(value.toString().trimmed()).hasMatch() ? QString() : kMfoDigits;
}

QString checkMfo(const QVariant &value)
{
    const QString refusal = requiredValue(kNoMfo)(value);
    return refusal.isEmpty() ? checkMfoDigits(value) : refusal;
}

} // namespace

DictionarySpec BnkDictionary(common::Tdm &dm)
{
    DictionarySpec spec;
    spec.name = QStringLiteral("TfrmBNK");
    spec.caption = QStringLiteral("Довідник банків");
    spec.kind = DictionaryKind::Banks;
    spec.table = QStringLiteral("Bnk.dbf");
    spec.connection = &dm.ADOConnection1;
    spec.cache = &dm.dxMemR_ZPB;
    spec.statements = {
        .insert = QStringLiteral(R"(INSERT into "Bnk.dbf" ( Mfo, Naz, Ncks ) VALUES ( :Mfo, :Naz, :Ncks ))"),
        .update = QStringLiteral("UPDATE  \"Bnk.dbf\"\n\nSET\n\n\nWHERE Mfo=:MfoS"),
    };
    spec.keyFields = {QStringLiteral("Mfo")};
    // A dialog's names go through ToOemLetters, a cell's are written as typed.
    spec.fields = {
        {.name = QStringLiteral("Mfo"), .check = checkMfo},
        {.name = QStringLiteral("Naz"),
         .onInsert = Letters::Oem,
         .check = requiredValue(QStringLiteral("Не вказано назву банку!"))},
        {.name = QStringLiteral("Ncks"),
         .onInsert = Letters::Oem,
         .check = requiredValue(QStringLiteral("Не вказано Ncks !"))},
    };
    spec.columns = {
        {.field = QStringLiteral("Mfo"), .caption = QStringLiteral("МФО"), .width = 80},
        {.field = QStringLiteral("Naz"), .caption = QStringLiteral("Назва банку"), .width = 320},
        {.field = QStringLiteral("Ncks"), .caption = QStringLiteral("Ncks"), .width = 60},
    };
    spec.itemDialog.caption = QStringLiteral("Банки");
    spec.itemDialog.edits = {
        {.name = QStringLiteral("Mfo"),
         .field = QStringLiteral("Mfo"),
         .label = QStringLiteral("МФО"),
         .code = true,
         .maxLength = 10},
        {.name = QStringLiteral("Naz"),
         .field = QStringLiteral("Naz"),
         .label = QStringLiteral("Назва банку"),
         .maxLength = 50},
        {.name = QStringLiteral("Ncks"), .field = QStringLiteral("Ncks"), .label = QStringLiteral("Ncks")},
    };
    spec.itemDialog.checks = {
        requiredField(QStringLiteral("Mfo"), kNoMfo),
        {.check = [](const RowValues &typed) { return checkMfoDigits(typed.value(QStringLiteral("Mfo"))); }},
        requiredField(QStringLiteral("Naz"), QStringLiteral("Не вказано назву банку !")),
    };
    spec.itemDialog.added = QStringLiteral("Банк внесено в довідник!");
    // "Додати запис" (Ins) opens the dialog as "Додати" does; "Вилучити
    // запис" finds nothing to do, for banks are never deleted here.
    spec.reload = {.query = &dm.qrSelBNK, .onShow = true, .failureText = missingNdiFileText(spec.table)};
    spec.messages.duplicate = QStringLiteral("Банк раніше вже внесено в довідник !");
    spec.pick.field = QStringLiteral("MFO");
    return spec;
}

void ShowBNK(common::Tdm &dm)
{
    showDictionary(dm, BnkDictionary(dm));
}

QString PickBank(common::Tdm &dm, const QString &current)
{
    return confirmedPickText(dm, BnkDictionary(dm), current);
}

} // namespace dictionaries
