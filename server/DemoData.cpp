#include "DemoData.h"

namespace jardin::server {

const std::vector<DemoAccount>& demoAccounts() {
    static const std::vector<DemoAccount> accounts = {
        {"familia.gomez@jardin.demo",
         "Carolina",
         "Gómez",
         kRoleParent,
         {{"Sofía", "Gómez", "2019-05-14", "Sala Amarilla"},
          {"Mateo", "Gómez", "2021-02-03", "Sala Verde"}}},
        {"familia.perez@jardin.demo",
         "Jorge",
         "Pérez",
         kRoleParent,
         {{"Valentina", "Pérez", "2020-09-21", "Sala Amarilla"}}},
        {"maestra.ana@jardin.demo", "Ana", "Fernández", kRoleTeacher, {}},
        {"director.luis@jardin.demo", "Luis", "Martínez", kRoleAdmin, {}},
        // A family that has just signed up: no child is linked to it yet.
        {"familia.nueva@jardin.demo", "Marta", "Vidal", kRoleParent, {}},
    };
    return accounts;
}

const std::vector<DemoCourse>& demoCourses() {
    // Names here match the course text of the children above and the email of a teacher account,
    // so renaming one means changing both tables.
    static const std::vector<DemoCourse> courses = {
        {"Sala Amarilla", "maestra.ana@jardin.demo"},
        {"Sala Verde", "maestra.ana@jardin.demo"},
    };
    return courses;
}

}  // namespace jardin::server
