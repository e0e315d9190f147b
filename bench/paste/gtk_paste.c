/* The GTK 2 peer of the paste benchmark.
     gtk_paste wait   reads the clipboard's text once with gtk_clipboard_wait_for_text and
                      prints "read BYTES MS".
     gtk_paste entry N  shows an entry holding the focus and prints "ready"; once its text holds
                      "x" and N times "slow" it prints "done" and ends. Its Ctrl+V asks the
                      owner and goes on: the key typed after the pastes comes before them. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static gboolean Shown(GtkWidget* widget, GdkEvent* event, gpointer entry)
{
    (void)event;
    /* No window manager gives the focus on a bare server: the window takes it. */
    gdk_window_focus(widget->window, GDK_CURRENT_TIME);
    gtk_widget_grab_focus(GTK_WIDGET(entry));
    gdk_flush();
    puts("ready");
    fflush(stdout);
    return FALSE;
}

static int pastes;

static void Changed(GtkEditable* editable, gpointer data)
{
    (void)data;
    const char* text = gtk_entry_get_text(GTK_ENTRY(editable));
    int count = 0;
    for(const char* at = strstr(text, "slow"); at; at = strstr(at + 4, "slow"))
        count++;
    if(count < pastes || !strchr(text, 'x'))
        return;
    printf("done %d\n", count);
    fflush(stdout);
    gtk_main_quit();
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if(argc > 1 && !strcmp(argv[1], "wait")) {
        gint64 start = g_get_monotonic_time();
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        gint64 took = g_get_monotonic_time() - start;
        printf("read %zu %.1f\n", text ? strlen(text) : 0, took / 1000.0);
        g_free(text);
        return 0;
    }
    pastes = argc > 2 ? atoi(argv[2]) : 1;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 60);
    GtkWidget* entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    g_signal_connect(window, "map-event", G_CALLBACK(Shown), entry);
    g_signal_connect(entry, "changed", G_CALLBACK(Changed), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
