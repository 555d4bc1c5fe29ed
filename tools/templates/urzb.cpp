/*
 * Describes the workbook Urzb.xltx as three sheets, each with its own column list written out in
 * full. The order within a list counts twice: it places the columns from A onwards and sets the
 * order of the fields in the sheet's "NN". A caption is only shown, while the field name is what
 * ties a column to the data, so the two are changed for different reasons. None of the sheets sets
 * an optional layout part, so each has a single band row 5 and its totals in row 7.
 */
#include "templates/columns_p.h"

namespace fixtures {

using namespace columns;

// The documents register: its three working tables as loaded, one sheet
// each, deleted (3) and marked (4) rows among them.
TemplateDescription urzbTemplate()
{
    // Twenty columns, A to T. S and SO are the eighth and ninth, so their totals are SUM(H5:H6)
    // and SUM(I5:I6), and "Разом" stands under OP in column A. The widths add up to 253
    // characters, well over 90, which makes the page landscape. The apostrophe is allowed in the
    // title; only the sheet name must not have one.
    const TemplateSheet legal = sheet("Юридичні", "Юридичні зобов'язання",
                                      {
                                          integer("*", "OP", 4),
                                          integer("№ реєстру", "NREE", 8),
                                          date("Дата реєстру", "DATER"),
                                          integer("№ з/п", "NP", 7),
                                          integer("КЕКВ", "KEKV", 7),
                                          date("Дата док-та", "DATEDOC"),
                                          text("№ док-та", "NDOC", 14),
                                          amount("Сума зобов'язання", "S"),
                                          amount("Сума поп. оплати", "SO"),
                                          text("ЄДРПОУ_К", "EDRPOUK", 12),
                                          text("Назва організації одержувача", "POLUT", 32),
                                          date("Дата поч. дії договору", "DATEPOCH"),
                                          date("Дата закінч. дії договору", "DATETERM"),
                                          text("Проц.закуп.", "OZNTN", 14),
                                          text("Інші суттєві умови", "NOTE", 40),
                                          text("Бюджет", "BUDGET", 12),
                                          integer("КВК", "KVK", 6),
                                          integer("КПК", "KPK", 9),
                                          integer("КФК", "KFK", 8),
                                          integer("КПОЛ", "KPOL", 8),
                                      });
    // Not the legal list with columns added: NP comes before DATER here, and NOTE is a date, where
    // the legal sheet has it as a text 40 characters wide. Copying a column from one list to the
    // other therefore needs a look at its kind. The amounts are the tenth and eleventh of 24
    // columns, totalled in J7 and K7.
    const TemplateSheet financial = sheet("Фінансові", "Фінансові зобов'язання",
                                          {
                                              integer("*", "OP", 4),
                                              integer("№ реєстру", "NREE", 8),
                                              integer("№ з/п", "NP", 7),
                                              date("Дата реєстру", "DATER"),
                                              integer("КЕКВ", "KEKV", 7),
                                              date("Дата док-та", "DATEDOC"),
                                              text("№ док-та", "NDOC", 14),
                                              date("Дата док.фінзобов.", "DATEDOCF"),
                                              text("№ док.фінзобов.", "NDOCF", 14),
                                              amount("Сума зобов'язання", "S"),
                                              amount("Сума поп.оплати", "SO"),
                                              date("Дата погашення", "NOTE"),
                                              date("Дата прийняття", "DATERZ"),
                                              text("Код отримувача", "EDRPOUK", 12),
                                              text("Отримувач", "POLUT", 32),
                                              text("Назва банку", "NAZB", 28),
                                              integer("МФО_К", "MFOK", 9),
                                              text("Рахунок отримувача", "NLSK", 31),
                                              integer("№ з/п у реєстрі", "NPRZ", 9),
                                              text("Бюджет", "BUDGET", 12),
                                              integer("КВК", "KVK", 6),
                                              integer("КПК", "KPK", 9),
                                              integer("КФК", "KFK", 8),
                                              integer("КПОЛ", "KPOL", 8),
                                          });
    // DATEDOC and NDOC carry the captions "Дата ФЗ" and "№ ФЗ" here, while the instruction's own
    // date and number are DA and ND. The account number NLSK is text, since Excel keeps only 15
    // significant digits of a number. S is the single amount, totalled in H7; PRM2 is text and is
    // not summed.
    const TemplateSheet payments = sheet("Платіжні інструкції", "Платіжні інструкції",
                                         {
                                             integer("*", "OP", 4),
                                             text("№ док-та", "ND", 10),
                                             date("Дата док-та", "DA"),
                                             date("Дата введення", "DATERZ"),
                                             integer("КВК", "KVK", 6),
                                             integer("КПК", "KPK", 9),
                                             integer("КЕКВ", "KEKV", 7),
                                             amount("Сума", "S"),
                                             text("Поп.оплата", "PRM2", 7),
                                             text("Код отримувача", "KOKPO", 12),
                                             text("Отримувач", "POLUT", 32),
                                             text("Рахунок отримувача", "NLSK", 31),
                                             text("Призначення платежу", "NAZ_12", 60),
                                             date("Дата зобов'язання", "DATEDOCU"),
                                             text("№ зобов'язання", "NDOCU", 14),
                                             date("Дата ФЗ", "DATEDOC"),
                                             text("№ ФЗ", "NDOC", 14),
                                             text("Код платника", "KOKPOR", 12),
                                         });
    // The order here is the order of the sheets in the workbook.
    return {QStringLiteral("Urzb.xltx"), {legal, financial, payments}};
}

} // namespace fixtures
