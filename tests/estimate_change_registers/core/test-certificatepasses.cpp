/*
 * Checks how a certificate is picked from the change rows and how its rows are grouped into
 * passes. Rows are written to a year table, a ChangeRegister is opened over the folder, and its
 * table for a kind is handed to pickCertificate or certificatePasses together with a row code. The
 * picker is a callback that plays the user: it moves through the offered list and reports its
 * choice by the returned number and by PickConfirmed on the shared data module. The last test
 * covers the progress text built from a single pass.
 */
#include "estimate_change_registers/changefixture.h"

#include "estimate_change_registers/core/certificatepasses.h"
#include "estimate_change_registers/core/changeprofile.h"
#include "estimate_change_registers/core/changeregister.h"

#include "common/tablelayouts.h"
#include "common/tdm.h"
#include "platform/data/memtable.h"
#include "platform/dbf/languagebyte.h"

#include <gtest/gtest.h>

using namespace estimate_change_registers;
using namespace changetests;

namespace {

// Budget, NR and date are fixed, so the certificates built here differ only in number and unit.
// The date is written as year, month and day digits: 20260301 is read back as 1 March 2026.
fixtures::Row change(const char *nom, const char *kpol, const char *sk, const char *kpk, const char *kfk,
                     const char *kvk, const char *utrv = "1")
{
    return changeRow({{u"BUDGET"_qs, u"01"_qs},
                      {u"NR"_qs, u"3"_qs},
                      {u"NOM"_qs, QString::fromUtf8(nom)},
                      {u"DAT"_qs, u"20260301"_qs},
                      {u"KPOL"_qs, QString::fromUtf8(kpol)},
                      {u"SK"_qs, QString::fromUtf8(sk)},
                      {u"KPK"_qs, QString::fromUtf8(kpk)},
                      {u"KFK"_qs, QString::fromUtf8(kfk)},
                      {u"KVK"_qs, QString::fromUtf8(kvk)},
                      {u"UTRV"_qs, QString::fromUtf8(utrv)}});
}

// Fills the directory layout by field name and leaves the other fields blank, so the row keeps its
// shape if the layout gains fields.
fixtures::Row unit(const char *kpol, const char *utrv, const char *kvk, const char *name)
{
    fixtures::Row row;
    for (const dbf::FieldDef &field : common::FpoFieldList().fields) {
        const QString value = field.name == u"KPOL"_qs ? QString::fromUtf8(kpol)
            : field.name == u"UTRV"_qs                 ? QString::fromUtf8(utrv)
            : field.name == u"KVK"_qs                  ? QString::fromUtf8(kvk)
            : field.name == u"NPO"_qs                  ? QString::fromUtf8(name)
                                                       : QString();
        row.push_back(value);
    }
    return row;
}

// Positions the list on the certificate `nom` of `kpol` and confirms it, as
// the user's choice would; records the unit's name the list showed.
CertificatePicker choose(const QString &nom, int kpol, QString *shownName)
{
    // The number is captured by copy and may come from a temporary, but shownName is a captured
    // pointer, so its target must outlive the picker. Without a match the picker returns an empty
    // text and leaves PickConfirmed alone.
    return [=](common::Tdm &dm, data::MemTable &list) {
        for (list.first(); !list.isEof(); list.next()) {
            if (list.fieldValue(u"Nom").toString() == nom && list.fieldValue(u"Kpol").toInt() == kpol) {
                *shownName = list.fieldValue(u"Npor").toString();
                dm.PickConfirmed = 1;
                return nom;
            }
        }
        return QString();
    };
}

// Of the seven rows, three belong to the certificate and count. The two with 1010 and 10 merge
// into one pass, and the one with 1000 and 40 makes the other. The 1020 row drops out because its
// KVK is 0, which marks a removed row.
TEST(CertificatePasses, OneProgrammeAndFunctionOfTheChosenCertificateMakeOnePass)
{
    ChangeFolder folder;
    folder.addChanges(
        u"Zminv_26.dbf"_qs,
        {change("N-1", "350021", "10", "1010", "10", "350", "1"),
         change("N-1", "350021", "10", "1010", "10", "351", "2"), change("N-1", "350021", "10", "1020", "20", "0"),
         change("N-1", "350021", "12", "1005", "30", "350"), change("N-2", "350021", "10", "1030", "10", "350"),
         change("N-1", "350022", "10", "1040", "10", "350"), change("N-1", "350021", "10", "1000", "40", "350")});
    ChangeRegister reg(folder.dm(), folder.gauge, ministryProfile());
    reg.setKind(2); // the certificates read the assignments whatever kind is shown

    const ChosenCertificate chosen{.nr = 3, .nom = u"N-1"_qs, .dat = QDate(2026, 3, 1), .sk = 10, .kpol = 350021};
    const std::vector<CertificatePass> passes = certificatePasses(reg, reg.changeTable(1), 10, chosen);

    ASSERT_EQ(passes.size(), 2u) << "removed rows, other row codes, certificates and units start no pass";
    // The 1000 row is stored last but comes first here, so the passes are ordered by programme and
    // not by their place in the table.
    EXPECT_EQ(passes[0].kpk, 1000);
    EXPECT_EQ(passes[0].kfk, 40);
    EXPECT_EQ(passes[1].kpk, 1010);
    EXPECT_EQ(passes[1].kfk, 10);
    // The merged pass carries 351 and 2 from the later of its two rows, not 350 and 1 from the
    // earlier.
    EXPECT_EQ(passes[1].kvk, 351) << "rows differing in their departmental code and office make one pass";
    EXPECT_EQ(passes[1].utrv, 2);
    EXPECT_EQ(passes[1].budget, u"01"_qs);
}

TEST(CertificatePick, TheChosenRowIsTheCertificateAndACancelIsNone)
{
    struct Case {
        const ChangeProfile &profile;
        const char *table;
        const char *shownName;
    };
    const Case cases[] = {{ministryProfile(), "Zminv_26.dbf", "Управа Б"},
                          {mainUnitProfile(), "Zmglv_26.dbf", "Управа А"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        ChangeFolder folder;
        // The two units share KPOL and UTRV and differ in KVK. The change rows carry 350, the code
        // of the first unit, yet the ministry's register is expected to show the second one and
        // the main unit's register the first.
        folder.builder().addTable(u"Fpo.dbf"_qs, common::FpoFieldList(),
                                  {unit("350021", "1", "350", "Управа А"), unit("350021", "1", "351", "Управа Б")},
                                  dbf::kLanguageByte866);
        folder.addChanges(QString::fromUtf8(c.table),
                          {change("N-1", "350021", "10", "1010", "10", "350"),
                           change("N-2", "350021", "10", "1010", "10", "350"),
                           change("N-3", "350021", "12", "1010", "10", "350")});
        ChangeRegister reg(folder.dm(), folder.gauge, c.profile);
        folder.dm().PickConfirmed = 1;

        QString shownName;
        const auto chosen = pickCertificate(reg, reg.changeTable(1), 10, choose(u"N-2"_qs, 350021, &shownName));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->nom, u"N-2"_qs);
        EXPECT_EQ(chosen->nr, 3);
        EXPECT_EQ(chosen->dat, QDate(2026, 3, 1));
        EXPECT_EQ(chosen->sk, 10);
        EXPECT_EQ(chosen->kpol, 350021);
        EXPECT_EQ(shownName, QString::fromUtf8(c.shownName)) << "the unit's name by the register's rule";

        // With row code 12 only N-3 is on offer, so the picker finds no N-2 and does not touch
        // PickConfirmed. The 0 expected below must therefore be set by pickCertificate itself,
        // which keeps an earlier confirmation from counting as a new one.
        EXPECT_FALSE(pickCertificate(reg, reg.changeTable(1), 12, choose(u"N-2"_qs, 350021, &shownName)))
            << "a list closed without a choice";
        EXPECT_EQ(folder.dm().PickConfirmed, 0);
    }
}

// The pass stays the same and only BudgetVidB changes between the two calls, so the switch from
// function 10 to programme 1010 comes from that setting alone.
TEST(CertificatePasses, TheProgressNamesTheFunctionOnlyWhereProgrammesGoByIt)
{
    ChangeFolder folder;
    const CertificatePass pass{.kpk = 1010, .kfk = 10};
    folder.dm().settings.BudgetVidB = u"ТКВМБ"_qs;
    EXPECT_EQ(passGaugeText(folder.dm(), pass, u"Формування ..."_qs), u"КФК: 10. Формування ..."_qs);
    folder.dm().settings.BudgetVidB = u"ДБ"_qs;
    EXPECT_EQ(passGaugeText(folder.dm(), pass, u"Формування ..."_qs), u"КПК: 1010. Формування ..."_qs);
}

} // namespace
