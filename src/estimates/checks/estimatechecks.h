#pragma once

namespace estimates {

class EstimateRegister;

// The items of the register's check menu over the kind the register has
// chosen; each fills its work table from the year tables and previews its
// protocol, showing its own messages.
//
//     windows.checks = runEstimateCheck;   // items 1 to 3 of the menu

// The plan checks of the general (acCheckZfExecute) and the special fund
// (acCheckSfExecute). For the state budget ("ДБ") and kind 1, the
// special-fund check then compares with the special-fund schedule when
// "Rvsf_yy.dbf" exists, else says it cannot. Any failure shows
// "Неможливо загрузити файл\r помилкова структура або невірні дані!".
void acCheckZfExecute(EstimateRegister &reg);
void acCheckSfExecute(EstimateRegister &reg);

// The schedule check: "Потрібно завантажити дані!" without loaded rows,
// "Відсутній файл річного розпису видатків !" without the schedule of the
// kind; a failure of the program's own shows its text.
void acCheckRvExecute(EstimateRegister &reg);

// The check of the menu item, 1 to 3.
void runEstimateCheck(EstimateRegister &reg, int check);

} // namespace estimates
