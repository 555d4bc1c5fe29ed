#pragma once

#include "estimate_change_registers/changefixture.h"

#include "platform/report/pages.h"
#include "support/recordingmessages.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace certificatetests {

// A row by field names; the fields not named stay blank.
using Fields = std::map<QString, QString>;

// The change folder (working year 2026) with what the certificate prints
// read: the signers' settings, the programme dictionaries of the data module
// (state 3501010 and the department's 3500000, local 200160, functional
// 150), the network "fpo.dbf" (recipient 350021 of KVK 350 and of KVK 35),
// the documents the show procedures put in the preview and the messages
// they show while it lives.
class CertificateFolder : public changetests::ChangeFolder {
public:
    CertificateFolder();
    ~CertificateFolder();

    // "ZmnriTmp.dbf" of the estimate change certificate.
    void addCertificate(const std::vector<Fields> &rows);
    // "ZmmsiTmp.dbf" of the special-fund plan change certificate.
    void addSpecialFundCertificate(const std::vector<Fields> &rows);

    std::vector<report::LaidOutDocument> previews;
    testsupport::RecordingMessages messages;
};

// A line of the certificate of KVK 350, recipient 350021, programme 3501010,
// numbered "12" of 05.03.2025: the code, the name, the amounts named.
Fields certificateLine(const QString &kekv, const QString &name, const Fields &amounts = {});

// A line of the special-fund plan certificate of KVK 350, recipient 350021,
// programme 3501010, numbered "12" of 05.03.2025: the row code, the name,
// the amounts named (SUTVFR, SUTVF1R ...).
Fields specialFundLine(const QString &kod, const QString &name, const Fields &amounts = {});

// The detail lines of the document, each its cells left to right joined by
// " | ", a cell without text empty.
QStringList detailLines(const report::LaidOutDocument &document, const QStringList &elements);

} // namespace certificatetests
