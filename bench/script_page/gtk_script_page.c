/* The GTK 2 peer of the script pages' drawing: a page's lines laid out once, as a window of
   labels keeps its layouts, then drawn into an 800 x 600 pixmap again and again. Prints the
   first drawing's wall and CPU time, then the time of each warm redraw, in milliseconds, one
   a line.
   Arguments: the page (latin, ten, nineteen or emoji), the family, 1 for the bold copies (0
   without), the number of redraws. */
#include "tests/support/script_page.h"

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double NowMs(clockid_t clock)
{
    struct timespec ts;
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if(argc != 5) {
        fprintf(stderr, "usage: %s page family bold redraws\n", argv[0]);
        return 2;
    }
    const char* const* lines = script_page_lines;
    int line_count = SCRIPT_PAGE_LINES;
    const int* sizes = script_page_sizes;
    int size_count = SCRIPT_PAGE_SIZES;
    if(strcmp(argv[1], "latin") == 0 || strcmp(argv[1], "ten") == 0) {
        int latin = strcmp(argv[1], "latin") == 0;
        lines = latin ? latin_page_lines : ten_script_lines;
        line_count = latin ? sizeof(latin_page_lines) / sizeof(latin_page_lines[0])
                           : sizeof(ten_script_lines) / sizeof(ten_script_lines[0]);
        sizes = small_page_sizes;
        size_count = SMALL_PAGE_SIZES;
    }
    else if(strcmp(argv[1], "emoji") == 0) {
        lines = emoji_page_lines;
        line_count = sizeof(emoji_page_lines) / sizeof(emoji_page_lines[0]);
    }
    const char* family = argv[2];
    int bold = atoi(argv[3]);
    int redraws = atoi(argv[4]);
    /* The program's start (fontconfig's set-up) is not drawing. */
    FcInit();
    double start = NowMs(CLOCK_MONOTONIC), start_cpu = NowMs(CLOCK_PROCESS_CPUTIME_ID);
    GdkPixmap* pixmap = gdk_pixmap_new(gdk_get_default_root_window(), SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT, -1);
    GdkGC* gc = gdk_gc_new(pixmap);
    PangoContext* context = gdk_pango_context_get();
    PangoLayout** layouts = g_new(PangoLayout*, size_count * line_count * 2);
    int n = 0;
    for(int s = 0; s < size_count; s++)
        for(int l = 0; l < line_count; l++)
            for(int b = 0; b <= bold; b++) {
                PangoFontDescription* d = pango_font_description_new();
                pango_font_description_set_family(d, family);
                pango_font_description_set_absolute_size(d, sizes[s] * PANGO_SCALE);
                pango_font_description_set_weight(d, b ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                PangoLayout* layout = pango_layout_new(context);
                pango_layout_set_font_description(layout, d);
                pango_layout_set_text(layout, lines[l], -1);
                pango_font_description_free(d);
                layouts[n++] = layout;
            }
    GdkColor white = { 0, 0xffff, 0xffff, 0xffff }, black = { 0, 0, 0, 0 };
    for(int i = -1; i < redraws; i++) {
        if(i >= 0)
            start = NowMs(CLOCK_MONOTONIC);
        gdk_gc_set_rgb_fg_color(gc, &white);
        gdk_draw_rectangle(pixmap, gc, TRUE, 0, 0, SCRIPT_PAGE_WIDTH, SCRIPT_PAGE_HEIGHT);
        gdk_gc_set_rgb_fg_color(gc, &black);
        int k = 0, y = 0;
        for(int s = 0; s < size_count; s++)
            for(int l = 0; l < line_count; l++) {
                for(int b = 0; b <= bold; b++)
                    gdk_draw_layout(pixmap, gc, b ? SCRIPT_PAGE_BOLD_X : 0, y % SCRIPT_PAGE_WRAP, layouts[k++]);
                y += sizes[s];
            }
        gdk_flush();
        /* The first drawing lays the page out and opens its fonts. */
        if(i < 0)
            printf("%.4f\n%.4f\n", NowMs(CLOCK_MONOTONIC) - start, NowMs(CLOCK_PROCESS_CPUTIME_ID) - start_cpu);
        else
            printf("%.4f\n", NowMs(CLOCK_MONOTONIC) - start);
    }
    return 0;
}
