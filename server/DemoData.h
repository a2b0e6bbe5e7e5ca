#pragma once

#include <string>
#include <vector>

namespace jardin::server {

// Roles as the login answer names them: families are "parent", everyone else is staff.
inline constexpr const char* kRoleParent = "parent";
inline constexpr const char* kRoleTeacher = "teacher";
inline constexpr const char* kRoleAdmin = "admin";

// Password of every seeded account. Demo data only: it is hashed when the database is seeded.
inline constexpr const char* kDemoPassword = "jardin123";

inline constexpr const char* kDemoKindergartenName = "Jardín Los Aromos";

struct DemoChild {
    std::string name;
    std::string surname;
    std::string birthdate;  // ISO date
    std::string course;
};

struct DemoAccount {
    std::string email;
    std::string name;
    std::string surname;
    std::string role;
    std::vector<DemoChild> children;  // families only
};

struct DemoCourse {
    std::string name;
    std::string teacherEmail;
};

// The accounts, courses and children seeded into an empty database.
const std::vector<DemoAccount>& demoAccounts();
const std::vector<DemoCourse>& demoCourses();

}  // namespace jardin::server
