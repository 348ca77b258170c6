/*
 * Declares the C functions through which the C++ side builds, places and styles the page's
 * elements, reads and sets their text, moves the focus and paints pixels. C linkage keeps the
 * names unmangled, so that the page's script can supply them, and flags cross as int.
 */
#pragma once

// The page's DOM as the web backend reaches it (dom.js): elements by handle, strings as UTF-8.
// A string the page gives back is the caller's to free.

extern "C" {

int adc_dom_make(int kind, int window);
void adc_dom_append(int parent, int child);
void adc_dom_remove(int node);
void adc_dom_place(int node, int left, int top, int width, int height, int frameWidth,
                   int frameHeight);
void adc_dom_show(int node, int visible);
void adc_dom_style(int node, const char* property, const char* value);
void adc_dom_class(int node, const char* name, int on);
void adc_dom_attribute(int node, const char* name, const char* value);
char* adc_dom_element_id(int node);
void adc_dom_set_text(int node, const char* text);
char* adc_dom_text(int node);
void adc_dom_enable(int node, int enabled);
void adc_dom_max_length(int node, int limit);
// Fills two ints, the anchor and then the caret, in room the caller provides.
void adc_dom_selection(int node, int* anchorAndCaret);
void adc_dom_select(int node, int anchor, int caret);
void adc_dom_focus(int node);
int adc_dom_focused();
int adc_dom_focus_on_page();
int adc_dom_focus_after(int node);
void adc_dom_items(int node, const char* linesOfItems);
void adc_dom_list_state(int node, int open, int selected, int left, int top, int width,
                        int maxHeight);
void adc_dom_measure(const char* font, const char* text, int* widthAndHeight);
double adc_dom_pixel_ratio();
// The colour comes back packed with red highest: 0x336699 is red 0x33, green 0x66 and blue 0x99.
int adc_dom_resolve_colour(const char* css);
void adc_dom_paint(int node, const unsigned char* rgba, int width, int height);
// Gives the pixel ratio of the node's last paint; a lamp is painted again when this differs from
// the current ratio.
double adc_dom_painted_at(int node);
void adc_dom_message(int owner, const char* text, const char* caption, int style);
int adc_dom_message_open();
void adc_dom_say(const char* text);
void adc_dom_post(int window, int type);
void adc_dom_mark(const char* name);
char* adc_dom_argument();
}
