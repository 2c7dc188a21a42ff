#include "logger/editor/delete_undelete.h"

namespace tavrix {

void deleteLastQso() {}

void undeleteLastQso() {}

}  // namespace tavrix
