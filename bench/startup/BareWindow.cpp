// The floor of the start-up benchmark: the least a GTK 2 program does to
// show a window of Kavrel's designed size with a line of text in it, so the
// floor pays for the text stack (Pango, fontconfig, the fonts) as every
// window with a caption does. Ends when the window is closed.
#include <gtk/gtk.h>

int main(int ArgC, char* ArgV[]) {
    gtk_init(&ArgC, &ArgV);
    GtkWidget* Window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(Window), "Bare");
    gtk_window_set_default_size(GTK_WINDOW(Window), 656, 251);
    gtk_container_add(GTK_CONTAINER(Window), gtk_label_new("Bare"));
    g_signal_connect(Window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(Window);
    gtk_main();
    return 0;
}
