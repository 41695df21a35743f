// A GTK container that places its children where its owner says. GTK's own
// containers size themselves from their children; ours asks for nothing and
// lets the owning TWinControl align the children in whatever space it gets,
// so a window can shrink below its designed size and panels keep their widths.
#pragma once

#include <gtk/gtk.h>

namespace lcl {

// Called on every allocation of the box with its new allocation (in the
// parent window's coordinates); it must allocate each child.
using TArrangeFunction = void (*)(gpointer Data, const GtkAllocation* Allocation);

// A new, floating box.
GtkWidget* LayoutBoxNew();
void LayoutBoxSetArranger(GtkWidget* Box, TArrangeFunction Arrange, gpointer Data);
// Draws a raised bevel of Width pixels just inside the box's edge.
void LayoutBoxSetBevel(GtkWidget* Box, int Width);

}  // namespace lcl
