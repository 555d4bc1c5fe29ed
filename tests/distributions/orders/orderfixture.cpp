/*
 * Builds the program folder that the order tests work on and a data module over it. The
 * OrderFolder constructor writes the caller's orders and recipients to DBF tables in a temporary
 * folder, adds the small NDI tables, and then calls orderModule(), which fills the settings in
 * code and opens both connections and the working table. The tables have to be on disk before the
 * module is opened on them.
 */
#include "orderfixture.h"

#include "fixtures/dictionarylayouts.h"

#include "common/identifierchecks.h"
#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/dbf/languagebyte.h"

namespace ordertests {

QString ibanOf(const QString &number)
{
    const QString body = QStringLiteral("820172") + number;
    // The check digits are worked out with 00 in their own place, then set between "UA" and the
    // body: 2 + 2 + 6 + 19 = 29 characters.
    return QStringLiteral("UA") + common::IbanCheckDigits(QStringLiteral("UA00") + body) + body;
}

std::unique_ptr<common::Tdm> orderModule(const QString &folder)
{
    auto dm = std::make_unique<common::Tdm>(common::ProgramFolders{folder, folder + QStringLiteral("/NDI")});
    common::Settings &settings = dm->settings;
    settings.BudgetVidB = QStringLiteral("ПКВМБ");
    settings.BUDG = QStringLiteral("2655000000-350-ПКВМБ-Бюджет міста");
    settings.cxObl = QStringLiteral("2601");
    settings.cxRiv = QStringLiteral("2");
    settings.MFOA = QStringLiteral("820172");
    settings.NameK = QStringLiteral("м. Київ");
    settings.NameR = QStringLiteral("Департамент фінансів");
    settings.Ker = QStringLiteral("Іваненко І.І.");
    dm->ADOConnection1.open();
    dm->ADOConnection2.open();
    dm->dxMemR_OR.open();
    return dm;
}

OrderFolder::OrderFolder(const std::vector<StoredOrderRow> &orders, const std::vector<int> &deleted,
                         const std::vector<StoredRecipient> &recipients)
{
    fixtures::FolderBuilder folder(m_folder.path());
    std::vector<fixtures::Row> rows;
    for (const StoredOrderRow &order : orders) {
        // Values go by position in common::OrderFieldList(), so a change in that list has to be
        // followed here.
        fixtures::Row values(31);
        values[0] = QString::number(order.kvkd);
        values[1] = QStringLiteral("350");
        values[2] = QLatin1String(order.dagl);
        values[3] = QLatin1String(order.nrgl);
        // For this field, the recipient and the bank, 0 leaves the field blank; status and
        // economic code are written even when 0.
        if (order.utrv != 0)
            values[4] = QString::number(order.utrv);
        values[7] = QStringLiteral("10");
        values[9] = QStringLiteral("32410001000001");
        values[10] = QLatin1String(order.kokpo);
        if (order.kpol != 0)
            values[11] = QString::number(order.kpol);
        if (order.mfo != 0)
            values[14] = QString::number(order.mfo);
        values[15] = QLatin1String(order.nlsk);
        values[16] = QString::number(order.kekv);
        values[17] = QLatin1String(order.tpkvkmb);
        values[18] = QLatin1String(order.kpk);
        values[19] = QStringLiteral("10.00");
        values[27] = QStringLiteral("2655000000");
        rows.push_back(values);
    }
    folder.addTable(QStringLiteral("Order.dbf"), common::OrderFieldList(), rows, dbf::kLanguageByte866, deleted);
    std::vector<fixtures::Row> accounts;
    for (const StoredRecipient &recipient : recipients) {
        fixtures::Row values(10);
        values[0] = QStringLiteral("1");
        values[1] = QString::number(recipient.utrv);
        values[2] = QString::number(recipient.vtrv);
        values[4] = recipient.account;
        values[5] = QString::fromUtf8(recipient.naz);
        values[6] = QString::number(recipient.kpk);
        values[7] = QString::number(recipient.kpol);
        values[8] = QLatin1String(recipient.kokpo);
        values[9] = QStringLiteral("0");
        accounts.push_back(values);
    }
    folder.addTable(QStringLiteral("NDI/AccDisKr.dbf"), fixtures::AccDisKrFieldList(), accounts, dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("NDI/AccDistr.dbf"), fixtures::AccDistrFieldList(),
                    {{QStringLiteral("1"), QStringLiteral("32410001000001"), QStringLiteral("0"),
                      QStringLiteral("Рахунок розпоряджень"), QStringLiteral("0")}},
                    dbf::kLanguageByte866);
    folder.addTable(QStringLiteral("NDI/Kvk_mb.dbf"), fixtures::KvkMbFieldList(), {}, dbf::kLanguageByte866);
    // Comes last: opening the module earlier would find a folder without its tables.
    m_dm = orderModule(m_folder.path());
}

// Defined here because the header only forward-declares Tdm, and unique_ptr needs the complete
// type to delete it. The module goes before the folder, in reverse order of declaration.
OrderFolder::~OrderFolder() = default;

} // namespace ordertests
