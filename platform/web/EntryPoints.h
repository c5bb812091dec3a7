#pragma once

// The program's functions that the page's script calls (as _pv_key and so on).
// platform/CMakeLists.txt exports the functions declared here, and only those, and stops
// the build when the script calls one that is not declared here or leaves one uncalled.

extern "C" {
// A character typed on the window (Id the form's) or on its focused button (the button's).
void pv_key(int Id, int CodePoint);
// A press or a release (Down: pvPress, pvRelease) of a button (pvLeftButton...) at a pixel
// of the field, with the shift state then (TShiftState).
void pv_mouse(int Id, int Down, int Button, int Shift, int X, int Y);
// A button pressed, by the mouse, Enter or Space.
void pv_click(int Id);
// The window drawn again: shown, or a new pixel ratio or size of the field's canvas.
void pv_paint(int Id);
// The browser's languages changed.
void pv_settings_changed();
// The browser refused the clipboard after pv_clipboard_write had started writing.
void pv_clipboard_failed();
}
