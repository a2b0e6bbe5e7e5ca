#pragma once

#include "runtime/Routine.h"

namespace jardin {

// A student list of the scene that filters its students by the course chosen in the filters
// drop-down. In drop-down mode TeacherFiltersManager runs its filtering task with each receivers
// request.
class FilteredStudentList {
  public:
    virtual ~FilteredStudentList() = default;
    virtual Routine GetStudents() = 0;
};

}  // namespace jardin
