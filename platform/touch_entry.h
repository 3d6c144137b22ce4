#pragma once

class QLineEdit;
class QWidget;

namespace molvet {

// Gives the text entries of a form the on-screen keyboard of a touch terminal. A tap on a line edit
// of the form (also the ones inside spin boxes, date edits and editable combo boxes, and ones made
// later) that is neither read-only nor disabled opens a keyboard window: the letter keyboard, or a
// numeric pad for spin boxes, date edits and line edits with a number validator or a digits mask.
// The window lies along the bottom of the screen, or along the top when the entry is in the lower
// half, and never covers the entry. Its keys go through the entry as key presses, so validators and
// length limits hold. It hides on "Tamam", on a tap elsewhere than an entry, and when the form hides.
//
// The keyboard window is a child of the form's window with objectName "touchEntryWindow"; it holds
// "touchEntryKeys" (the letters), "touchEntryPad" (the digits) and the button "touchEntryDone".
void attachTouchEntry(QWidget *form);

// Gives a line edit the numeric pad though it has no number validator or mask (a date typed whole).
void setTouchEntryDigits(QLineEdit *entry);

} // namespace molvet
