#include "app/maintenance.h"

#include "app/archives.h"
#include "app/tablelock.h"
#include "common/commonroutines.h"
#include "common/programfolders.h"
#include "common/settings.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/core/filereplace.h"
#include "platform/core/inifile.h"
#include "platform/dbf/dbftable.h"
#include "platform/ui/messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <vector>

namespace app {

using namespace common;

namespace {

constexpr QStringView kSection = u"TasksBefore";
constexpr QStringView kPackingDBs = u"PackingDBs";
constexpr QStringView kPackingUserDictionaries = u"PackingUserDictionaries";
constexpr QStringView kCopyFromFolder = u"CopyUserDictionariesFromAppFolder";

const QString kRestartText = QStringLiteral("Стискання буде виконано під час наступного запуску програму.\r\n"
                                            "Перезапустіть програму !!!");

QString settingsPath(const ProgramFolders &folders)
{
    return qz::joinPath(folders.programDir, QString::fromLatin1(kSettingsFileName));
}

QString task(const ProgramFolders &folders, QStringView key, const QString &defaultValue)
{
    return qz::IniFile(settingsPath(folders)).value(kSection, key, defaultValue);
}

void setTask(const ProgramFolders &folders, QStringView key, const QString &value)
{
    qz::IniFile ini(settingsPath(folders));
    ini.setValue(kSection, key, value);
    ini.save();
}

// Runs a requested task and then writes its key back as `resetValue`, also
// when the task throws.
template <typename Task>
void resettingKey(const ProgramFolders &folders, QStringView key, const QString &resetValue, Task &&run)
{
    try {
        run();
    } catch (...) {
        setTask(folders, key, resetValue);
        throw;
    }
    setTask(folders, key, resetValue);
}

// One table packed at start: where it lies and how the failure list names it.
struct PackedTable {
    QString folder;
    QString name;
    QString text;
};

std::vector<PackedTable> documentTables(const ProgramFolders &folders)
{
    const QString &program = folders.programDir;
    std::vector<PackedTable> tables = {
        {program, QStringLiteral("Order.dbf"), QStringLiteral("- база розпоряджень Order.dbf")},
        {program, QStringLiteral("Vdd.dbf"), QStringLiteral("- база розподілів Vdd.dbf")},
        {program, QStringLiteral("URZB.dbf"), QStringLiteral("- база бюджетних зобовязань URZB.dbf")},
        {program, QStringLiteral("FINZB.dbf"), QStringLiteral("- база бюджетних фінансових зобовязань FINZB.dbf")},
        {program, QStringLiteral("QZ.Dbf"), QStringLiteral("- база платіжних інструкцій QZ.dbf")},
    };
    const QString year = YearSuffix(ReadSettings(settingsPath(folders)).OnYear);
    struct Family {
        const char *prefixes[3];
        const char *text; // followed by the file name
    };
    const Family families[] = {
        {{"Zvdb_", "Zkdb_", "Zpdb_"}, "- база річного кошторису та помісячного плану "},
        {{"Zminv_", "Zmink_", "Zminp_"}, "- база змін зведеного кошторису та помісячного плану за довідками Мінфіну "},
        {{"Zmglv_", "Zmglk_", "Zmglp_"}, "- база змін зведеного кошторису та помісячного плану за довідками ГРК "},
        {{"Zvdbf_"}, "- база інших надходжень ( інші доходи, фінансування ) "},
        {{"Pvdb_"}, "- база планів використання бюджетних коштів "},
        {{"ZmPv_"}, "- база змін до планів використання бюджетних коштів "},
    };
    for (const Family &family : families) {
        for (const char *prefix : family.prefixes) {
            if (!prefix)
                break;
            const QString name = QLatin1String(prefix) + year + QStringLiteral(".dbf");
            tables.push_back({program, name, QString::fromUtf8(family.text) + name});
        }
    }
    return tables;
}

std::vector<PackedTable> userDictionaryTables(const ProgramFolders &folders)
{
    const QString &ndi = folders.ndiDir;
    return {
        {ndi, QStringLiteral("Accounts.dbf"), QStringLiteral("- довідник рахунків (видатки) Accounts.dbf")},
        {ndi, QStringLiteral("AccDistr.dbf"), QStringLiteral("- довідник рахунків (розподіл Дт) AccDistr.dbf")},
        {ndi, QStringLiteral("AccDisKr.dbf"), QStringLiteral("- довідник рахунків (розподіл Кт) AccDisKr.dbf")},
        {folders.programDir, QStringLiteral("Fpo.dbf"), QStringLiteral("- довідник мережі Fpo.dbf")},
        {ndi, QStringLiteral("Otrim.dbf"), QStringLiteral("- довідник отримувачів Otrim.dbf")},
        {ndi, QStringLiteral("Rsk.dbf"), QStringLiteral("- довідник фондів Rsk.dbf")},
        {ndi, QStringLiteral("Budget.dbf"), QStringLiteral("- довідник бюджетів Budget.dbf")},
        {ndi, QStringLiteral("Bnp.dbf"), QStringLiteral("- довідник призначень платежу Bnp.dbf")},
    };
}

// Packs the tables that exist and shows the failures, one a line with its
// reason, or `doneText`.
void packTables(const std::vector<PackedTable> &tables, const QString &failedText, const QString &doneText)
{
    QStringList failures;
    for (const PackedTable &table : tables) {
        if (!QFileInfo(qz::resolvePath(table.folder, table.name)).isFile())
            continue;
        try {
            PackDbf(table.folder, table.name);
        } catch (const std::exception &error) {
            failures << table.text + QStringLiteral(": ") + qz::errorMessage(error);
        }
    }
    ui::messages().message(failures.isEmpty() ? doneText : failedText + failures.join(QStringLiteral("; \r\n")));
}

// A user dictionary copied from last year's folder.
struct CopiedDictionary {
    bool inNdi;
    const char *name;
    const char *failure;
};

constexpr CopiedDictionary kCopiedDictionaries[] = {
    {false, "fpo.dbf", "не скопійовано FPO.dbf"},          {true, "AccDisKr.dbf", "не скопійовано AccDisKr.dbf"},
    {true, "AccDistr.dbf", "не скопійовано AccDistr.dbf"}, {true, "Accounts.dbf", "не скопійовано Accounts.dbf"},
    {true, "BNP.DBF", "не скопійовано BNP.dbf"},           {true, "Budget.dbf", "не скопійовано Budget.dbf"},
    {true, "Otrim.dbf", "не скопійовано Otrim.dbf"},       {true, "Pklvidmb.dbf", "не скопійовано Pklvidmb.dbf"},
};

QString sourcePath(const QString &folder, const CopiedDictionary &dictionary)
{
    const QString name = QString::fromLatin1(dictionary.name);
    return qz::resolvePath(folder, dictionary.inNdi ? QStringLiteral("NDI/") + name : name);
}

bool sameFolder(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Copies one dictionary over its table in the program (its spelling kept),
// under the table's lock.
void copyDictionary(const ProgramFolders &folders, const QString &source, const CopiedDictionary &dictionary)
{
    const QString target =
        qz::resolvePath(dictionary.inNdi ? folders.ndiDir : folders.programDir, QString::fromLatin1(dictionary.name));
    std::optional<TableLock> held;
    if (QFileInfo::exists(target))
        held.emplace(target);
    const QString from = sourcePath(source, dictionary);
    maintenanceStep("copy", from);
    qz::copyFileReplacing(from, target);
}

} // namespace

void PackDbf(const QString &folder, const QString &fileName)
{
    const QString path = qz::resolvePath(folder, fileName);
    const TableLock held(path);
    maintenanceStep("pack", path);
    dbf::DbfTable(path).pack(&held.lock());
}

bool SchedulePackDocuments(const ProgramFolders &folders)
{
    setTask(folders, kPackingDBs, QStringLiteral("1"));
    ui::messages().message(kRestartText);
    return true;
}

bool SchedulePackUserDictionaries(const ProgramFolders &folders)
{
    setTask(folders, kPackingUserDictionaries, QStringLiteral("1"));
    ui::messages().message(kRestartText);
    return true;
}

bool ScheduleCopyUserDictionariesFromAppFolder(const ProgramFolders &folders,
                                               const std::function<QString(const QString &caption)> &chooseFolder)
{
    const QString folder = chooseFolder(QStringLiteral("Виберіть папку програми минулого року"));
    if (folder.isEmpty())
        return false;
    if (sameFolder(folder, folders.programDir)) {
        ui::messages().message(QStringLiteral("Ви намагаєтесь скопіювати довідники від цієї ж програми !!!"));
        return false;
    }
    for (const CopiedDictionary &dictionary : kCopiedDictionaries) {
        if (!QFileInfo(sourcePath(folder, dictionary)).isFile()) {
            ui::messages().message(QStringLiteral("Вказана папка НЕ містить якийсь з наступних файлів:\r\n"
                                                  "fpo.dbf, NDI\\AccDisKr.dbf, NDI\\AccDistr.dbf, NDI\\Accounts.dbf\r\n"
                                                  "NDI\\BNP.dbf, NDI\\Budget.dbf, NDI\\Otrim.dbf, NDI\\Pklvidmb.dbf"));
            return false;
        }
    }
    setTask(folders, kCopyFromFolder, QDir::toNativeSeparators(folder));
    ui::messages().message(QStringLiteral("Отримання довідників з папки ") + QDir::toNativeSeparators(folder)
                           + QStringLiteral("\r\nуспішно ініційовано. Необхідно перезапустити програму !!!"));
    return true;
}

void PackDocumentsAtStart(const ProgramFolders &folders)
{
    if (task(folders, kPackingDBs, QStringLiteral("0")) != QLatin1String("1"))
        return;
    resettingKey(folders, kPackingDBs, QStringLiteral("0"), [&] {
        if (ArchiveDocuments(folders, true).isEmpty()) {
            ui::messages().message(QStringLiteral("Бази документів НЕ стиснуто, бо їх не вдалося зберегти в архів."));
            return;
        }
        packTables(documentTables(folders), QStringLiteral("Під час стискання виникли помилки з наступними базами:\r"),
                   QStringLiteral("Бази документів стиснуто успішно !"));
    });
}

void PackUserDictionariesAtStart(const ProgramFolders &folders)
{
    if (task(folders, kPackingUserDictionaries, QStringLiteral("0")) != QLatin1String("1"))
        return;
    resettingKey(folders, kPackingUserDictionaries, QStringLiteral("0"), [&] {
        if (ArchiveUserDictionaries(folders, true).isEmpty()) {
            ui::messages().message(QStringLiteral("Бази довідників НЕ стиснуто, бо їх не вдалося зберегти в архів."));
            return;
        }
        packTables(userDictionaryTables(folders),
                   QStringLiteral("Під час стискання виникли помилки з наступними довідниками:\r\n"),
                   QStringLiteral("Бази довідників стиснуто успішно !"));
    });
}

void CopyUserDictionariesAtStart(const ProgramFolders &folders)
{
    const QString source = task(folders, kCopyFromFolder, QString());
    if (source.isEmpty())
        return;
    resettingKey(folders, kCopyFromFolder, QString(), [&] {
        const QString shown = QDir::toNativeSeparators(source);
        if (ArchiveUserDictionaries(folders, true).isEmpty()) {
            ui::messages().message(QStringLiteral("Довідники користувача НЕ скопійовано з папки програми ") + shown
                                   + QStringLiteral(", бо наявні довідники не вдалося зберегти в архів."));
            return;
        }
        QStringList failures;
        for (const CopiedDictionary &dictionary : kCopiedDictionaries) {
            try {
                copyDictionary(folders, source, dictionary);
            } catch (const std::exception &) {
                failures << QString::fromUtf8(dictionary.failure);
            }
        }
        if (failures.isEmpty())
            ui::messages().message(QStringLiteral("Довідники користувача упішно скопійовано з папки програми \r\n")
                                   + shown);
        else
            ui::messages().message(QStringLiteral("Під час спроби копіювання довідників користувача з папки програми ")
                                   + shown + QStringLiteral("\r\nсталися помилки:\r\n")
                                   + failures.join(QStringLiteral("\r\n")));
    });
}

} // namespace app
