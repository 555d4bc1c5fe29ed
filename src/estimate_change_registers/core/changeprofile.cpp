#include "estimate_change_registers/core/changeprofile.h"

#include "estimate_change_registers/core/changehelp.h"

#include "common/yeartables.h"

namespace estimate_change_registers {

const ChangeProfile &ministryProfile()
{
    static const ChangeProfile profile{
        .windowName = "frmR_KoshtZm",
        .caption = QStringLiteral("Зміни кошторису та плану асигнувань видатків, надання і повернення кредитів за "
                                  "довідками Мінфіну"),
        .changePrefixes = common::kChangePrefixes,
        .changePlaceholder = QStringLiteral("Zminv_gg.dbf"),
        .otherReceiptsPrefix = common::kChangeOtherReceiptsPrefix,
        .notices = true,
        .unitNameByKvk = false,
        .insertMode = 1,
        .updateMode = 0,
        .kindPrompt = QStringLiteral("Виберіть вид розпису!"),
        .gridHint = QStringLiteral("Перегляд змін річного кошторису та помісячного плану"),
        // The program's text had its words typed in the wrong keyboard layout.
        .loadText = QStringLiteral("Завантажуються зміни кошторису та помісячного плану за довідками МФУ ..."),
        .removalQuestion =
            QStringLiteral("Ви бажаєте вилучити запис\rз бази змін річного кошторису та помісячного плану ?"),
        .exportPrefixes = {"Zmnv_", "Zmnk_", "Zmnp_"},
        .exportNotLoaded =
            QStringLiteral("Потрібно завантажити зміни кошторису та помісячного плану за довідками Мінфіну !"),
        .exportDone =
            QStringLiteral("Файл змін річного кошторису та помісячного плану за довідками Мінфіну %1 зформовано!"),
        .importTable = QStringLiteral("ZminTmp.Dbf"),
        .importInsert = QStringLiteral("qrInR_Zminv"),
        .importUpdate = QStringLiteral("qrUpR_ZminvP"),
        .reloadsAfterImport = true,
        .certificateMode = 1,
        .groupLineByMonths = false,
        .showHelp = ShowKoshtZmHelp,
        .splitKpolDigits = 6,
    };
    return profile;
}

const ChangeProfile &mainUnitProfile()
{
    static const ChangeProfile profile{
        .windowName = "frmR_KoshtZmGl",
        .caption = QStringLiteral("Зміни кошторису та плану асигнувань видатків, надання і повернення кредитів за "
                                  "довідками ГРК"),
        .changePrefixes = common::kChangeTotalPrefixes,
        .changePlaceholder = QStringLiteral("Zmglv_gg.dbf"),
        .otherReceiptsPrefix = common::kChangeTotalOtherReceiptsPrefix,
        .notices = false,
        .unitNameByKvk = true,
        .insertMode = 11,
        .updateMode = 12,
        .kindPrompt = QStringLiteral("Виберіть вид розпису !"),
        .gridHint = QStringLiteral("Перегляд змін річного розпису та помісячного плану асигнувань за довідками ГРК"),
        .loadText = QStringLiteral("Завантажуються зміни кошторису та поміс. плану за довідками ГРК..."),
        .removalQuestion = QStringLiteral(
            "Ви бажаєте вилучити запис\r з бази з бази змін кошторису та плану асигнувань за довідками ГРК ?"),
        .exportPrefixes = {"Zmgv_", "Zmgk_", "Zmgp_"},
        .exportNotLoaded =
            QStringLiteral("Потрібно завантажити зміни кошторису та помісячного плану за довідками ГРК !"),
        .exportDone =
            QStringLiteral("Файл змін річного кошторису та помісячного плану за довідками ГРК %1 зформовано!"),
        .importTable = QStringLiteral("ZminGTmp.Dbf"),
        .importInsert = QStringLiteral("qrInR_Zmglv"),
        .importUpdate = QStringLiteral("qrUpR_ZmglvP"),
        .reloadsAfterImport = false,
        .certificateMode = 11,
        .groupLineByMonths = true,
        .showHelp = ShowKoshtZmGlHelp,
        .splitKpolDigits = 5,
    };
    return profile;
}

} // namespace estimate_change_registers
