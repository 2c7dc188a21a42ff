#pragma once

namespace tavrix {

// Logs the contact in committedCall and committedSentText.
void commitContact();

}  // namespace tavrix
