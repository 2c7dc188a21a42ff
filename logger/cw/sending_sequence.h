#pragma once
// The CW meaning of the operating keys: the sending sequence, the VEGA and LYRA styles,
// the queue of actions requested while CW goes out, AUTO-CQ.
#include "logger/state/contact_cycle.h"
#include "logger/state/tables.h"

namespace tavrix {

// Works off the actions queued while CW was being sent.
void processPendingActions(ContactCycle& cycle);
// Enter: in VEGA style sends the right message by itself; moves between fields and logs.
void enterAction(ContactCycle& cycle);
// A key pressed while a message is keyed: it edits the entry line, queues an action or
// stops the sending.
void duringSendingKey();
// Alt+W, the cursor keys, Del, Alt+F9 and Alt+F10 while CW goes out.
void duringSendingExtendedKey(int scan);
// F10: the CQ repeated with a pause until a key stops it.
void runAutoCq();
// VEGA style: CQ or Search, shown in the style box. LYRA style: nothing.
void showCqSearch(CqSearch mode);
void toggleSendingStyle();
// The style label in the style box.
void showSendingStyle();

}  // namespace tavrix
