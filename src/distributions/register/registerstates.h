#pragma once

namespace distributions {

enum class RegisterState;

// What the register enables in a state, each true when on.
struct RegisterControls {
    bool list = false;     // New, Edit, Delete and Print, and the list of distributions
    bool help = false;     // Help
    bool header = false;   // number, date and account
    bool kind = false;     // the kind group
    bool rowTools = false; // Save, Cancel, "Змінити параметри", the row tools and the rows grid
    bool parameters = false; // "Застосувати зміни параметрів", "Відмінити зміни параметрів"
};

// The register's enabling rule: `parametersFrom` is the state the parameters
// state was entered from (the kind may change only for a new distribution).
RegisterControls registerControls(RegisterState state, RegisterState parametersFrom);

// The row tools (add, remove and mark rows, export) act only on an open
// distribution outside its parameters: in the new and edit states.
bool rowToolsActive(RegisterState state);

} // namespace distributions
