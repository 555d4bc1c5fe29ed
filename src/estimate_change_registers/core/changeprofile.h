#pragma once

#include <QString>

#include <array>

class QWidget;

namespace estimate_change_registers {

// What sets the two change registers apart, as data: the ministry's register
// of the finance ministry's certificates, with its annual and monthly notices,
// and its trimmed twin of the main spending unit's certificates.
struct ChangeProfile {
    const char *windowName; // the window's objectName
    QString caption;
    // The change tables by kind and the placeholder their statements name.
    std::array<const char *, 3> changePrefixes;
    QString changePlaceholder;
    // The other receipts of kind 1, made in individual mode only.
    const char *otherReceiptsPrefix;
    // Annual and monthly notices, and the certificate list read from them
    // and the changes.
    bool notices;
    // The certificate pick list names the spending unit of "Fpo.dbf" by
    // KPOL and UTRV, and in the main spending unit's register by KVK too.
    bool unitNameByKvk;
    // The modes the editors are opened with.
    int insertMode;
    int updateMode;
    // The prompt beside the kind box and the grid's hint once shown.
    QString kindPrompt;
    QString gridHint;
    // The progress window's text while the register loads.
    QString loadText;
    // The question before a change row is removed.
    QString removalQuestion;
    // The exchange of change files: the export's work-file prefixes by kind,
    // its messages when nothing is loaded and when it is done (%1 the file);
    // the import's work table and statements, and whether the register loads
    // its rows again after an import.
    std::array<const char *, 3> exportPrefixes;
    QString exportNotLoaded;
    QString exportDone;
    QString importTable;
    QString importInsert;
    QString importUpdate;
    bool reloadsAfterImport;
    // dm.EditMode for the certificates' basis dialog and prints: 1 or 11.
    int certificateMode;
    // Whether a group line of the special-fund plan certificate is written
    // when one of its month sums is not 0, rather than its year sum.
    bool groupLineByMonths;
    // The register's help window (changehelp.h).
    void (*showHelp)(QWidget *parent);
    // The digits KPOL is padded to in the name of a split's work file.
    int splitKpolDigits;
};

// "Зміни ... за довідками Мінфіну": the register of the finance ministry's
// certificates.
const ChangeProfile &ministryProfile();
// "Зміни ... за довідками ГРК": the register of the main spending unit's
// certificates.
const ChangeProfile &mainUnitProfile();

} // namespace estimate_change_registers
