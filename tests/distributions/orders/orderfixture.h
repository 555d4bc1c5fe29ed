#pragma once

#include "fixtures/folderbuilder.h"
#include "support/tempfolder.h"

#include <QString>

#include <memory>
#include <vector>

namespace common {
class Tdm;
}

namespace ordertests {

// A record of Order.dbf; the fields not given (or 0) are blank.
struct StoredOrderRow {
    const char *nrgl = "1";
    const char *dagl = "20250301";
    const char *kokpo = "14360570";
    int kekv = 2610;
    const char *kpk = "";
    const char *tpkvkmb = "";
    int kvkd = 0;
    int utrv = 0;
    int kpol = 0;
    int mfo = 0;
    const char *nlsk = "";
};

// The IBAN of the bank 820172 with the account number `number` (19 digits).
QString ibanOf(const QString &number);

// A recipient account of AccDisKr.dbf.
struct StoredRecipient {
    QString account;
    int kpol = 0;
    const char *kokpo = "";
    const char *naz = "";
    int kpk = 0;
    int utrv = 0;
    int vtrv = 0;
};

// The data module of a program on an order folder (OrderFolder), both
// connections open, the working table of the order's rows open.
std::unique_ptr<common::Tdm> orderModule(const QString &folder);

// A program folder with Order.dbf (the rows given, those listed deleted) and
// the accounts of NDI, and the data module over it, both connections open,
// for a local budget ("ПКВМБ", network level "2", bank 820172).
class OrderFolder {
public:
    explicit OrderFolder(const std::vector<StoredOrderRow> &orders = {}, const std::vector<int> &deleted = {},
                         const std::vector<StoredRecipient> &recipients = {});
    ~OrderFolder();

    QString path() const { return m_folder.path(); }
    QString file(const QString &name) const { return m_folder.file(name); }
    common::Tdm &dm() { return *m_dm; }

private:
    testsupport::TempFolder m_folder;
    std::unique_ptr<common::Tdm> m_dm;
};

} // namespace ordertests
