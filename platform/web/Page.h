#pragma once

// The page's side of the platform layer, written in JavaScript (platform/web/page-*.js).
// Elements are known by the numbers pv_create gives them; texts travel as UTF-8. What the
// page calls in the program is in platform/web/EntryPoints.h.

#include "platform/web/Contract.h"
#include "platform/web/EntryPoints.h"

extern "C" {
// Kind: pvForm, pvLabel or pvButton (platform/web/Contract.h).
void pv_page_start();
// The window is shown: the input kept while the program was starting is handled now.
void pv_page_ready();
int pv_create(int Kind);
void pv_set_bounds(int Id, int Left, int Top, int Width, int Height);
void pv_set_visible(int Id, int Visible);
void pv_set_text(int Id, const char* Utf8);
void pv_set_font(int Id, const char* Name, int Height, int LineHeight, int Rgb);
void pv_set_background(int Id, int Rgb);
// The width in CSS pixels, rounded up, of the widest line of Utf8 (lines end at CR) in the font.
int pv_text_width(const char* Utf8, const char* FontName, int Height);
int pv_has_focus(int Id);
void pv_set_caption(const char* Utf8);
void pv_set_document_title(const char* Utf8);
// Shows Width x Height pixels, bytes red, green, blue, alpha, on the field's canvas.
void pv_present(const void* Pixels, int Width, int Height);
// Starts writing the text to the clipboard; 0 when the browser refuses at once.
int pv_clipboard_write(const char* Utf8);
void pv_show_error(const char* Title, const char* Message);
// Has a screen reader say the text (lines end at CR), showing nothing.
void pv_announce(const char* Utf8);
void pv_cancel_capture();
// The first character of the language's decimal separator, as a code point; 0 if unknown.
int pv_decimal_separator();
}
