#include "common/tdm.h"

#include "common/formbuttonicons.h"
#include "platform/core/error.h"
#include "platform/core/filenames.h"
#include "platform/data/memfield.h"
#include "platform/sql/memload.h"
#include "platform/ui/messageservice.h"

#include <algorithm>
#include <utility>

namespace common {

namespace {

// The economic codes the estimate, change and plan windows offer: the full
// list's text with one of these conditions as its second line.
const QString kKekvSelect = QStringLiteral(R"(SELECT Kekv,Namek,Na,Prim from "KLstt.dbf")");

QString kekvSubset(const char *condition)
{
    return kKekvSelect + QLatin1Char('\n') + QLatin1String(condition);
}

// Design-time fields of a working table: "NAME:kind" separated by blanks;
// kinds: i integer, m money (also the BCD and float fields: amounts never go
// through a double), d date, tN text N wide.
std::vector<data::MemField> fieldsOf(const char *description)
{
    std::vector<data::MemField> fields;
    for (const QString &item : QString::fromLatin1(description).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        const QString kind = item.section(QLatin1Char(':'), 1, 1);
        if (kind == QLatin1String("i"))
            fields.push_back({name, data::MemFieldKind::Integer, 0});
        else if (kind == QLatin1String("m"))
            fields.push_back({name, data::MemFieldKind::Money, 0});
        else if (kind == QLatin1String("d"))
            fields.push_back({name, data::MemFieldKind::Date, 0});
        else
            fields.push_back({name, data::MemFieldKind::Text, kind.mid(1).toInt()});
    }
    return fields;
}

// The grids of these tables show the running number "№ з/п" from a RecId
// field of the table's own, which leads the fields.
constexpr const char *kRecId = "RecId:i ";

constexpr const char *kZpFields =
    "OP:i DA:d ND:t10 NPD:t2 NLSA:t29 VZK:i S:m SK:i SKD:i RRAX:t12 KVK:i KPK:i KFK:i KPOL:i NREE:i NLSK:t29 "
    "KOKPO:t35 POLUT:t140 NAZ:t140 NAZ1:t140 NAZ2:t140 PRM1:t15 PRM2:t1 DATERZ:d NAMER:t140 MFO:i MFOP:i "
    "KOKPOR:t35 KEKV:i NAZB:t38 DateDoc:d Ndoc:t32 Datedocu:d Ndocu:t32 UNAM_A:t140 UID_A:t35 UNAM_B:t140 "
    "UID_B:t35 ADMZNE:t35 REFNB:t140 TP:t35 CTGY:t140 CTGYDTLS:t29 CERTID:t35 TAXAMT:m ADDTLINF:t140 KEKD:i KV:i "
    "KOBL:i KRAJ:i KSEL:i NPRZ:i NPRZ1:i NPRZ2:i NPRZ3:i KEKV1:i KEKV2:i KEKV3:i S1:m S2:m S3:m S4:m PRM:t1";
constexpr const char *kZfFields =
    "OP:i NP:i DATER:d RRAX:t30 SK:i KVK:i KPOL:i DATEDOC:d NDOC:t32 DatedocF:d NdocF:t32 NLSK:t30 EDRPOUR:t20 "
    "POLUT:t38 EDRPOUK:t14 DATERZ:d NPRZ:i NAMER:t38 MFOK:i S:m SO:m KFK:i KPK:i KEKV:i NAZB:t38 BUDGET:t10 "
    "Nree:i NOTE:d FLAGS:t10 IBANK:t30";
constexpr const char *kZuFields =
    "OP:i NP:i DATER:d RRAX:t30 SK:i KVK:i KPOL:i NDOC:t32 DATEDOC:d EDRPOUR:t20 POLUT:t38 EDRPOUK:t14 "
    "DATETERM:d NAMER:t38 S:m SO:m KFK:i KPK:i KEKV:i BUDGET:t10 NOTE:t160 Nree:i DATEPOCH:d OZNTN:t30";
constexpr const char *kDrFields =
    "Nlsa:t30 Budget:t10 Kvk:i Kvkd:i Dagl:d Nrgl:i Utrv:i Vtrv:i Dk:i Kobl:i Kraj:i Ksel:i Kter:i Nob:t38 "
    "Nra:t38 Kokpo:t14 Kpol:i Polut:t38 Nazb:t38 Mfo:i Nlsk:t30 Kekv:i Kekvd:i Kfk:i Kpk:i Kfkd:i S0:m S1:m S2:m "
    "Naz:t200 Fn:t25 Pon:t30 Fb:t25 Pob:t30 Riv:i Sk:i KOD:i";
constexpr const char *kOrFields =
    "Kvkd:i Kvk:i Dagl:d Nrgl:t5 Utrv:i Vtrv:i Nob:t38 Dk:i Nra:t38 Nlsa:t29 Kokpo:t14 Kpol:i Polut:t38 "
    "Nazb:t38 Mfo:i Nlsk:t29 Kekv:i TPKVKMB:i Kpk:i S0:m Naz:t50 Fn:t25 Pon:t30 Fb:t25 Pob:t30 Riv:i Sk:i "
    "Budget:t10 Namer:t38 Kokpor:i Mfop:i";
constexpr const char *kRvdbFields =
    "BUDGET:t10 KVK:i KPK:i KFK:i KEKV:i SK:i SUTVG:m SUTVSG:m SUTVR:m SUTV1:m SUTV2:m SUTV3:m SUTV4:m SUTV5:m "
    "SUTV6:m SUTV7:m SUTV8:m SUTV9:m SUTV10:m SUTV11:m SUTV12:m";
constexpr const char *kZvdbFields =
    "BUDGET:t10 SRK:i KVK:i KPOL:i UTRV:i VTRV:i KPK:i KFK:i KEKV:i SK:i SUTVG:m SUTVSG:m SUTVS:m S100:m S101:m "
    "S102:m S103:m S104:m SUTVD:m S200:m S201:m S202:m S203:m S204:m S205:m SUTVI:m SUTVR:m SUTV1:m SUTV2:m "
    "SUTV3:m SUTV4:m SUTV5:m SUTV6:m SUTV7:m SUTV8:m SUTV9:m SUTV10:m SUTV11:m SUTV12:m Dagl:d";
constexpr const char *kZminvFields =
    "BUDGET:t10 SRK:i NR:i NOM:t15 DAT:d KVK:i KPOL:i UTRV:i VTRV:i KPK:i KFK:i KEKV:i SK:i SUTVG:m SUTVSG:m "
    "SUTVS:m S100:m S101:m S102:m S103:m S104:m SUTVD:m S200:m S201:m S202:m S203:m S204:m S205:m SUTVR:m "
    "SUTVI:m SUTV1:m SUTV2:m SUTV3:m SUTV4:m SUTV5:m SUTV6:m SUTV7:m SUTV8:m SUTV9:m SUTV10:m SUTV11:m SUTV12:m";
constexpr const char *kDvdrvFields =
    "BUDGET:t10 DATVV:d NMIN:t15 DTSP:d KVK:i KPK:i KFK:i KEKV:i SK:i SUTVG:m SUTVSG:m";
constexpr const char *kDvdmvFields =
    "BUDGET:t10 DATVV:d NMIN:t15 DTSP:d KVK:i KPK:i KFK:i KEKV:i SK:i SUTVR:m SUTV1:m SUTV2:m SUTV3:m SUTV4:m "
    "SUTV5:m SUTV6:m SUTV7:m SUTV8:m SUTV9:m SUTV10:m SUTV11:m SUTV12:m";
constexpr const char *kPvdbFields =
    "BUDGET:t10 SRK:i KVK:i KPOL:i UTRV:i VTRV:i KPK:i KFK:i Kekvb:i KEKV:i SK:i SUTVG:m SUTVSG:m SUTVR:m "
    "SUTV1:m SUTV2:m SUTV3:m SUTV4:m SUTV5:m SUTV6:m SUTV7:m SUTV8:m SUTV9:m SUTV10:m SUTV11:m SUTV12:m";
constexpr const char *kZmPvFields =
    "BUDGET:t10 SRK:i NOM:t15 Dat:d KVK:i KPOL:i UTRV:i VTRV:i KPK:i KFK:i Kekvb:i KEKV:i SK:i SUTVG:m "
    "SUTVSG:m SUTVR:m SUTV1:m SUTV2:m SUTV3:m SUTV4:m SUTV5:m SUTV6:m SUTV7:m SUTV8:m SUTV9:m SUTV10:m "
    "SUTV11:m SUTV12:m";
// NOM is as wide as in the change tables it is read from.
constexpr const char *kNDovFields = "Op:i NR:i NOM:t15 DAT:d";
constexpr const char *kDfFields = "Kr:i Namep:t254";

void setDesignFields(data::MemTable &table, const char *description, bool withRecId)
{
    table.setFields(fieldsOf(withRecId ? (QByteArray(kRecId) + description).constData() : description));
}

} // namespace

// The member lists below follow the declaration order of the header.
#define NDI_QUERY(member) member(&ADOConnection1, QStringLiteral(#member))
#define MEM(member) member(QStringLiteral(#member))

Tdm::Tdm(const ProgramFolders &programFolders)
    : folders(programFolders),
      IniFileName(qz::joinPath(programFolders.programDir, QString::fromLatin1(kSettingsFileName))),
      ADOConnection1(programFolders.ndiDir),
      ADOConnection2(programFolders.programDir),
      NDI_QUERY(qrSelUtrv), NDI_QUERY(qrSelBNK), NDI_QUERY(qrSelBudg),
      NDI_QUERY(qrSelKPK), NDI_QUERY(qrBudgets), NDI_QUERY(qrKpkAll),
      NDI_QUERY(qrKfk), NDI_QUERY(qrKpkMb), NDI_QUERY(qrTKpkMB),
      NDI_QUERY(qrKvkMbAll), NDI_QUERY(qrSelKFB), NDI_QUERY(qrKKDAll),
      NDI_QUERY(qrBudMF), NDI_QUERY(qrSelKFK), NDI_QUERY(qrSelKpkMb),
      NDI_QUERY(qrSelKEKV), NDI_QUERY(qrSelRSK), NDI_QUERY(qrSelTPklvkmb),
      NDI_QUERY(qrSelKVK_MB),
      NDI_QUERY(qrSelACC), NDI_QUERY(qrSelOtr), NDI_QUERY(qrSelVtrv),
      qrSelFpo(&ADOConnection2, QStringLiteral("qrSelFpo")), NDI_QUERY(qrSelAccD), NDI_QUERY(qrSelAccKr),
      NDI_QUERY(qrInACC), NDI_QUERY(qrInOTR), NDI_QUERY(qrUpOTR),
      NDI_QUERY(qrSelACC1),
      NDI_QUERY(qrSelKekvA), NDI_QUERY(qrSelKekvCr), NDI_QUERY(qrSelKekvCrP),
      NDI_QUERY(qrSelKekvSh), NDI_QUERY(qrSelKekvAPv), NDI_QUERY(qrSelKekvShPv),
      NDI_QUERY(qrSelKEKVpv),
      MEM(dxMemR_Utrv), MEM(dxMemR_ZPB), MEM(dxMemR_ZPBudg),
      MEM(dxMemR_ZPP), MEM(tbBudgets), MEM(tbKpkAll),
      MEM(tbKFK), MEM(tbKpkMb), MEM(tbTKpkMB),
      MEM(tbKvkMb), MEM(dxMemR_KFB), MEM(tbKKDAll),
      MEM(tbBudMF), MEM(dxMemR_ZPF), MEM(dxMemR_ZppMb),
      MEM(dxMemR_ZPK), MEM(dxMemR_SK),
      MEM(dxMemR_ACC), MEM(dxMemR_OTR), MEM(dxMemR_Vtrv),
      MEM(dxMemR_FPO), MEM(dxMemAccD), MEM(dxMemAccKr),
      MEM(dxMemKvkMB), MEM(dxMemR_DF), MEM(dxMemNDov),
      MEM(dxMemR_ZU), MEM(dxMemR_ZF), MEM(dxMemR_ZP),
      MEM(dxMemR_DR), MEM(dxMemR_OR), MEM(dxMemZvdb_gg),
      MEM(dxMemRvdb_gg), MEM(dxMemZminv_gg), MEM(dxMemDvdrv_gg),
      MEM(dxMemDvdmv_gg), MEM(dxMemPvdb_gg), MEM(dxMemZmPv_gg),
      datasetConnection(programFolders.programDir),
      qryTemp(&datasetConnection, QStringLiteral("qryTemp")),
      qryTemp1(&datasetConnection, QStringLiteral("qryTemp1")),
      ilFormButtons(formButtonIcons())
{
    const std::pair<sql::Query *, QString> texts[] = {
        {&qrSelUtrv, QStringLiteral(R"(Select * from "Utrv.dbf" where Vtrv = 0)")},
        {&qrSelBNK, QStringLiteral(R"(SELECT Mfo, Naz, Ncks from "BNK.dbf")")},
        {&qrSelBudg, QStringLiteral(R"(SELECT * from "Budget.dbf")")},
        // The programme codes of one departmental code: its 7-digit codes
        // begin with the 3 digits of the department, so a prefix of the text
        // would also take departments 210 to 219 for department 21.
        {&qrSelKPK,
         QStringLiteral(R"(SELECT Kpk, Kfk, Namek, Namep,Prim from "Pklvid.dbf" where INT(Kpk/10000) = :paKpk order by Kpk)")},
        {&qrBudgets, QStringLiteral(R"(SELECT * from "Budget.dbf")")},
        {&qrKpkAll, QStringLiteral(R"(SELECT Kpk, Kfk, Namek, Namep,Prim from "Pklvid.dbf")")},
        {&qrKfk, QStringLiteral(R"(SELECT Kfk, Namek, Namep, Prim from "Klvid.dbf")")},
        {&qrKpkMb, QStringLiteral(R"(SELECT Kpk, Namek, Namep, Prim from "PklvidMb.dbf")")},
        {&qrTKpkMB, QStringLiteral(R"(SELECT KTPK, Namek, Namep, Prim from "TPKLVKMB.DBF")")},
        {&qrKvkMbAll, QStringLiteral(R"(SELECT Kvk, Namek, Namep from "Kvk_mb.dbf")")},
        {&qrSelKFB, QStringLiteral(R"(SELECT Kfb, Namek, Namep,Tip from "Klfin.dbf")")},
        {&qrKKDAll, QStringLiteral(R"(SELECT Kfk, sim1, Namek from "Kldoh.dbf" where Kfk>=10000000 order by kfk)")},
        {&qrBudMF,
         QStringLiteral(
             R"(SELECT obl, rvtrv, mf, Namek from "Klbud_mf.dbf" where obl like '%' and mf is not null order by obl, rvtrv, mf)")},
        {&qrSelKFK, QStringLiteral(R"(SELECT Kfk, Namek, Namep, Prim from "Klvid.dbf")")},
        {&qrSelKpkMb, QStringLiteral(R"(SELECT Kpk, Namek, Namep, Prim from "PklvidMb.dbf")")},
        {&qrSelKEKV, kKekvSelect},
        {&qrSelRSK, QStringLiteral(R"(SELECT Sk, Nsk, Tag from "Rsk.dbf")")},
        {&qrSelTPklvkmb, QStringLiteral(R"(SELECT Ktpk, Kfk, Namek, Namep, Prim from "TPklvkmb.dbf")")},
        {&qrSelKVK_MB, QStringLiteral(R"(SELECT Kvk, Namek, Namep from "Kvk_mb.dbf")")},
        {&qrSelACC, QStringLiteral(R"(SELECT Sk, Account, Naz, Kpk,Tag from "Accounts.dbf" where (Tag <>3))")},
        {&qrSelOtr,
         QStringLiteral(R"(SELECT Mfop, Scep, Kokpo, Polut, Name, Tag from "Otrim.dbf" where (Mfop =:paMfop) or )"
                        R"(((Mfop =:paMfop1) and (Scep like :paScep1) ) or ((Mfop =0) and (Scep like :paScep) ))")},
        {&qrSelVtrv, QStringLiteral(R"(Select * from "Utrv.dbf" where Utrv =:paUtrv)")},
        {&qrSelFpo,
         QStringLiteral(R"(Select ips, kvk, kobl, kraj, ksel, kpol, utrv, vtrv, srk, krk, npo, npop,kokpo )"
                        R"(from "Fpo.dbf" where Utrv =:paUtrv)")},
        {&qrSelAccD, QStringLiteral(R"(Select * from "AccDistr.dbf")")},
        {&qrSelAccKr,
         QStringLiteral(R"(SELECT Sk, Utrv, Vtrv, Mfop, Account, Naz, Kpk, Kpol, Kokpo, Tag from "AccDisKr.dbf" )"
                        R"(where (Account like :pa1NLSA or Account like :pa2NLSA or Account like :pa3NLSA or )"
                        R"(Account like :pa4NLSA or Account like :pa5NLSA ) and Kpk =:paKpk and Sk =:paSk)")},
        {&qrInACC,
         QStringLiteral(R"(INSERT into "Accounts.dbf" ( SK, ACCOUNT, NAZ , KPK,TAG ) )"
                        R"(VALUES ( :SK, :ACCOUNT, :NAZ, :KPK, :TAG ))")},
        {&qrInOTR,
         QStringLiteral(R"(INSERT into "Otrim.dbf" ( Mfop, Scep, Kokpo, Polut, Name, Tag ) )"
                        R"(VALUES ( :Mfop, :Scep, :Kokpo, :Polut, :Name, :Tag))")},
        {&qrUpOTR,
         QStringLiteral(R"(UPDATE "OTRIM.dbf" SET POLUT=:POLUT, NAME =:NAME WHERE MFOP =:MFOP and SCEP=:SCEP )"
                        R"(and KOKPO =:KOKPO)")},
        {&qrSelACC1, QStringLiteral(R"(SELECT Sk, Account, Naz, Kpk from "Accounts.dbf")")},
        {&qrSelKekvA,
         kekvSubset("where (kekv <> 2110) and (kekv <> 2270) and (kekv <> 2280) and (kekv <> 3120) and "
                    "(kekv <> 3130) and (kekv <> 3140) and (INT(kekv/1000) <> 4) and ( mod(kekv,100) <>0) or "
                    "(Kekv between 2800 and 2800) or (kekv between 9000 and 9000)")},
        {&qrSelKekvCr,
         kekvSubset("where INT(kekv/10)=400 or INT(kekv/10)=410 or INT(kekv/10)=411 or INT(kekv/10)=420 or "
                    "INT(kekv/10)=421")},
        {&qrSelKekvCrP,
         kekvSubset("where INT(kekv/10)=400 or INT(kekv/10)=410 or INT(kekv/10)=412 or INT(kekv/10)=420 or "
                    "INT(kekv/10)=422")},
        {&qrSelKekvSh,
         kekvSubset("where kekv=2110 or kekv=2120 or kekv=2220 or kekv=2230 or kekv=2270 or kekv=2281 or "
                    "kekv=2282 or kekv=2700 or kekv=5000")},
        {&qrSelKekvAPv,
         kekvSubset("where (kekv <> 2110) and (kekv <> 2270) and (kekv <> 3120) and (kekv <> 3130) and "
                    "(kekv <> 3140) and ( mod (kekv,100) <>0) or (Kekv between 2800 and 2800) or "
                    "(kekv between 9000 and 9000)")},
        {&qrSelKekvShPv,
         kekvSubset("where kekv=2110 or kekv=2120 or kekv=2220 or kekv=2230 or kekv=2270 or kekv=2700 or "
                    "kekv=5000")},
        {&qrSelKEKVpv,
         kekvSubset("where kekv=2281 or kekv=2282 or kekv=3210 or kekv=2610 or kekv=4112 or kekv=4113")},
    };
    for (const auto &[query, text] : texts)
        query->setSql(text);

    setDesignFields(dxMemR_ZP, kZpFields, false);
    setDesignFields(dxMemR_ZF, kZfFields, false);
    setDesignFields(dxMemR_ZU, kZuFields, false);
    setDesignFields(dxMemR_DR, kDrFields, true);
    setDesignFields(dxMemR_OR, kOrFields, true);
    setDesignFields(dxMemRvdb_gg, kRvdbFields, true);
    setDesignFields(dxMemZvdb_gg, kZvdbFields, true);
    setDesignFields(dxMemZminv_gg, kZminvFields, true);
    setDesignFields(dxMemDvdrv_gg, kDvdrvFields, true);
    setDesignFields(dxMemDvdmv_gg, kDvdmvFields, true);
    setDesignFields(dxMemPvdb_gg, kPvdbFields, true);
    setDesignFields(dxMemZmPv_gg, kZmPvFields, true);
    setDesignFields(dxMemNDov, kNDovFields, false);
    setDesignFields(dxMemR_DF, kDfFields, false);

    const std::pair<const char *, sql::DbfDataset *> aliases[] = {
        {"tbSrc", &tblTmpSource}, {"tbDst", &tblTmpDest}, {"tbNdi", &tblTmpNDI},
        {"tbKs", &tblZvDB},       {"tbFp", &tblFPO},      {"tbKEKV", &tblKEKV},
    };
    for (const auto &[alias, dataset] : aliases)
        datasetConnection.registerDataset(QLatin1String(alias), dataset);
}

#undef NDI_QUERY
#undef MEM

Tdm::~Tdm() = default;

void Tdm::ReloadBudgetKpk()
{
    if (dxMemR_ZPBudg.currentRow() < 0)
        return; // no current budget
    try {
        const QVariant kvk = dxMemR_ZPBudg.fieldValue(u"KVK");
        qrSelKPK.close();
        qrSelKPK.setParameterType(u"paKpk", sql::Query::ParameterType::Integer);
        qrSelKPK.setParameter(u"paKpk", kvk.isNull() ? QVariant() : QVariant(kvk.toLongLong()));
        qrSelKPK.open();
        sql::fillMemTable(qrSelKPK, dxMemR_ZPP);
        qrSelKPK.close();
    } catch (const qz::Error &) {
        qrSelKPK.close();
        ui::messages().message(
            QStringLiteral("Файл Pklvid.dbf не знайдено!\rПеревірте його існування в папці ...\\NDI"));
    }
}

NameCaches Tdm::nameCaches() const
{
    return NameCaches{&tbBudgets, &tbKpkAll, &tbKpkMb, &tbTKpkMB, &tbKFK, &tbKvkMb};
}

} // namespace common
