#pragma once
#include <string_view>

#include "logger/screen/regions.h"
#include "logger/state/contest_state.h"
// The callsign and number fields on the entry line, edited by the character keys through
// the KeyHandlerTable.

namespace tavrix {

// Builds the table that names the handler of every character code.
void buildKeyHandlerTable();
// Runs the handler of a character key (upper-cased).
void handleEntryKey(Key key);

// Adds an action to the queue worked off after the sending; beyond ten it is dropped.
void queueAction(PendingAction action);
// Makes the active field's window current and puts the cursor on its place there.
void placeEntryCursor();
// Clears a field's window and writes its text, in the entry-line colours.
void redrawCallField();
void redrawNumberField();
// The entry-line colours, restored after drawing elsewhere.
void entryLineColours();
// Writes a text into a place of the entry line (a region of row 21).
void writeEntryPlace(Region place, std::string_view text);
// Both fields emptied and cleared on the screen with the DUPE and CALL? marks; the callsign
// field active with the cursor at its start, its window current.
void clearEntryFields();

// The callsign holds a digit or "?" and a letter; otherwise a non-empty one gets "CALL?".
bool callLooksValid();
// Both fields are filled.
bool contactComplete();

// Field moves shared by several keys.
void activateNumberField();     // the number field, cursor after its text, redrawn
void activateCallField();       // the callsign field, cursor after its text
void moveEntryCursor(Key key);  // Home, End, Left, Right in the active field
void deleteAtCursor();          // Del

}  // namespace tavrix
