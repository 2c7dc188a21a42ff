#pragma once

namespace tavrix {

// Deletes the last logged contact, keeping it for undelete.
void deleteLastQso();
// Brings the last deleted contact back.
void undeleteLastQso();

}  // namespace tavrix
