#include "common/worksteps.h"

#include <QRegularExpression>

#include <algorithm>

namespace common {

namespace {

using enum WorkPlace;

std::vector<WorkStep> makeSteps()
{
    return {
        // Payment documents.
        {"Експорт документів", {"fplat??.dbf", "f???u.dbf", "f???f.dbf"}, JobFolder},
        {"Вибір фінансового зобов'язання", {"FinzbTmp.Dbf"}, JobFolder},
        {"Вибір юридичного зобов'язання", {"UrzbTmp.Dbf"}, JobFolder},
        {"Залишки зобов'язань", {"FinqzTmp.Dbf", "UrzbTmp1.Dbf"}, JobFolder},
        // Distributions and orders.
        {"Розподіли: робоча таблиця", {"Vdd.dbf"}, HeldInProgramFolder},
        {"Розподіли: експорт", {"fvdd???.dbf"}, JobFolder},
        {"Розпорядження: експорт", {"fr??????.dbf"}, JobFolder},
        // Estimates.
        {"Кошторис: експорт", {"fZvdb_*.dbf", "fZkdb_*.dbf", "fZpdb_*.dbf"}, JobFolder},
        {"Кошторис: розбивка", {"Zvdb_??_*.dbf", "Zkdb_??_*.dbf", "Zpdb_??_*.dbf"}, JobFolder},
        {"Кошторис: імпорт", {"EstimateImport.dbf"}, JobFolder},
        {"Кошторис: перевірка", {"ZdbATmp.Dbf", "ZZdbchTm.Dbf", "ZZrvsfTm.Dbf"}, JobFolder},
        {"Кошторис: зведене формування", {"ZdbrTmp.Dbf", "ZdbrTm.Dbf", "KpkTmp.Dbf"}, JobFolder},
        {"Кошторис: індивідуальне формування",
         {"ZdbriTmp.Dbf", "ZdbriTm.Dbf", "ZdbriTmv.Dbf", "ZdbriT.Dbf"},
         JobFolder},
        {"План асигнувань: зведене формування", {"ZdbmTmp.Dbf", "KpkTmp.Dbf"}, JobFolder},
        {"План асигнувань: індивідуальне формування", {"ZdbmiTmp.Dbf", "ZdbmiTmv.Dbf"}, JobFolder},
        {"Уточнений кошторис", {"ZzdbUTmp.Dbf", "ZzdbUTmV.Dbf", "ZzdbUNew.Dbf"}, JobFolder},
        // Estimate changes.
        {"Зміни: експорт",
         {"fZmnv_*.dbf", "fZmnk_*.dbf", "fZmnp_*.dbf", "fZmgv_*.dbf", "fZmgk_*.dbf", "fZmgp_*.dbf"},
         JobFolder},
        {"Зміни: імпорт", {"ChangeImport.dbf", "ZminTmp.Dbf", "ZminGTmp.Dbf"}, JobFolder},
        {"Зміни: розбивка",
         {"Zminv_??_*.dbf", "Zmink_??_*.dbf", "Zminp_??_*.dbf", "Zmglv_??_*.dbf", "Zmglk_??_*.dbf", "Zmglp_??_*.dbf"},
         JobFolder},
        {"Зміни: перевірка за довідками", {"ZmChRTmp.Dbf", "ZmChMTmp.Dbf"}, JobFolder},
        {"Реєстр змін: зведене формування", {"ZminrTmp.Dbf", "ZminrTm.Dbf", "KpkTmp.Dbf"}, JobFolder},
        {"Реєстр змін: індивідуальне формування", {"ZminrTmp.Dbf", "KpkTmp.Dbf"}, JobFolder},
        {"Реєстр змін помісячного плану", {"ZminmTmp.Dbf", "KpkTmp.Dbf"}, JobFolder},
        {"Довідка про зміни кошторису",
         {"ZmnriTmp.Dbf", "ZmnriTm.Dbf", "ZmnriT.Dbf", "ZmnriTmv.Dbf", "KekvTmp.Dbf"},
         JobFolder},
        {"Довідка про зміни до плану асигнувань ЗФ", {"ZminmTmp.Dbf", "KekvTmp.Dbf"}, JobFolder},
        {"Довідка про зміни до плану СФ", {"ZmmsiTmp.Dbf", "ZmmsiTm.Dbf"}, JobFolder},
        // Period plans.
        {"План використання: перевірка", {"ZpvChTmp.Dbf"}, JobFolder},
        {"План використання: експорт", {"fPvdb__*.dbf"}, JobFolder},
        {"План використання: зведений річний", {"ZpvdrTmp.Dbf", "ZpvdbTm.Dbf", "KpkTmp.Dbf"}, JobFolder},
        {"План використання: зведений помісячний", {"ZpvdmTmp.Dbf", "KpkTmp.Dbf"}, JobFolder},
        {"План використання: індивідуальний річний",
         {"ZpvriTmp.Dbf", "ZpvriTm.Dbf", "ZpvriT.Dbf", "KekvTmp.Dbf"},
         JobFolder},
        {"План використання: індивідуальний помісячний", {"ZpvmiTmp.Dbf"}, JobFolder},
        {"Зміни плану використання: експорт", {"fZmpv_*.dbf"}, JobFolder},
        {"Зміни плану використання: довідки",
         {"ZmvriTmp.Dbf", "ZmvriTm.Dbf", "ZmvmiTmp.Dbf", "KekvTmp.Dbf"},
         JobFolder},
    };
}

// The job-folder names as one pattern.
QRegularExpression jobFilePattern()
{
    QStringList alternatives;
    for (const WorkStep &step : workSteps()) {
        if (step.place != JobFolder)
            continue;
        for (const QString &file : step.files)
            alternatives << QRegularExpression::wildcardToRegularExpression(
                file, QRegularExpression::UnanchoredWildcardConversion);
    }
    return QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(alternatives.join(u'|')),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

const std::vector<WorkStep> &workSteps()
{
    static const std::vector<WorkStep> steps = makeSteps();
    return steps;
}

bool isJobFile(const QString &name)
{
    static const QRegularExpression pattern = jobFilePattern();
    return pattern.match(name).hasMatch()
        || (!name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)
            && pattern.match(name + QStringLiteral(".dbf")).hasMatch());
}

} // namespace common
