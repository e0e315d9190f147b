/* The GTK 2 peer of the script page's redraw: the page's 228 lines laid out once, as a window
   of labels keeps its layouts, then drawn into an 800 x 600 pixmap again and again. Prints the
   time of each warm redraw in milliseconds, one a line.
   Arguments: the family, 1 for the bold copies (0 without), the number of redraws. */
#include "tests/support/script_page.h"

#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double NowMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if(argc != 4) {
        fprintf(stderr, "usage: %s family bold redraws\n", argv[0]);
        return 2;
    }
    const char* family = argv[1];
    int bold = atoi(argv[2]);
    int redraws = atoi(argv[3]);
    GdkPixmap* pixmap = gdk_pixmap_new(gdk_get_default_root_window(), SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT, -1);
    GdkGC* gc = gdk_gc_new(pixmap);
    PangoContext* context = gdk_pango_context_get();
    PangoLayout* layouts[SCRIPT_PAGE_SIZES * SCRIPT_PAGE_LINES * 2];
    int n = 0;
    for(int s = 0; s < SCRIPT_PAGE_SIZES; s++)
        for(int l = 0; l < SCRIPT_PAGE_LINES; l++)
            for(int b = 0; b <= bold; b++) {
                PangoFontDescription* d = pango_font_description_new();
                pango_font_description_set_family(d, family);
                pango_font_description_set_absolute_size(d, script_page_sizes[s] * PANGO_SCALE);
                pango_font_description_set_weight(d, b ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                PangoLayout* layout = pango_layout_new(context);
                pango_layout_set_font_description(layout, d);
                pango_layout_set_text(layout, script_page_lines[l], -1);
                pango_font_description_free(d);
                layouts[n++] = layout;
            }
    GdkColor white = { 0, 0xffff, 0xffff, 0xffff }, black = { 0, 0, 0, 0 };
    for(int i = -1; i < redraws; i++) {
        double start = NowMs();
        gdk_gc_set_rgb_fg_color(gc, &white);
        gdk_draw_rectangle(pixmap, gc, TRUE, 0, 0, SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT);
        gdk_gc_set_rgb_fg_color(gc, &black);
        int k = 0, y = 0;
        for(int s = 0; s < SCRIPT_PAGE_SIZES; s++)
            for(int l = 0; l < SCRIPT_PAGE_LINES; l++) {
                for(int b = 0; b <= bold; b++)
                    gdk_draw_layout(pixmap, gc, b ? SCRIPT_PAGE_BOLD_X : 0, y % SCRIPT_PAGE_WRAP, layouts[k++]);
                y += script_page_sizes[s];
            }
        gdk_flush();
        /* The first drawing, which opens the fonts, is not a redraw. */
        if(i >= 0)
            printf("%.4f\n", NowMs() - start);
    }
    return 0;
}
