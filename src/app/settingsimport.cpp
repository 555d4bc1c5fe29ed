#include "app/settingsimport.h"

#include "common/commonroutines.h"
#include "common/programfolders.h"
#include "common/settings.h"
#include "platform/core/clock.h"
#include "platform/core/filenames.h"
#include "platform/sql/connection.h"
#include "platform/sql/query.h"
#include "platform/ui/messageservice.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace app {

using namespace common;

namespace {

// True when the dictionary exists; otherwise says which file is missing.
bool dictionaryExists(const QString &folder, const QString &name)
{
    if (QFileInfo(qz::resolvePath(folder, name)).isFile())
        return true;
    ui::messages().message(QStringLiteral("Не знайдено файл ") + QDir::toNativeSeparators(qz::joinPath(folder, name)));
    return false;
}

QString twoDigits(qint64 number)
{
    return PadLeft(QString::number(number), 2, u'0');
}

} // namespace

std::optional<DictionaryImport> ImportFromDictionaries(const QString &edrpou, const ProgramFolders &folders)
{
    const QString code = edrpou.trimmed();
    if (code.isEmpty()) {
        ui::messages().message(QStringLiteral("Перед спробою імпорту заповніть, будь-ласка, поле Код за ЄДРПОУ"));
        return std::nullopt;
    }
    if (!dictionaryExists(folders.programDir, QStringLiteral("fpo.dbf"))
        || !dictionaryExists(folders.ndiDir, QStringLiteral("utrv.dbf")))
        return std::nullopt;

    sql::Connection program(folders.programDir);
    program.open();
    sql::Query fpo(&program);
    fpo.setSql(QStringLiteral("SELECT * from \"FPO.dbf\""));
    fpo.open();
    for (fpo.first(); !fpo.isEof(); fpo.next()) {
        if (fpo.value(u"KOKPO").toString().trimmed() == code)
            break;
    }
    if (fpo.isEof()) {
        ui::messages().message(QStringLiteral("На жаль в довіднику FPO.dbf відсутні дані за вказаним Кодом за ЄДРПОУ"));
        return std::nullopt;
    }

    DictionaryImport result;
    const qint64 utrv = fpo.value(u"UTRV").toLongLong();
    const qint64 vtrv = fpo.value(u"VTRV").toLongLong();
    result.cxRiv = fpo.value(u"RM").toString().trimmed();
    if (result.cxRiv == QLatin1String("2") && vtrv != 0)
        result.cxRiv = QStringLiteral("3");
    result.cxObl = twoDigits(utrv) + twoDigits(vtrv);
    result.cxSrk = QString::number(fpo.value(u"SRK").toLongLong());
    result.NameR = fpo.value(u"NPO").toString();
    result.NameRFull = fpo.value(u"NPOP").toString();

    sql::Connection ndi(folders.ndiDir);
    ndi.open();
    sql::Query offices(&ndi);
    offices.setSql(QStringLiteral("SELECT * from \"UTRV.dbf\""));
    offices.open();
    for (offices.first(); !offices.isEof(); offices.next()) {
        if (offices.value(u"UTRV").toLongLong() == utrv && offices.value(u"VTRV").toLongLong() == vtrv) {
            result.officeFound = true;
            result.EdrpouK = offices.value(u"KOKPO").toString().trimmed();
            result.NameK = FixUkrLetters(offices.value(u"NAMEK").toString());
            return result;
        }
    }
    ui::messages().message(
        QStringLiteral("В довіднику UTRV.dbf відсутні дані щодо знайденого в FPO.dbf органу Тарвель"));
    return result;
}

Settings ReadOtherSettings(const QString &iniPath)
{
    Settings settings = ReadSettings(iniPath);
    SetAuthorityBanks(settings);
    settings.OnYear = QString::number(std::max(qz::today().year(), settings.OnYear.toInt()));
    return settings;
}

void SetAuthorityBanks(Settings &settings)
{
    settings.MFOA = QStringLiteral("820172");
    settings.NameA = QStringLiteral("Тарвель");
    settings.MFOCA = QStringLiteral("899998");
    settings.NameCA = QStringLiteral("Тарвель");
}

} // namespace app
