#pragma once
// A small automation hook for the test that runs the built program
// (tests/shell/test_Executable.cpp).  When the environment variable
// PENDRAKE_AUTOMATION names a file, the main window runs its steps once the
// start-up is done, one step per line:
//
//   trigger <command>   triggers the command's action, as a click would
//   open <command>      the same for a command that shows a dialog modally:
//                       the next steps run while the dialog shows
//   click <name>        clicks the button or check box of that object name
//                       in whichever window shows it
//   type <text>         types the text into the active page key by key
//                       ("\n" in the text is the Return key)
//   menus <file>        writes every entry of the menus and the tool bar:
//                       menu, entry, caption and shortcut, tab-separated
//   actions <file>      writes every named action of the window (name,
//                       caption, shortcuts, tips, enabled, checked) and the
//                       enabled state of the widgets the enabling rules
//                       name, one per line, tab-separated
//   widgets <file>      writes every named widget of the window: class,
//                       name, accessible name, shown, enabled, geometry
//   shot <file>         saves a picture of the window (PNG)
//   status <file>       writes the status bar's four texts and the active
//                       page's caption, tab-separated, on one line
//   choose <path>       types the path key by key into the name field of
//                       the file dialog that shows and presses Return there
//                       (after "open Open_File", say)
//   menu <menu> <command>  opens the menu (object name, "Datei1") from the
//                       menu bar, moves to the command's entry and presses
//                       Return there (for a command that shows no dialog)
//   answer <button> [<file>]  presses the button of that caption ("Ja",
//                       "Nein", "OK") in the message box that shows (after
//                       "open Save_File", say), with a file after appending
//                       the box's text and a line break to it
//                       "choose", "menu" and "answer" wait up to ten seconds
//                       for the dialog or box to show, the entry to be
//                       enabled
//   idle <ms>           lets the program run idle for that long
//   await <file>        waits (a minute at most) until the file exists: the
//                       test makes it when it has done its part (typed keys
//                       into the window, say)
//   mark <file>         appends one line to the file: the resident memory
//                       (KB), the CPU time so far (ms, user + system) and
//                       the heap in use (KB, what malloc handed out)
//   quit                closes the main window
//
// A step that cannot be done ends the program at once with exit code 3.
// Without the variable nothing happens.

class TForm1;

void RunAutomation(TForm1 *form);
